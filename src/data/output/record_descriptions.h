#pragma once

// The descriptions of a file that a `RecordWriter` has written.

#include <string_view>

#include "data/output/record_writer.h"

namespace zub {

/// Writes the nvar command that reads the data file back, and warns when none can.
void dzub(OutputFile& out, std::string_view data_file, const RecordWriter& records);

/// Writes the SPSS commands DATA LIST and VARIABLE LABELS for the data file. Strings are read from their
/// columns, and so every field with them, where the fields stand at the same place in every record.
void dspss(OutputFile& out, std::string_view data_file, const RecordWriter& records);

}  // namespace zub
