#pragma once

// The data archive as a source of records for nvar.

#include <memory>

#include "data/input/record_source.h"

namespace zub {

/// Finds the variables of the request in the variable description file, gives them their types, storage
/// codes and print formats, and returns the records of the one data file that holds them.
std::unique_ptr<RecordSource> search_archive(const ArchiveRequest& request);

}  // namespace zub
