// idf, iddf and sddf: the distribution of a variable that each case gives only as an interval or a set of
// possible values.

#include <cmath>
#include <limits>

#include "base/constants.h"
#include "command/protocol.h"
#include "descr/commands.h"
#include "descr/common.h"
#include "numeric/intervals/discrete.h"
#include "numeric/intervals/distribution.h"
#include "store/data_access.h"

namespace zub {
namespace {

using namespace descr;

/// The iterations of the self-consistent estimates: each command begins with these.
struct IterationLimits {
  double TOLF;  ///< largest change of a probability at convergence
  int MxIter;   ///< most passes
};

// A missing MxIter or one below 1 gives 50 passes, so at least one pass is always allowed. A given
// TOLF is taken as it is.
IterationLimits iteration_limits(const ParameterStore& pm) {
  return {pm.TOLF.value_or(0.001), pm.MxIter.value_or(0) >= 1 ? *pm.MxIter : 50};
}

void print_iteration_header(const IterationLimits& limits) {
  printf1("Iterative calculation of self-consistent distribution.\n");
  printf1("Max number of iterations: %d\n", limits.MxIter);
  printf1("Tolerance for convergence: %lg\n", limits.TOLF);
}

void print_convergence(bool converged, int iterations) {
  printf1("Convergence %sreached after %d iterations.\n", converged ? "" : "not ", iterations);
}

/// The final estimate, one line per value.
void prn_ddf1(std::span<const double> probabilities, int first_value) {
  printf1("\nValue  Distribution\n");
  for (Index c = 0; c < std::ssize(probabilities); ++c) {
    // The index counts from 0 and the label from first_value: with first_value -2, the entry at
    // index 3 is printed as value 1.
    printf1("%5d  %12.6lf\n", first_value + c, probabilities[c]);
  }
  newline();
}

// ---------------------------------------------------------------------------------------------- idf

struct IntervalData {
  Array<double> lower;
  Array<double> upper;
};

std::optional<IntervalData> read_intervals(const ParameterStore& pm) {
  if (pm.PMVIdx.size() != 2) return fail(Message::syntax);
  IntervalData data{get_column(pm.PMVIdx[0]), get_column(pm.PMVIdx[1])};
  for (Index i = 0; i < std::ssize(data.lower); ++i) {
    // The upper bound must exceed the lower one by more than EPSI1, so a case given as a single
    // point is refused. The negation also catches NaN in either bound.
    if (!(data.upper[i] > data.lower[i] + EPSI1)) {
      return fail("Error in case %d, found: %lg,%lg\n", i + 1, data.lower[i], data.upper[i]);
    }
  }
  // Without cases the loop above finds nothing to refuse, so an empty selection is caught here.
  if (data.lower.empty()) return fail(Message::no_cases_selected);
  return data;
}

Status interval_df(const ParameterStore& pm) {
  const std::optional<IntervalData> data = read_intervals(pm);
  if (!data) return Status::failed;
  // The arrays of the result run in parallel: entry k of below, begun and spread belongs to
  // partition point k.
  const IntervalDistribution distribution = interval_distribution(data->lower, data->upper);

  printf1("\n  Idx      Partition  Lower Bound  Upper Bound      Mean DF\n");
  for (Index k = 0; k < std::ssize(distribution.points); ++k) {
    printf1("%5d %14.6lf %12.6lf %12.6lf %12.6lf\n", k + 1, distribution.points[k], distribution.below[k],
            distribution.begun[k], distribution.spread[k]);
  }
  newline();
  // The table above is the whole answer unless opt=2 asks for the iterative estimate as well.
  if (pm.PMOPT != 2) return Status::ok;

  const IterationLimits limits = iteration_limits(pm);
  print_iteration_header(limits);
  // The iteration works on the partition printed above and is handed its mean distribution, the
  // spread column.
  const SelfConsistentDistribution estimate = self_consistent(
      data->lower, data->upper, distribution.points, distribution.spread, limits.TOLF, limits.MxIter);
  print_convergence(estimate.converged, estimate.iterations);
  // Numbering from 1 makes each value match the Idx column of the first table.
  prn_ddf1(estimate.values, 1);
  return Status::ok;
}

// ------------------------------------------------------------------------------------- iddf and sddf

struct DiscreteData {
  // Holds the possible values of each case as numbers from 0 to values - 1, filled in one of two
  // ways: first and last for ranges, or offsets and members for arbitrary sets.
  DiscreteSets sets;
  // Added to a number when it is printed. Indicator variables keep the 1, so the first variable
  // appears as value 1; integer ranges put their smallest bound here.
  int first_value = 1;  ///< the value numbered 0
};

/// Writes the bounds and the even spread, to standard output or the file of df=.
void prn_ddf(const ParameterStore& pm, const DiscreteData& data, const DiscreteBounds& bounds) {
  Writer& out = pm.PMF1d ? *pm.PMF1d : results();
  // The heading is for readers of standard output; a file gets only the records, so that it can be
  // read back as data.
  if (!pm.PMF1d) out.print("\nValue  Lower Bound  Upper Bound      Mean DF\n");
  // The bounds are counts of cases, and dividing by the number of cases makes them proportions.
  // The caller has already refused an empty selection, so the divisor is not 0.
  const double cases = static_cast<double>(data.sets.cases());
  for (Index c = 0; c < data.sets.values; ++c) {
    out.print("%5d %12.6lf %12.6lf %12.6lf\n", data.first_value + c, bounds.only[c] / cases,
              bounds.possible[c] / cases, bounds.spread[c] / cases);
  }
  out.newline();
  if (pm.PMF1d) report_records(data.sets.values, *pm.PMF1d);
}

/// The same with the final estimate, into the file of df=.
void prn_ddf2(const ParameterStore& pm, const DiscreteData& data, const DiscreteBounds& bounds,
              std::span<const double> probabilities) {
  // Needs pm.PMF1d to be set and at least one case; estimate_discrete sees to both before it
  // calls.
  const double cases = static_cast<double>(data.sets.cases());
  for (Index c = 0; c < data.sets.values; ++c) {
    pm.PMF1d->print("%5d %12.6lf %12.6lf %12.6lf %12.6lf\n", data.first_value + c, bounds.only[c] / cases,
                    bounds.possible[c] / cases, bounds.spread[c] / cases, probabilities[c]);
  }
  pm.PMF1d->newline();
  report_records(data.sets.values, *pm.PMF1d);
}

Status estimate_discrete(const ParameterStore& pm, const DiscreteData& data) {
  if (data.sets.cases() == 0) return fail(Message::no_cases_selected);
  const DiscreteBounds bounds = discrete_bounds(data.sets);
  // With opt=2 and a file, this table is skipped, because prn_ddf2 later writes the same columns
  // with the estimate added and the records would otherwise appear twice.
  if (pm.PMOPT != 2 || !pm.PMF1d) prn_ddf(pm, data, bounds);
  if (pm.PMOPT != 2) return Status::ok;

  const IterationLimits limits = iteration_limits(pm);
  print_iteration_header(limits);
  const Protocol protocol(pm);
  const auto write_protocol = [&](int pass, std::span<const double> probabilities) {
    protocol.print("Iter%3d ", pass);
    protocol.line(probabilities);
  };
  // The even spread is the starting point of the iteration. The callback is passed only when a
  // protocol was requested; otherwise the null function tells the estimator that there is nothing
  // to report.
  const DiscreteEstimate estimate = discrete_self_consistent(
      data.sets, bounds.spread, limits.TOLF, limits.MxIter,
      protocol ? std::function<void(int, std::span<const double>)>(write_protocol) : nullptr);
  print_convergence(estimate.converged, estimate.iterations);
  if (pm.PMF1d) {
    prn_ddf2(pm, data, bounds, estimate.probabilities);
  } else {
    prn_ddf1(estimate.probabilities, data.first_value);
  }
  return Status::ok;
}

/// The cases of integer bounds, truncated toward 0. A case whose upper bound lies below its lower one has no
/// possible value and is left out.
std::optional<DiscreteData> read_integer_ranges(const ParameterStore& pm) {
  if (pm.PMVIdx.size() != 2) return fail(Message::syntax);
  const Array<double> lower = get_column(pm.PMVIdx[0]);
  const Array<double> upper = get_column(pm.PMVIdx[1]);
  // Half the int range, 1073741823. Bounds within it on both sides of 0 convert to int without
  // overflow.
  constexpr double largest = std::numeric_limits<int>::max() / 2;
  // Starting from opposite infinities, the first usable case sets both ends, and a pair still in
  // the wrong order afterwards means that no case was usable.
  double smallest = HUGE_VAL, highest = -HUGE_VAL;
  for (Index i = 0; i < std::ssize(lower); ++i) {
    // Truncation comes before the comparison, so bounds of 2.9 and 2.1 both become 2 and the case
    // stays in with the single value 2.
    const double lo = std::trunc(lower[i]), hi = std::trunc(upper[i]);
    // Refuses NaN and infinite bounds as well as large ones. It stands before the skip below, so
    // such a case ends the command even if its bounds are reversed.
    if (!(std::abs(lo) <= largest && std::abs(hi) <= largest)) {
      return fail("Error in case %d, found: %lg,%lg\n", i + 1, lower[i], upper[i]);
    }
    if (hi < lo) continue;
    smallest = std::min(smallest, lo);
    highest = std::max(highest, hi);
  }
  if (smallest > highest) return fail(Message::no_cases_selected);
  printf1("Range of variable: [%d,%d]\n", static_cast<int>(smallest), static_cast<int>(highest));
  // Two bounds that are each acceptable can still lie too far apart; this limits the number of
  // values, and with it the arrays that have one entry per value.
  if (highest - smallest >= largest) return fail(Message::insufficient_memory);

  // With bounds from -2 to 3 there are 6 values, numbered 0 to 5, and a case [0, 3] is stored as 2
  // to 5.
  DiscreteData data{{.values = static_cast<Index>(highest - smallest) + 1}, static_cast<int>(smallest)};
  // A second pass is needed because the numbers depend on the smallest bound of all cases. It must
  // skip the same cases as the first, or a range would be stored with its ends reversed.
  for (Index i = 0; i < std::ssize(lower); ++i) {
    const double lo = std::trunc(lower[i]), hi = std::trunc(upper[i]);
    if (hi < lo) continue;
    data.sets.first.push_back(static_cast<int>(lo - smallest));
    data.sets.last.push_back(static_cast<int>(hi - smallest));
  }
  return data;
}

/// The cases of indicator variables, one per value; a case with none set is left out.
DiscreteData read_indicator_sets(const ParameterStore& pm) {
  const Matrix indicators = get_rows(pm.PMVIdx);
  // The leading 0 lets case k find its members between offsets[k] and offsets[k + 1], the first
  // case included.
  DiscreteData data{{.values = indicators.cols(), .offsets = {0}}};
  for (Index i = 0; i < indicators.rows(); ++i) {
    const std::span<const double> row = indicators.row(i);
    const Index before = std::ssize(data.sets.members);
    for (Index c = 0; c < std::ssize(row); ++c) {
      // Any value other than 0 counts as set, not only 1.
      if (row[c] != 0) data.sets.members.push_back(static_cast<int>(c));
    }
    // An offset is added only if the row brought members. Rows (0,1,1), (0,0,0) and (1,0,0) give
    // members 1, 2, 0 and offsets 0, 2, 3, that is two cases.
    if (std::ssize(data.sets.members) > before) data.sets.offsets.push_back(std::ssize(data.sets.members));
  }
  return data;
}

Status integer_ddf(const ParameterStore& pm) {
  const std::optional<DiscreteData> data = read_integer_ranges(pm);
  return data ? estimate_discrete(pm, *data) : Status::failed;
}

// Reading indicators cannot fail here; if every row was empty, estimate_discrete reports that no
// cases are left.
Status set_ddf(const ParameterStore& pm) { return estimate_discrete(pm, read_indicator_sets(pm)); }

}  // namespace

Status idf(Command& command) { return run_on_data(command, {"Interval-valued distribution."}, interval_df); }

Status iddf(Command& command) {
  return run_on_data(command, {"Distribution of interval-valued discrete variable."}, integer_ddf);
}

Status sddf(Command& command) {
  return run_on_data(command, {"Distribution of set-valued discrete variable."}, set_ddf);
}

}  // namespace zub
