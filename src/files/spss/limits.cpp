/*
 * Holds variables against the limits of SPSS files: too wide a string is an error, while an
 * unsuitable number format is merely replaced.
 */
#include "files/spss/limits.h"

#include "base/messages.h"

namespace zub {
namespace {

constexpr int widest_number = 40;  ///< of the format F
constexpr int most_decimals = 16;  ///< of the format F
constexpr SpssFormat fallback{10, 4};

}  // namespace

Status check_string_widths(const VariableList& ids) {
  for (const VariableId id : ids) {
    if (string_width(variable(id).VSLen) > widest_spss_string) {
      return fail("Error: exceeded max string length (%d bytes): %s\n", widest_spss_string,
                  variable(id).VName);
    }
  }
  return Status::ok;
}

SpssFormat spss_number_format(const NumberFormat& format) {
  const int width = format.signed_width();
  // Decimals must leave room for the point and a digit before it: 8.6 is kept, but 8.7 becomes
  // 10.4.
  if (width <= 0 || width > widest_number || format.decimals > most_decimals ||
      format.decimals >= width - 1) {
    return fallback;
  }
  return {width, format.decimals};
}

}  // namespace zub
