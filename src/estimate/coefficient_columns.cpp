/*
 * Prints the part of a coefficient table that holds the estimate, its error, their ratio and a
 * significance value. Headings, rows and the width for rules are separate calls that must get the
 * same number format to line up. The two row printers share one layout and differ only in the
 * distribution, normal or t, behind the last column.
 */
#include "estimate/coefficient_columns.h"

#include <cmath>

#include "base/output.h"
#include "numeric/distributions.h"

namespace zub {
namespace {

constexpr std::string_view significance_heading = "  Signif";

void print_right_aligned(std::string_view text, Index width) {
  prnchar(' ', width - std::ssize(text));
  printf1("%s", text);
}

}  // namespace

// The second and third columns each add a separating space, so a width of 10 gives 30 + 2 + 8 =
// 40.
Index coefficient_columns_width(const NumberFormat& format) {
  return 3 * Index{format.width} + 2 + std::ssize(significance_heading);
}

void print_coefficient_headings(const NumberFormat& format, std::string_view value, std::string_view ratio) {
  print_right_aligned(value, format.width);
  print_right_aligned("Error", format.width + 1);
  print_right_aligned(ratio, format.width + 1);
  printf1("%s", significance_heading);
}

namespace {

/// `significance` maps |ratio| to the value of the last column.
template <class Significance>
void print_columns(const NumberFormat& format, double value, std::optional<double> error,
                   Significance significance) {
  results().number(format, value);
  if (error) {
    results().number(format, *error);
  } else {
    print_right_aligned("--- ", format.width + 1);
  }

  // An absent optional compares as less than 0, so a missing error and an error of 0 both lead to
  // dashes.
  if (error > 0) {
    const double ratio = value / *error;
    printf1("%s %6.4lf", format(ratio), significance(std::abs(ratio)));
  } else {
    print_right_aligned("---", format.width);
    printf1("     ---");
  }
}

}  // namespace

void print_coefficient_columns(const NumberFormat& format, double value, std::optional<double> error) {
  // This is the central probability within the ratio and not a tail: 0 gives 0 and 1.96 gives
  // about 0.95.
  print_columns(format, value, error, [](double ratio) { return 2 * cdnf(ratio) - 1; });
}

void print_coefficient_columns(const NumberFormat& format, double value, std::optional<double> error,
                               std::int64_t dof) {
  print_columns(format, value, error, [dof](double ratio) { return 2 * cdtf(ratio, dof) - 1; });
}

}  // namespace zub
