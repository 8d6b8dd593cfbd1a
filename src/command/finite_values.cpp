/*
 * Counts the values that a computation cannot take and turns a count above zero into an error that
 * names their holder. The versions for lists of variables read the data matrix through one reused
 * buffer and stop at the first variable that fails. Values meant as categories pass two tests in
 * turn, first for being finite and then for fitting the integer that is to hold them.
 */
#include "command/finite_values.h"

#include <algorithm>
#include <string>

#include "base/conversion.h"
#include "numeric/linalg/vectors.h"
#include "numeric/pattern_counter.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// Refuses what holds `count` values that are not finite, if there are any.
Status refuse_count(std::string_view holder, Index count) {
  if (count == 0) return Status::ok;
  if (count == 1) return fail("Error: %s holds 1 value that is not finite.\n", holder);
  return fail("Error: %s holds %d values that are not finite.\n", holder, count);
}

}  // namespace

Status refuse_nonfinite(std::string_view holder, std::span<const double> values) {
  return refuse_count(holder, count_nonfinite(values));
}

Status refuse_nonfinite(VariableId id, std::span<const double> values) {
  // The name is put together only when it is needed. As a string it selects the version above that
  // takes a holder, so this call is no recursion.
  return all_finite(values) ? Status::ok : refuse_nonfinite("variable " + variable(id).VName, values);
}

Status refuse_nonfinite(std::span<const VariableId> variables, std::span<const int> cases) {
  // A block of cases at a time, in one buffer: a whole column for each variable would take fresh memory
  // again and again.
  constexpr Index block = 4096;
  // With fewer than 4096 cases the buffer is only as long as needed. Without cases the inner loop
  // does not run, the count stays 0 and the variables pass.
  Array<double> buffer(std::min(block, std::ssize(cases)));
  for (const VariableId id : variables) {
    Index count = 0;
    for (Index first = 0; first < std::ssize(cases); first += block) {
      // The last block may be shorter: 10000 cases are read as 4096, 4096 and 1808.
      const std::span<double> values = std::span(buffer).first(std::min(block, std::ssize(cases) - first));
      read_cases(id, cases.subspan(first, std::ssize(values)), values);
      // Counts only in a block that fails the quick test. The sum runs over all blocks, so the
      // message gives the total for the variable.
      if (!all_finite(values)) count += count_nonfinite(values);
    }
    if (failed(refuse_count("variable " + variable(id).VName, count))) return Status::failed;
  }
  return Status::ok;
}

Status refuse_nonfinite(std::span<const VariableId> variables) {
  // A block of cases at a time, as for listed cases.
  constexpr Index block = 4096;
  const Index NOC = data_matrix.NOC;
  Array<double> buffer(std::min(block, NOC));
  for (const VariableId id : variables) {
    Index count = 0;
    for (Index first = 0; first < NOC; first += block) {
      const std::span<double> values = std::span(buffer).first(std::min(block, NOC - first));
      read_column(id, first, values);
      if (!all_finite(values)) count += count_nonfinite(values);
    }
    if (failed(refuse_count("variable " + variable(id).VName, count))) return Status::failed;
  }
  return Status::ok;
}

Status refuse_noncategorical(VariableId id, std::span<const double> values, CategoryStore store) {
  // This must come first: infinities get their own message, and the count below is then one of
  // finite values that do not fit.
  if (failed(refuse_nonfinite(id, values))) return Status::failed;
  const auto holds = [&](double v) {
    // The store decides the limit: 3000000000 fits the wide one of 64 bits but not the narrow one
    // of 32.
    return store == CategoryStore::wide ? checked_int<CategoryValue>(v).has_value()
                                        : checked_int(v).has_value();
  };
  const Index count = std::ranges::count_if(values, [&](double v) { return !holds(v); });
  if (count == 0) return Status::ok;
  const std::string_view name = variable(id).VName;
  if (count == 1) return fail("Error: variable %s holds 1 value that is too large to be a category.\n", name);
  return fail("Error: variable %s holds %d values that are too large to be categories.\n", name, count);
}

Status refuse_noncategorical(std::span<const VariableId> variables, CategoryStore store) {
  // Holds a whole column, not a block, because the version for one variable counts and reports
  // within a single call.
  Array<double> column(data_matrix.NOC);
  for (const VariableId id : variables) {
    read_column(id, 0, column);
    if (failed(refuse_noncategorical(id, column, store))) return Status::failed;
  }
  return Status::ok;
}

}  // namespace zub
