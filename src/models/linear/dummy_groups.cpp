/*
 * Weights the members of groups of 0/1 regressors by how often each is 1, and later condenses the
 * coefficients of each group into one standard deviation. lsreg_dgrp builds the groups before any
 * coefficients are needed; lsreg_d1grp then takes these groups together with the estimates.
 * Members are held as positions in the regressor list, so the same position finds the variable,
 * its weight and, after adding an offset, its coefficient.
 */
#include "models/linear/dummy_groups.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "base/messages.h"
#include "base/scanner.h"
#include "store/data_access.h"
#include "store/variable_list.h"

namespace zub {
namespace {

constexpr Index max_groups = 10;

/// The members of one group as positions among the regressors.
std::optional<Array<int>> read_members(std::string_view inside, const ModelVariableList& list) {
  Scanner scan(inside);
  const std::optional<VariableList> members = read_plain_list(scan);
  if (!members) return std::nullopt;
  if (!scan.at_end()) return fail(Message::syntax);
  if (members->size() < 2) {
    return fail("Error: at least two variables from regression varlist must be specified.\n");
  }
  Array<int> positions;
  for (const VariableId id : *members) {
    // A variable named twice would have its cases counted twice in the total and so distort the
    // weights.
    if (std::count(members->begin(), members->end(), id) > 1) {
      return fail("Error: variables in constraints should be unique.\n");
    }
    int h = 0;
    while (h < list.NPX && list.x(h) != id) ++h;
    if (h == list.NPX) return fail("Error: at least one variable is not a regressor variable.\n");
    positions.push_back(h);
  }
  return positions;
}

/// The shares of the members in the cases where one of them is 1; prints them.
std::optional<DummyGroup> build_group(std::string_view inside, const ModelVariableList& list) {
  DummyGroup group{"[" + std::string(inside) + "]"};
  printf1("Group selection: %s\n", group.DGRPDef);
  std::optional<Array<int>> members = read_members(inside, list);
  if (!members) return std::nullopt;
  group.DGRPVIdx = std::move(*members);

  Array<double> counts;
  double total = 0;
  for (const int h : group.DGRPVIdx) {
    const VariableId id = list.x(h);
    const Array<double> values = get_column(id);
    double count = 0;
    for (Index i = 0; i < std::ssize(values); ++i) {
      // Zeros and ones are recognized within EPSI1, so small rounding errors in the data do no
      // harm; a value such as 2 ends the group with an error.
      if (std::abs(values[i]) <= EPSI1) continue;
      if (std::abs(values[i] - 1) > EPSI1) {
        return fail("Error: variable %s in case %d isn't a dummy variable.\n", variable(id).VName, i + 1);
      }
      ++count;
    }
    counts.push_back(count);
    // The total sums the ones over the members: counts of 30, 50 and 20 give 100 and the weights
    // 0.3, 0.5 and 0.2.
    total += count;
  }

  const int width = std::max(variable_table.VNameLen, 10);
  printf1("\nVariable  ");
  prnchar(' ', width - 10);
  printf1("   cases       weight\n");
  print_rule(width + 21);
  // One weight per regressor, not per member; regressors outside the group keep 0.
  group.DGRPW.assign(list.NPX, 0.0);
  for (Index m = 0; m < std::ssize(group.DGRPVIdx); ++m) {
    const std::string& name = variable(list.x(group.DGRPVIdx[m])).VName;
    // Without any ones the division is skipped, so the table still shows its zeros before the
    // error below.
    const double weight = total > 0 ? counts[m] / total : counts[m];
    printf1("%s ", name);
    prnchar(' ', width - std::ssize(name));
    printf1("%7d %12.4lf\n", static_cast<Index>(counts[m]), weight);
    group.DGRPW[group.DGRPVIdx[m]] = weight;
  }
  newline();
  if (total < EPSI1) return fail("Error: sum of weights is zero.\n");
  return group;
}

}  // namespace

std::optional<std::vector<DummyGroup>> lsreg_dgrp(std::span<const std::string> insides,
                                                  const ModelVariableList& list) {
  printf1("Processing dgrp option.\n");
  if (insides.empty()) return fail(Message::syntax);
  std::vector<DummyGroup> groups;
  for (const std::string& inside : insides) {
    if (std::ssize(groups) == max_groups) return fail("Error: exceeded max number of groups.\n");
    std::optional<DummyGroup> group = build_group(inside, list);
    if (!group) return std::nullopt;
    groups.push_back(std::move(*group));
  }
  return groups;
}

// `first` is the place of the first regressor's coefficient, such as 1 when an intercept precedes
// it. `variance` holds squared standard errors in the same order as `coefficient`.
void lsreg_d1grp(std::span<const DummyGroup> groups, std::span<const double> coefficient,
                 std::span<const double> variance, Index first, const NumberFormat& format) {
  Index width = 8;
  for (const DummyGroup& group : groups) width = std::max(width, std::ssize(group.DGRPDef));
  printf1("\nDGroup");
  prnchar(' ', width - 6);
  printf1("weighted adj. stand. dev.\n");
  print_rule(width + 25);
  for (const DummyGroup& group : groups) {
    double sum = 0;
    for (const int h : group.DGRPVIdx) {
      const double b = coefficient[first + h];
      // A squared estimate exceeds the squared effect by its sampling variance on average, so that
      // variance is taken off. With weights of 0.5, coefficients 2 and -2 and variances of 1, the
      // sum is 3 and the result about 1.73.
      sum += group.DGRPW[h] * (b * b - variance[first + h]);
    }
    printf1("%s", group.DGRPDef);
    prnchar(' ', width + 10 - std::ssize(group.DGRPDef));
    // The sum turns negative when the variances outweigh the squared coefficients; there is no
    // real root then, and dashes are printed.
    if (sum >= 0) {
      results().number(format, std::sqrt(sum));
    } else {
      printf1("  ---");
    }
    newline();
  }
}

}  // namespace zub
