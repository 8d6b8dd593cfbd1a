#pragma once

// The descriptions of a file that a `RecordWriter` has written.

#include <string_view>

#include "data/output/record_writer.h"

namespace zub {

/// Writes the nvar command that reads the data file back, and warns when none can.
void dzub(OutputFile& out, std::string_view data_file, const RecordWriter& records);

/// Writes the SPSS commands DATA LIST and VARIABLE LABELS for the data file.
void dspss(OutputFile& out, std::string_view data_file, const RecordLayout& layout);

}  // namespace zub
