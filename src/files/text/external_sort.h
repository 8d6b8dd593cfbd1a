#pragma once

// Sorting a text file of any size on column keys: runs of records are sorted in memory and written to run
// files, which are then merged.

#include <span>
#include <string>

#include "base/files.h"
#include "files/text/records.h"

namespace zub::text_files {

struct SortCounts {
  Index records = 0;  ///< read, and written
  Index runs = 0;     ///< run files written
};

/// Writes the records of `input` to `output` in ascending order of their keys, compared byte by byte, the
/// first range deciding first. Records with equal keys keep their order. Runs of at most `run_size`
/// records go to the temporary files `run_name` + "." + k, which are merged a few at a time and are gone
/// when the sort ends, also after a failure. Nothing after a message.
std::optional<SortCounts> sort_records(InputFile& input, Writer& output, std::span<const KeyRange> keys,
                                       Index run_size, const std::string& run_name);

}  // namespace zub::text_files
