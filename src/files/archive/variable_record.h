#pragma once

// The records of a variable description file: NAME file offset w.d label. A record that begins with a blank
// continues the label of the variable before it.

#include <optional>
#include <string_view>

#include "store/column.h"

namespace zub {

/// What kind of record a variable description file holds.
enum class DescriptionRecord { comment, continuation, variable };

DescriptionRecord kind_of(std::string_view record);

/// The numbers of a variable record.
struct VariableRecord {
  std::string_view name;
  int file = 0;    ///< the number of its data file
  int offset = 0;  ///< of its field in a record, from 0
  int width = 0;   ///< of the field; negative for a string
  int decimals = 0;
  std::string_view label;  ///< without trailing blanks and line ends

  /// Whether the numbers can describe a field.
  bool is_correct() const;
};

/// Nothing when fewer than three numbers follow the name.
std::optional<VariableRecord> read_variable_record(std::string_view record);

/// The record without leading and trailing blanks and line ends.
std::string_view trimmed(std::string_view record);

/// The storage code of a numeric field of width `w` with `d` decimals; widens `w` where the values need it.
StorageCode get_afmt(int& w, int d);

}  // namespace zub
