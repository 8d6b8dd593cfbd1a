#pragma once

// What the files of ltb and ple have in common.

#include <optional>

#include "base/writer.h"

namespace zub::events {

/// The number format of both files unless fmt= gives another.
inline constexpr NumberFormat survivor_table_format{.notation = Notation::fixed, .width = 7, .decimals = 5};

/// Writes the star field, which stands for a value that is not available.
inline void prstar(Writer& out, const NumberFormat& format) {
  out.repeat(' ', format.width - 2);
  out.write(" * ");
}

inline void write_or_star(Writer& out, const NumberFormat& format, std::optional<double> value) {
  if (value) {
    out.number(format, *value);
  } else {
    prstar(out, format);
  }
}

}  // namespace zub::events
