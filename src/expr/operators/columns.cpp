// Whole-column operators that take the cases in their order: statistics, running sums, windows, changes.

#include <numeric>

#include "expr/operators/families.h"
#include "expr/operators/groups.h"

namespace zub {
namespace {

using namespace rules;

double count(Stretch x) { return x.size(); }
double total(Stretch x) { return std::accumulate(x.begin(), x.end(), 0.0); }
double mean(Stretch x) { return total(x) / count(x); }
// The stretch must hold at least one value, here and in `largest`, because the iterator found is
// dereferenced.
double smallest(Stretch x) { return *std::ranges::min_element(x); }
double largest(Stretch x) { return *std::ranges::max_element(x); }
double positives(Stretch x) {
  return std::ranges::count_if(x, [](double value) { return value > EPSI1; });
}
double positive_share(Stretch x) { return positives(x) / count(x); }

/// Measured from the first value, so that a constant column gives exactly 0.
double standard_deviation(Stretch x) {
  // The divisor below, the count less 1, would be 0 for a single value.
  if (x.size() < 2) return 0;
  const double origin = x[0];
  // Overwrites the stretch. For 5, 7, 9 it then holds 0, 2, 4 with mean 2; the squares add up to
  // 8, and the root of 8 / 2 gives 2.
  for (double& value : x) value -= origin;
  const double centre = mean(x);
  double squares = 0;
  for (const double value : x) squares += (value - centre) * (value - centre);
  return std::sqrt(squares / (count(x) - 1));
}

void cumulate(Stretch x) { std::partial_sum(x.begin(), x.end(), x.begin()); }
void number_positions(Stretch x) { std::iota(x.begin(), x.end(), 1.0); }

void mark_first(Stretch x) {
  std::ranges::fill(x, 0);
  x.front() = 1;
}

void mark_last(Stretch x) {
  std::ranges::fill(x, 0);
  x.back() = 1;
}

// Marks with 1 where a value differs from the one before: 4, 4, 7, 7, 4 becomes 1, 0, 1, 0, 1.
// std::adjacent_difference copies the first value as it is, so the first mark is set afterwards,
// which needs a stretch that is not empty.
void mark_changes(Stretch x) {
  std::adjacent_difference(x.begin(), x.end(), x.begin(), [](double a, double b) { return is_true(a - b); });
  x.front() = 1;
}

double count_runs(Stretch x) {
  mark_changes(x);
  return total(x);
}

// Adding up the marks numbers the runs from 1: 4, 4, 7, 7, 4 becomes 1, 1, 2, 2, 3.
void number_runs(Stretch x) {
  mark_changes(x);
  cumulate(x);
}

// Counts up from 0 at each change: 4, 4, 7, 7, 4 becomes 0, 1, 0, 1, 0.
void positions_since_change(Stretch x) {
  mark_changes(x);
  double since = 0;
  for (double& changed : x) changed = since = changed != 0 ? 0 : since + 1;
}

/// Gives each position the sum of `weight(value)` up to the next value that exceeds all before it.
template <class Weight>
void cumulate_to_next_rise(Stretch x, Weight weight) {
  double sum = 0;
  for (auto first = x.begin(); first != x.end();) {
    // The value at `first` does not exceed itself, so each block holds at least one value and the
    // loop moves on.
    const auto last =
        std::find_if(first, x.end(), [highest = *first](double value) { return value > highest; });
    // The block is summed before it is overwritten, and tied neighbours share one sum: with a
    // weight of 1, the values 1, 2, 2, 5 get 1, 3, 3, 4.
    for (const double value : Stretch(first, last)) sum += weight(value);
    std::fill(first, last, sum);
    first = last;
  }
}

void divide(Stretch x, double divisor) {
  for (double& value : x) value /= divisor;
}

// The values 1, 2, 2, 5 give 0.25, 0.75, 0.75, 1. This is the share of values up to each one only
// if the column ascends.
void distribution_function(Stretch x) {
  cumulate_to_next_rise(x, [](double) { return 1; });
  divide(x, count(x));
}

void lorenz_ordinates(Stretch x) {
  cumulate_to_next_rise(x, [](double value) { return value; });
  // The last sum is the total, so 1, 2, 2, 5 gives 0.1, 0.5, 0.5, 1. Without a positive total the
  // sums stay undivided.
  if (x.back() > 0) divide(x, x.back());
}

// A distance of -1 reads the case before, 2 the second one after; a source outside the column
// reads as 0. Each distance gives way to its result once it is used, but `x` must stay whole until
// the end, since later lanes may still read any part of it.
EvalError lagged(const OperatorCall& call) {
  const Stretch x = call.operand(0);
  const Stretch shifted = call.operand(1);  // holds the distances at first
  for (Index j = 0; j < std::ssize(x); ++j) {
    const Index source = j + truncated(shifted[j]);
    shifted[j] = source >= 0 && source < std::ssize(x) ? x[source] : 0;
  }
  std::ranges::copy(shifted, x.begin());
  return EvalError::none;
}

/// A sum from which terms can be taken out again without a trace: compensated after Neumaier, with the terms
/// that are not finite counted apart.
class SlidingSum {
 public:
  void add(double term) { change(term, 1); }
  void remove(double term) { change(term, -1); }

  double value() const {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // With terms counted on both sides, infinity minus infinity makes the value not-a-number.
    return sum_ + lost_ + (infinite_above_ > 0 ? infinity : 0) - (infinite_below_ > 0 ? infinity : 0);
  }

 private:
  void change(double term, int direction) {
    if (!std::isfinite(term)) {  // not-a-number counts on both sides
      // An infinity added to `sum_` could not be taken out again, whereas these counts return to 0
      // when the term leaves.
      if (!(term < 0)) infinite_above_ += direction;
      if (!(term > 0)) infinite_below_ += direction;
      return;
    }
    term *= direction;
    const double next = sum_ + term;
    // Keeps what rounding drops from the smaller number: after adding 1e16 and 1, `sum_` is 1e16
    // and `lost_` is 1, so removing 1e16 leaves 1.
    lost_ += std::abs(sum_) >= std::abs(term) ? (sum_ - next) + term : (term - next) + sum_;
    sum_ = next;
  }

  double sum_ = 0;
  double lost_ = 0;
  Index infinite_above_ = 0;
  Index infinite_below_ = 0;
};

EvalError moving_average(const OperatorCall& call) {
  // The first lane sets the reach for the whole column. At 0 or below, the values in operand 0
  // stand as the result.
  const Index reach = truncated(call.operand(1)[0]);
  if (reach <= 0) return EvalError::none;
  const Stretch x = call.operand(1);
  // The results replace operand 0 while the window still needs its values, so these move to
  // operand 1, whose reach has been read by now.
  std::ranges::copy(call.operand(0), x.begin());
  SlidingSum window;
  Index first = 0;
  Index last = 0;
  // The window runs from j - reach to j + reach, cut off at the ends of the column. It only slides
  // forward, so the lanes must come in ascending order. With a reach of 1, the values 2, 4, 9 give
  // 3, 5, 6.5, the outer two being means of two values.
  return fill_result(call, [&](Index j) {
    while (last <= j + reach && last < std::ssize(x)) window.add(x[last++]);
    while (first < j - reach) window.remove(x[first++]);
    return window.value() / (last - first);
  });
}

// These tests share one tolerance: a difference smaller than EPSI2 in size counts for cnteq, cntle
// and cntge, but not for cntne, cntlt or cntgt.
bool is_zero(double d) { return std::abs(d) < EPSI2; }
bool is_nonzero(double d) { return std::abs(d) >= EPSI2; }
bool is_negative(double d) { return d < -EPSI2; }
bool is_positive(double d) { return d > EPSI2; }
bool is_nonpositive(double d) { return d <= EPSI2; }
bool is_nonnegative(double d) { return d >= -EPSI2; }

template <bool (*holds)(double)>
EvalError count_differences(const OperatorCall& call) {
  Index found = 0;
  for (Index j = 0; j < call.lanes(); ++j) found += holds(call.operand(0)[j] - call.operand(1)[j]);
  return broadcast(call, found);
}

// The number starts anew with each call and rises once per group, so all cases of a group carry
// the same one.
EvalError group_number(const OperatorCall& call) {
  double number = 0;
  return for_each_group(call, [&](Stretch group) { std::ranges::fill(group, ++number); });
}

EvalError block_number(const OperatorCall& call) { return broadcast(call, call.scope.range.block + 1); }

// Functions that return one number go through `spread`; those that rewrite the stretch themselves
// stand bare. The operators with arity 0 may use only the size of the stretch, not its values.
constexpr Operator rows[] = {
    whole("lag", 1500, 2, lagged),
    whole("sum", 1501, 1, over_range<spread<total>>),
    whole("mean", 1502, 1, over_range<spread<mean>>),
    whole("std", 1503, 1, over_range<spread<standard_deviation>>),
    whole("cum", 1504, 1, over_range<cumulate>),
    whole("cd", 1505, 1, over_range<distribution_function>),
    whole("cdv", 1506, 1, over_range<lorenz_ordinates>),
    whole("vmin", 1507, 1, over_range<spread<smallest>>),
    whole("vmax", 1508, 1, over_range<spread<largest>>),
    whole("mav", 1511, 2, moving_average),
    whole("cnteq", 1530, 2, count_differences<is_zero>),
    whole("cntne", 1531, 2, count_differences<is_nonzero>),
    whole("cntlt", 1532, 2, count_differences<is_negative>),
    whole("cntgt", 1533, 2, count_differences<is_positive>),
    whole("cntle", 1534, 2, count_differences<is_nonpositive>),
    whole("cntge", 1535, 2, count_differences<is_nonnegative>),
    whole("gcnt", 1540, 1, within_groups<spread<count>>),
    whole("grec", 1541, 1, within_groups<number_positions>),
    whole("gsn", 1542, 1, group_number),
    whole("gfirst", 1543, 1, within_groups<mark_first>),
    whole("glast", 1544, 1, within_groups<mark_last>),
    whole("gsum", 1550, 2, within_groups<spread<total>>),
    whole("gmean", 1551, 2, within_groups<spread<mean>>),
    whole("gstd", 1552, 2, within_groups<spread<standard_deviation>>),
    whole("gmin", 1553, 2, within_groups<spread<smallest>>),
    whole("gmax", 1554, 2, within_groups<spread<largest>>),
    whole("change", 1600, 1, over_range<mark_changes>),
    whole("cntch", 1601, 1, over_range<spread<count_runs>>),
    whole("ccntch", 1602, 1, over_range<number_runs>),
    whole("lagch", 1603, 1, over_range<positions_since_change>),
    whole("bmin", 1880, 1, over_range<spread<smallest>>),
    whole("bmax", 1881, 1, over_range<spread<largest>>),
    whole("bfa", 1882, 1, over_range<spread<positives>>),
    whole("bfr", 1883, 1, over_range<spread<positive_share>>),
    whole("bnrec", 1890, 0, over_range<spread<count>>),
    whole("brec", 1891, 0, over_range<number_positions>),
    whole("bfirst", 1892, 0, over_range<mark_first>),
    whole("blast", 1893, 0, over_range<mark_last>),
    whole("bnum", 1894, 0, block_number),
};

}  // namespace

OperatorRows column_operators() { return rows; }

}  // namespace zub
