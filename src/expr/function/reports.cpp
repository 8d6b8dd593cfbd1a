// What commands print about a user-defined function.

#include <algorithm>

#include "base/constants.h"
#include "base/messages.h"
#include "expr/function/user_function.h"
#include "store/data_access.h"

namespace zub {
namespace {

// Counts runs of equal neighbours, not distinct values: 1, 1, 2, 1 gives 3. The first case opens a
// run without a look at the case before it, and an empty matrix gives 0.
Index count_runs(VariableId id) {
  Index runs = 0;
  for (Index i = 0; i < data_matrix.NOC; ++i) runs += i == 0 || get_data(id, i) != get_data(id, i - 1);
  return runs;
}

// Without starting values the lower bound stands in for them, so the test becomes lower <= upper,
// give or take EPSI. Without bounds the loop takes no step and the table fits.
bool fits_bounds(const ArgumentTable& table) {
  for (Index k = 0; k < std::ssize(table.lower); ++k) {
    const double value = table.start.empty() ? table.lower[k] : table.start[k];
    if (value < table.lower[k] - EPSI || value > table.upper[k] + EPSI) return false;
  }
  return true;
}

}  // namespace

void prn_feval(const UserFunction& function) {
  if (!function.FVFlg) return;
  printf1("Function evaluation: ");
  if (function.FNNLev() == 0) return printf1("sum over %d data matrix cases.\n", data_matrix.NOC);
  printf1("according to %d level(s) in data matrix.\n", function.FNNLev());
  printf1("Number of level 1 units: %d\n", count_runs(function.FNLVar[0]));
}

Status prn_fsval(const UserFunction& function, const ArgumentTable& table) {
  constexpr Index narrowest = 10;
  // A longest name of 14 letters gives a width of 14 and pads the heading by 14 - 10 + 1 = 5
  // spaces.
  const Index width = std::max(narrowest, function.FNMLen());
  printf1("Idx  Parameter ");
  if (!table.start.empty()) printf1("%*s Starting value", width - narrowest + 1, "");
  if (!table.lower.empty()) printf1("      Lower bound     Upper bound");
  newline();
  for (Index k = 0; k < function.FNArgN(); ++k) {
    printf1("%3d  %-*s  ", k + 1, width, function.FNArgDef[k]);
    if (!table.start.empty()) printf1("%15.8e ", table.start[k]);
    if (!table.lower.empty()) printf1("%15.8e %15.8e ", table.lower[k], table.upper[k]);
    newline();
  }
  newline();
  // Checked only after printing, so that the refused values stand above the message.
  return fits_bounds(table) ? Status::ok : fail("Error in bounding box.\n");
}

}  // namespace zub
