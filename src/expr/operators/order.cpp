// Whole-column operators that sort: ranks, distinct values and quantiles. Not-a-number sorts last.

#include "base/sorting.h"
#include "expr/operators/families.h"
#include "expr/operators/groups.h"
#include "expr/operators/operands.h"
#include "store/data_access.h"

namespace zub {
namespace {

using namespace rules;

// Replaces each value by its place in the sorted order, so 30, 10, 20 become 3, 1, 2. Equal values
// get different, consecutive numbers, unlike in mid_ranks.
void number_in_order(Stretch x) {
  double place = 0;
  for (const int position : sortdp(x)) x[position] = ++place;
}

// Equal values share the mean of the places they take up: 5, 7, 7, 9 become 1, 2.5, 2.5, 4.
void mid_ranks(Stretch x) {
  const Order order = sortdp(x);
  const Index n = std::ssize(x);
  // Each pass handles one run of equal values, order[first] up to but not including order[last]. A
  // value never sorts before itself, so the inner loop moves on by at least one and the outer loop
  // ends.
  for (Index first = 0, last = 0; first < n; first = last) {
    while (last < n && !sorts_before(x[order[first]], x[order[last]])) ++last;
    // Ranks overwrite x only once the end of the run is known, because the search for it still
    // compares the old values. For the two sevens above, first is 1 and last is 3, which gives (1
    // + 1 + 3) / 2 = 2.5.
    for (Index place = first; place < last; ++place) x[order[place]] = (first + 1 + last) / 2.0;
  }
}

/// Sorts `x` and counts its distinct values for which `wanted(value, place)` holds.
template <class Wanted>
double count_distinct_if(Stretch x, Wanted wanted) {
  sortd(x);
  Index found = 0;
  for (Index place = 0; place < std::ssize(x); ++place) {
    // After sorting, equal values are neighbours, so only the first of each run is put to the
    // predicate, whose truth value adds 0 or 1.
    if (place == 0 || sorts_before(x[place - 1], x[place])) found += wanted(x[place], place);
  }
  return found;
}

double count_distinct(Stretch x) {
  return count_distinct_if(x, [](double, Index) { return true; });
}

/// ndv1(x,low) and ndv2(x,low,high).
EvalError distinct_within_bounds(const OperatorCall& call) {
  const bool has_upper_bound = call.item.operands == 3;
  return broadcast(call, count_distinct_if(call.operand(0), [&](double value, Index place) {
                     return value >= call.operand(1)[place] &&
                            (!has_upper_bound || value <= call.operand(2)[place]);
                   }));
}

/// gndv1(x,low,key).
EvalError distinct_in_groups_from(const OperatorCall& call) {
  // The lower bound is read from the first lane only and holds for all groups. A not-a-number
  // fails the comparison and is not counted.
  const auto wanted = [low = call.operand(1)[0]](double value, Index) { return value >= low; };
  return for_each_group(call,
                        [&](Stretch group) { std::ranges::fill(group, count_distinct_if(group, wanted)); });
}

bool is_probability(double p) { return p > 0 && p < 1; }

/// quant(x,p), interpolated between two order statistics.
EvalError quantile(const OperatorCall& call) {
  // Only the first lane of p is used. As p lies strictly between 0 and 1, a not-a-number is
  // refused as well.
  const double p = call.operand(1)[0];
  if (!is_probability(p)) return EvalError::quantile_range;
  const Stretch x = call.operand(0);
  sortd(x);
  // With 4 lanes and p = 0.25 the place is 0.75, giving 0.25 * x[0] + 0.75 * x[1].
  const double place = (call.lanes() - 1) * p;
  const auto below = static_cast<Index>(place);
  const double fraction = place - below;
  // x[below + 1] is read only when there is a fraction, and then place is less than the last
  // index, so the element exists. A single lane gives place 0 and returns x[0].
  return broadcast(call, fraction == 0 ? x[below] : (1 - fraction) * x[below] + fraction * x[below + 1]);
}

/// When the product-limit estimate of the survivor function falls to `level`, interpolated between two event
/// times; nothing if it never does.
std::optional<double> survival_quantile(Stretch durations, Stretch events, double level) {
  // Durations 1, 2, 3, 4, all with events, and level 0.6: the estimate is 0.75 at time 1 and 0.5
  // at time 2, so the result is 1 + 1 * 0.15 / 0.25 = 1.6.
  const Order order = sortdp(durations);
  const Index n = std::ssize(order);
  double survivors = 1;
  // Interpolation starts from the shortest duration, whether or not an event happened then. This
  // needs at least one lane.
  double time = durations[order[0]];
  for (Index first = 0, last = 0; first < n; first = last) {
    const double now = durations[order[first]];
    double ending = 0;
    for (; last < n && !sorts_before(now, durations[order[last]]); ++last) ending += events[order[last]] != 0;
    // A time with only censored cases leaves the estimate as it is, but its cases still drop out
    // of the number at risk, n - first, in the next pass.
    if (ending == 0) continue;
    const double remaining = survivors * (1 - ending / (n - first));
    // The divisor is positive: some cases ended here, and survivors is still above the level,
    // which starts out true because censored_quantile accepts only levels below 1.
    if (remaining <= level) return time + (now - time) * (survivors - level) / (survivors - remaining);
    survivors = remaining;
    time = now;
  }
  return std::nullopt;
}

/// quant1(duration,event,level,otherwise).
EvalError censored_quantile(const OperatorCall& call) {
  const double level = call.operand(2)[0];
  if (!is_probability(level)) return EvalError::quantile_range;
  return broadcast(call,
                   survival_quantile(call.operand(0), call.operand(1), level).value_or(call.operand(3)[0]));
}

/// strsp(S): equal strings share a rank, and the ranks have no gaps.
EvalError string_ranks(const OperatorCall& call) {
  const Evaluated<VariableId> id = string_argument(call);
  if (failed(id.error)) return id.error;
  Array<std::string_view> texts(call.lanes());
  for (Index j = 0; j < call.lanes(); ++j)
    texts[j] = get_str(id.value, data_case(call.context(), call.units[j]));

  // Starts out empty rather than as an empty string, so that the first string gets rank 1 even if
  // it has no characters.
  std::optional<std::string_view> previous;
  double rank = 0;
  for (const int position : sorted_order(call.lanes(), [&](int a, int b) { return texts[a] < texts[b]; })) {
    // Strings count as equal if they agree up to the first zero byte. Sorting the full texts still
    // brings such strings together, since no byte sorts before zero.
    const std::string_view text = texts[position].substr(0, texts[position].find('\0'));
    // The exchange stores the current text and compares the one before it in a single step; "b",
    // "a", "b" get the ranks 2, 1, 2.
    if (std::exchange(previous, text) != text) ++rank;
    call.result()[position] = rank;
  }
  return EvalError::none;
}

constexpr Operator rows[] = {
    whole("sort", 1520, 1, over_range<sortd>),
    whole("snum", 1521, 1, over_range<number_in_order>),
    whole("rank", 1522, 1, over_range<mid_ranks>),
    whole("ndv", 1523, 1, over_range<spread<count_distinct>>),
    whole("ndv1", 1524, 2, distinct_within_bounds),
    whole("ndv2", 1525, 3, distinct_within_bounds),
    whole("strsp", 1526, 1, string_ranks, Syntax::string_first),
    whole("quant", 1527, 2, quantile),
    whole("quant1", 1528, 4, censored_quantile),
    whole("gsort", 1555, 2, within_groups<sortd>),
    whole("gndv", 1556, 2, within_groups<spread<count_distinct>>),
    whole("gndv1", 1557, 3, distinct_in_groups_from),
};

}  // namespace

// The operator table keeps pointers to these rows, so they must live as long as the program.
OperatorRows order_operators() { return rows; }

}  // namespace zub
