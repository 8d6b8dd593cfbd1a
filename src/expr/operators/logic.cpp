// Logic, comparisons and membership lists. Numbers that differ by at most `EPSI2` count as equal.

#include "expr/operators/families.h"
#include "expr/operators/rules.h"

namespace zub {
namespace {

using namespace rules;

constexpr Interval no = Interval::point(0);
constexpr Interval yes = Interval::point(1);

/// A truth value over intervals: [0,1] when it is undecided.
IntervalResult verdict(bool surely_true, bool surely_false) {
  if (surely_false) return no;
  return surely_true ? yes : Interval{0, 1};
}

bool both(double a, double b) { return is_true(a) && is_true(b); }
bool nonzero_product(double a, double b) { return !is_false(a * b); }
IntervalResult and_range(Ranges x) { return verdict(x[0] == yes && x[1] == yes, x[0] == no || x[1] == no); }

bool either(double a, double b) { return is_true(a) || is_true(b); }
IntervalResult or_range(Ranges x) { return verdict(x[0] == yes || x[1] == yes, x[0] == no && x[1] == no); }

bool equal(double a, double b) { return is_false(a - b); }
bool unequal(double a, double b) { return is_true(a - b); }
bool less(double a, double b) { return a + EPSI2 < b; }
bool at_most(double a, double b) { return a <= b + EPSI2; }
bool greater(double a, double b) { return less(b, a); }
bool at_least(double a, double b) { return at_most(b, a); }

// Over intervals a comparison is decided when its point form gives one answer for every pair of points. The
// point forms, tolerance included, are monotone in each operand, so the ends of the intervals decide.

/// Every pair within `EPSI2`: the largest differences are at the opposite ends.
bool equal_throughout(Ranges x) { return equal(x[0].lower, x[1].upper) && equal(x[0].upper, x[1].lower); }
/// No pair within `EPSI2`.
bool apart(Ranges x) { return x[0].lower - x[1].upper > EPSI2 || x[1].lower - x[0].upper > EPSI2; }

IntervalResult eq_range(Ranges x) { return verdict(equal_throughout(x), apart(x)); }
IntervalResult ne_range(Ranges x) { return verdict(apart(x), equal_throughout(x)); }
IntervalResult lt_range(Ranges x) {
  return verdict(less(x[0].upper, x[1].lower), !less(x[0].lower, x[1].upper));
}
IntervalResult le_range(Ranges x) {
  return verdict(at_most(x[0].upper, x[1].lower), !at_most(x[0].lower, x[1].upper));
}
IntervalResult gt_range(Ranges x) {
  const Interval swapped[] = {x[1], x[0]};
  return lt_range(swapped);
}
IntervalResult ge_range(Ranges x) {
  const Interval swapped[] = {x[1], x[0]};
  return le_range(swapped);
}

/// if(c,a,b) over columns. Case by case the machines evaluate one branch only.
double chosen(double condition, double a, double b) { return is_true(condition) ? a : b; }

/// x[...] in one lane: 1 when x is in the list, -1 when it is in the part behind a colon, otherwise 0.
double membership(const OperatorCall& call, std::span<const ListEntry> list, Index lane) {
  const double x = call.operand(0)[lane];
  const auto at = [&](Index place) { return call.operand(1 + place)[lane]; };
  double answer = 1;
  for (Index place = 0; place < std::ssize(list); ++place) {
    switch (list[place]) {
      case ListEntry::element:
        if (std::abs(x - at(place)) < EPSI2) return answer;
        break;
      case ListEntry::range:
        if (at(place - 1) <= x && x <= at(place + 1)) return answer;
        break;
      case ListEntry::colon: answer = -1; break;
    }
  }
  return 0;
}

EvalError in_list(const OperatorCall& call) {
  const std::span<const ListEntry> list = call.scope.code->lists[call.item.index];
  return fill_result(call, [&](Index lane) { return membership(call, list, lane); });
}

/// The compiler has left the answer in the item.
EvalError exists(const OperatorCall& call) { return broadcast(call, call.item.index == 0); }

constexpr Operator rows[] = {
    {"&", 4, 2, each_case<nonzero_product>, {flat<2>}, {and_range, flat_slope}},
    {"|", 8, 2, each_case<either>, {flat<2>}, {or_range, flat_slope}},
    {"not", 200, 1, each_case<is_false>, {flat<1>}},
    {"and", 201, 2, each_case<both>, {flat<2>}, {and_range, flat_slope}},
    {"or", 202, 2, each_case<either>, {flat<2>}, {or_range, flat_slope}},
    {"eq", 203, 2, each_case<equal>, {flat<2>}, {eq_range, flat_slope}},
    {"ne", 204, 2, each_case<unequal>, {flat<2>}, {ne_range, flat_slope}},
    {"lt", 205, 2, each_case<less>, {flat<2>}, {lt_range, flat_slope}},
    {"le", 206, 2, each_case<at_most>, {flat<2>}, {le_range, flat_slope}},
    {"gt", 207, 2, each_case<greater>, {flat<2>}, {gt_range, flat_slope}},
    {"ge", 208, 2, each_case<at_least>, {flat<2>}, {ge_range, flat_slope}},
    {.name = "if", .code = 209, .arity = 3, .column = each_case<chosen>, .syntax = Syntax::choice},
    {.name = "x[]", .code = 400, .value = in_list, .syntax = Syntax::variadic},
    {.name = "exists", .code = 418, .value = exists, .syntax = Syntax::name_test},
};

}  // namespace

OperatorRows logical_operators() { return rows; }

}  // namespace zub
