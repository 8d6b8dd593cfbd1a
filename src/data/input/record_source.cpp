/*
 * Holds the one archive search function for the whole program, null until one is set.
 */
#include "data/input/record_source.h"

namespace zub {
namespace {

ArchiveSearch current_search = nullptr;

}  // namespace

void set_archive_search(ArchiveSearch search) { current_search = search; }

ArchiveSearch archive_search() { return current_search; }

}  // namespace zub
