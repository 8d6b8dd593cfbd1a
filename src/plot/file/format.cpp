/*
 * Writes the structural lines of a plot file and reads them back. Most readers return nothing for
 * a line that does not fit, so a caller can try them on one line after another. A coordinate block
 * holds its system twice: as PostScript that sets it up, and as a comment line with enough digits
 * to restore it.
 */
#include "plot/file/format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/scanner.h"

namespace zub {
namespace {

// The index is the line type. No pattern from 2 on may repeat or begin another, since
// `line_type_of` takes the first that fits.
constexpr std::array<std::string_view, 10> dash_arrays = {"[]",    "[]",    "[1 2]", "[1 3]", "[1 5]",
                                                          "[2 2]", "[4 2]", "[6 4]", "[6 2]", "[9 4]"};

/// General notation with six digits, or as many more as it takes to read the same value back.
std::string exact_number(double value) {
  std::string text;
  // 0.5 stops at six digits, while 1/3 needs 16. With `max_digits10` digits any finite double
  // survives the way through text.
  for (int digits = 6; digits <= std::numeric_limits<double>::max_digits10; ++digits) {
    text = formatted("%.*g", digits, value);
    if (Scanner(text).real() == value) break;
  }
  return text;
}

// Leaves the target alone when there is no value, and reports that, so that reads can be chained
// with &&.
template <class Number>
bool store(const std::optional<Number>& value, Number& target) {
  if (value) target = *value;
  return value.has_value();
}

// Only 0 and 1 are accepted; anything else fails and leaves the flag false.
bool read_flag(Scanner& scanner, bool& flag) {
  const auto value = scanner.integer();
  flag = value == 1;
  return flag || value == 0;
}

}  // namespace

std::string on_one_line(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\f'; }, ' ');
  return line;
}

std::string exact_factor(double value) {
  constexpr double postscript_precision = 1e-8;
  // The error is measured relative to the value: 0.25 is written with two decimals, 0.125 is not.
  // Zero passes because both sides are then 0.
  const bool two_will_do =
      std::abs(std::round(100 * value) / 100 - value) <= postscript_precision * std::abs(value);
  return two_will_do ? formatted("%5.2f", value) : formatted("%.9g", value);
}

std::string_view dash_array(int line_type) {
  // Type 0, negative types and those past the table all fall back to entry 1, the solid line.
  return dash_arrays[line_type > 0 && line_type < std::ssize(dash_arrays) ? line_type : 1];
}

int line_type_of(std::string_view line) {
  for (int type = 2; type < std::ssize(dash_arrays); ++type) {
    // Only the beginning has to fit, so "[4 2] 0 setdash" gives type 6.
    if (line.starts_with(dash_arrays[type])) return type;
  }
  return 1;
}

std::string bounding_box_line(const BoundingBox& box) {
  // A width of 5 is a minimum. The line keeps its length only for values from -9999 to 99999, to
  // which `BoundingBox::writable` limits them.
  return formatted("%%%%BoundingBox: %5d %5d %5d %5d\n", box.BBLX, box.BBLY, box.BBUX, box.BBUY);
}

std::optional<BoundingBox> read_bounding_box(std::string_view line) {
  Scanner scanner(line);
  BoundingBox box;
  if (!scanner.accept("%%BoundingBox:")) return std::nullopt;
  for (int* value : {&box.BBLX, &box.BBLY, &box.BBUX, &box.BBUY}) {
    if (!store(scanner.integer(), *value)) return std::nullopt;
  }
  return box;
}

void write_coordinate_block(Writer& out, const PlotCoordinates& system, Point shift) {
  // The names bind by position, here and in `read_coordinate_line`. Reordering members of the same
  // type in `PlotCoordinates` would still compile but swap their values.
  const auto& [XOrg, YOrg, x, y, SCALXFac, SCALYFac, ROTFac] = system;
  out.print("\n%s\n", block_mark);
  out.print("%% xorg=%d yorg=%d pxlen=%5.2f pylen=%5.2f\n", XOrg, YOrg, x.mm, y.mm);
  // Translations add up in PostScript, so this is the shift from the block before, whereas the
  // coordinate line holds the origin itself. Translating, rotating and then scaling is also the
  // order that `PageTransform::enter` follows.
  out.print("/xorg %.0f def\n/yorg %.0f def\nxorg yorg translate\n", shift.x, shift.y);
  out.print("/rf %s def rf rotate\n", exact_factor(ROTFac));
  out.print("/sfx %s def\n/sfy %s def\nsfx sfy scale\n\n", exact_factor(SCALXFac), exact_factor(SCALYFac));

  out.print("%s %d %d", coordinate_mark, XOrg, YOrg);
  // Both lengths come first, then both lower ends, then both upper ends. `read_coordinate_line`
  // expects this same order.
  for (const double value : {x.mm, y.mm, x.PA1, y.PA1, x.PA2, y.PA2}) out.print(" %s", exact_number(value));
  out.print(" %d %d", x.PSLog, y.PSLog);
  for (const double value : {SCALXFac, SCALYFac, ROTFac}) out.print(" %s", exact_number(value));
  out.newline();
}

std::optional<PlotCoordinates> read_coordinate_line(std::string_view line) {
  Scanner scanner(line);
  PlotCoordinates system;
  auto& [XOrg, YOrg, x, y, SCALXFac, SCALYFac, ROTFac] = system;
  const auto read_reals = [&scanner](auto&... targets) { return (store(scanner.real(), targets) && ...); };
  // && runs from left to right, so the values are taken in the order of the line and reading stops
  // at the first that is missing.
  const bool complete = scanner.accept(coordinate_mark) && store(scanner.integer(), XOrg) &&
                        store(scanner.integer(), YOrg) &&
                        read_reals(x.mm, y.mm, x.PA1, y.PA1, x.PA2, y.PA2) && read_flag(scanner, x.PSLog) &&
                        read_flag(scanner, y.PSLog) && read_reals(SCALXFac, SCALYFac, ROTFac);
  // Numbers that read well may still describe an axis without length or a logarithmic one that
  // starts at 0, where positions could not be computed.
  if (!complete || !x.is_valid() || !y.is_valid() || SCALXFac <= 0 || SCALYFac <= 0) return std::nullopt;
  return system;
}

std::optional<ObjectHeader> read_object_header(std::string_view line) {
  Scanner scanner(line);
  if (!scanner.accept("%#")) return std::nullopt;
  const auto number = scanner.integer();
  // Coordinate lines begin with "%#" too, but have no number there and so drop out.
  if (!number || *number < 1) return std::nullopt;
  return ObjectHeader{*number, scanner.rest()};
}

bool is_cut_off(InputFile& file) {
  const auto size = file.size();
  // The lower bound of 0 serves files shorter than the mark. If the size is unknown or the seek
  // fails, the file does not count as cut off.
  if (!size || !file.seek(std::max<std::int64_t>(*size - std::ssize(end_mark), 0))) return false;
  const std::string_view tail = file.read(std::ssize(end_mark));
  // A last line that is just the end mark is complete even without a newline.
  return tail != end_mark && !tail.ends_with('\n');
}

void FirstOrigin::read(std::string_view line) {
  Scanner scanner(line);
  // Once found, a number stays, so the origins of later blocks, which are only shifts, do not
  // replace it.
  if (!x_ && scanner.accept("/xorg")) x_ = scanner.integer();
  if (!y_ && scanner.accept("/yorg")) y_ = scanner.integer();
}

}  // namespace zub
