#pragma once

// Lists of numbers as parameters give them, such as 1,2,5(5)20.

#include <optional>

#include "base/array.h"
#include "base/scanner.h"

namespace zub::parameter {

/// Reads entries with commas between them. The list ends before the comma of an entry that does not read,
/// which is left for the next parameter; false when that is the first.
template <class ReadEntry>
bool read_list(Scanner& scan, ReadEntry read_entry) {
  if (!read_entry(scan)) return false;
  for (Scanner ahead = scan; ahead.accept(',') && read_entry(ahead);) scan = ahead;
  return true;
}

/// Reads a real number, and passes whatever other characters of a number cling to it.
std::optional<double> read_real(Scanner& scan);

struct Range {
  double from, step, to;
};

/// Reads a(d)b.
std::optional<Range> read_range(Scanner& scan);

/// What a list of points must look like.
enum class PointList {
  values,  ///< any numbers
  times,   ///< from 0 on, increasing
  shades,  ///< from 0 on; a range ends at 1 at most
  levels,  ///< between 1 and 0, decreasing
};

/// Reads numbers and ranges a(d)b into `points`; false if there are none or they do not fit `kind`.
bool read_points(Scanner& scan, PointList kind, Array<double>& points);

}  // namespace zub::parameter
