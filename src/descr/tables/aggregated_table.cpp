// atab: frequencies and means over classes of a variable.

#include "base/constants.h"
#include "descr/commands.h"
#include "descr/common.h"
#include "store/data_access.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace descr;

// One interval of the X values, closed below and open above, with what was gathered from its
// cases.
struct ValueClass {
  std::optional<double> lower, upper;  ///< the first class has no lower limit and the last no upper one
  Index count = 0;
  double weight = 0;
  std::array<double, 2> means{};  ///< of X and Y
};

/// Classifies the cases by the first of the columns, over limits that increase. A value goes to the first
/// class whose upper limit exceeds it.
Array<ValueClass> aggregate(std::span<const double> limits, std::span<const Array<double>> columns,
                            std::span<const double> weights) {
  // Two limits make three classes: with 10 and 20 these are below 10, from 10 to below 20, and
  // from 20 up.
  Array<ValueClass> classes(limits.size() + 1);
  for (Index j = 0; j < std::ssize(limits); ++j) classes[j].upper = classes[j + 1].lower = limits[j];
  // The loop is driven by the weights, so there must be one for every case even when the data are
  // unweighted.
  for (Index i = 0; i < std::ssize(weights); ++i) {
    // The index of the first limit above the value is also the index of its class. With limits 10
    // and 20, a value of 10 gets index 1 and a value of 25 gets index 2.
    ValueClass& home = classes[std::ranges::upper_bound(limits, columns[0][i]) - limits.begin()];
    ++home.count;
    home.weight += weights[i];
    // Until the division below, means holds weighted sums. It has room for two columns, the most
    // that tabulate_classes lets through.
    for (Index j = 0; j < std::ssize(columns); ++j) home.means[j] += weights[i] * columns[j][i];
  }
  for (ValueClass& entry : classes) {
    // Skipping a weight near 0 avoids dividing by it, and an empty class keeps means of 0.
    if (std::abs(entry.weight) < EPSI) continue;
    for (double& mean : entry.means) mean /= entry.weight;
  }
  return classes;
}

/// Drops the empty classes at both ends, unless all are empty, and on request those in between.
void drop_empty_classes(Array<ValueClass>& classes, bool inner_too) {
  const auto is_empty = [](const ValueClass& entry) { return entry.count == 0; };
  if (inner_too) std::erase_if(classes, is_empty);
  // This also covers an array that has just lost all its classes, since all_of is true for an
  // empty range. The trimming below needs at least one filled class to stop at.
  if (std::ranges::all_of(classes, is_empty)) return;
  while (is_empty(classes.back())) classes.pop_back();
  classes.erase(classes.begin(), std::ranges::find_if_not(classes, is_empty));
}

void print_range(char role, VariableId id, const ValueRange& range) {
  printf1("%c: ", role);
  prn_vname(id);
  printf1(" Minimum: %12.4lf  Maximum: %12.4lf\n", range.minimum, range.maximum);
}

void print_classes(std::span<const ValueClass> classes, Index variables, const NumberFormat& format) {
  newline();
  print_head(format.width - 5, "Lower ");
  print_head(format.width - 5, "Upper  Frequency");
  print_head(format.width - 8, " Weighted");
  print_head(format.width - 8, "  Mean(X)");
  if (variables == 2) print_head(format.width - 8, "  Mean(Y)");
  newline();
  print_rule((3 + variables) * (format.width + 1) + 10);
  for (const ValueClass& entry : classes) {
    for (const auto limit : {entry.lower, entry.upper}) {
      // An open limit becomes blanks of a number's full width, which keeps the later columns
      // aligned.
      printf1("%s", limit ? format(*limit) : std::string(format.width + 1, ' '));
    }
    printf1("%10d %s", entry.count, format(entry.weight));
    write_row(results(), format, std::span(entry.means).first(variables));
  }
}

Status tabulate_classes(const ParameterStore& pm) {
  const Index variables = std::ssize(pm.PMVIdx);
  if (pm.PMTP.empty()) return fail("Error: need classes defined with x parameter.\n");
  if (variables < 1 || variables > 2) return fail("Error: need one or two variables.\n");
  // The binary search in aggregate relies on ascending order, so a limit followed by a smaller one
  // ends the command.
  if (std::ranges::adjacent_find(pm.PMTP, std::greater<>()) != pm.PMTP.end()) {
    return fail("Error: the class limits of x= must increase.\n");
  }
  std::vector<Array<double>> columns;
  for (const VariableId id : pm.PMVIdx) columns.push_back(get_column(id));

  Array<ValueClass> classes = aggregate(pm.PMTP, columns, get_weights());
  drop_empty_classes(classes, pm.PMR != 0);

  newline();
  for (Index j = 0; j < variables; ++j) print_range("XY"[j], pm.PMVIdx[j], range_of(columns[j]));
  print_classes(classes, variables, pm.PMFmt.or_default(10, 4));
  Array<double> table;
  for (const auto& [lower, upper, count, weight, means] : classes) {
    // The table holds only numbers, so an open limit is stored as 0. With the frequency, the
    // weight and one or two means, a row has 4 + variables values.
    table.insert(table.end(), {lower.value_or(0), upper.value_or(0), static_cast<double>(count), weight});
    table.insert(table.end(), means.begin(), means.begin() + variables);
  }
  deliver_table(pm, 4 + variables, std::move(table));
  return Status::ok;
}

}  // namespace

Status atab(Command& command) { return run_on_data(command, {"Aggregated table."}, tabulate_classes); }

}  // namespace zub
