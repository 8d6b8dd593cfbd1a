#pragma once

// What the commands on text files share: records, key columns and the lines that open their output.
//
// A record is one line of the file, however long. Its line end, the '\n' and any '\r' before it, is never
// part of its text or of a key, and every record that these commands write ends with a '\n'.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/array.h"
#include "base/status.h"
#include "command/parameters.h"

namespace zub::text_files {

/// Columns from..to of a record, counted from 1 as users write them.
struct KeyRange {
  int from;
  int to;

  Index offset() const { return from - 1; }
  Index length() const { return Index{to} - from + 1; }
};

/// Ends the command at a record that it cannot take, once `message` has said why (`RefusedInput`): what it
/// has begun to write is thrown away, and the old files stay.
[[noreturn]] void refuse_record(const std::string& message);

/// Says that the file `name` is not sorted in ascending order at records `earlier` and `later`, and
/// refuses the record.
[[noreturn]] void refuse_unsorted(const std::string& name, Index earlier, Index later);

/// A line as the file gives it, without the '\r' of a line end.
std::string_view record_text(std::string_view line);

/// Appends the characters of `range`; columns behind the end of `text` count as blanks.
void append_key(std::string& key, std::string_view text, KeyRange range);

/// The ranges of sk=, taken pairwise and used when both numbers are above 0, each printed as " [a,b]". A
/// reversed pair prints `reversed` and gives nothing.
std::optional<std::vector<KeyRange>> key_ranges(std::span<const int> sk, std::string_view reversed);

/// The highest column of `ranges`.
int highest_column(std::span<const KeyRange> ranges);

/// len=, where one below 1 means 1000. Now only a check of the key columns: a record may be longer.
int record_length(const ParameterStore& pm);

/// Prints "Max record length: n"; fails with `inconsistent` when a key column lies beyond it.
Status check_record_length(int length, int highest, std::string_view inconsistent);

/// Prints the title with the memory in use, then the input file and the output file of df=, which is
/// required.
Status print_files(std::string_view title, const ParameterStore& pm);

}  // namespace zub::text_files
