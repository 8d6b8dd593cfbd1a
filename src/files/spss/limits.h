#pragma once

// What SPSS files can hold of the variables of a data matrix.

#include "base/status.h"
#include "store/variables.h"

namespace zub {

/// The widest string of a dictionary.
inline constexpr int widest_spss_string = 255;

/// Fails, with a message, for a string variable wider than `widest_spss_string`.
Status check_string_widths(const VariableList& ids);

/// The width and decimals of the numeric format F that prints a variable in an SPSS file: its own print
/// format when that is fixed-point and fits, otherwise 10.4.
struct SpssFormat {
  int width;
  int decimals;
};
SpssFormat spss_number_format(const NumberFormat& format);

}  // namespace zub
