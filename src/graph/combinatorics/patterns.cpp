/*
 * Each generator changes a single buffer in place and shows it after every step, so a visitor that
 * keeps a pattern has to copy it. The counts are computed without generating anything, and stop
 * before they overflow.
 */
#include "graph/combinatorics/patterns.h"

#include <limits>

#include "base/sorting.h"

namespace zub::graphs {

void comb_nm1(int n, int m, const PatternVisitor& visit) {
  Array<int> tuple(m);
  for (int position = 0; position < m;) {
    visit(tuple);
    // Entries that reach n wrap to 0 and carry to the right: for n = 2, (1, 1, 0) becomes (0, 0,
    // 1). Only when all wrap does `position` reach m and end the loop.
    position = 0;
    while (position < m && ++tuple[position] == n) tuple[position++] = 0;
  }
}

void comb_nm(int n, int m, const PatternVisitor& visit) {
  Array<int> subset = identity_order(m);
  while (true) {
    visit(subset);
    // Finds the last entry that can still grow. For n = 5 and m = 3, {0, 3, 4} is followed by {1,
    // 2, 3}.
    int position = m - 1;
    while (position >= 0 && subset[position] == n - m + position) --position;
    if (position < 0) return;
    std::iota(subset.begin() + position, subset.end(), subset[position] + 1);
  }
}

void perm(int n, const PatternVisitor& visit) {
  Array<int> arrangement = identity_order(n);
  Array<int> counter(n);  // counter j runs to and fro between 0 and j + 1
  Array<int> direction(n, +1);
  const auto exchange_next = [&] {
    int offset = 0;
    for (int j = n - 1; j >= 1; --j) {
      counter[j] += direction[j];
      if (counter[j] > 0 && counter[j] <= j) {
        std::swap(arrangement[counter[j] + offset - 1], arrangement[counter[j] + offset]);
        return true;
      }
      direction[j] = -direction[j];
      // An element back at the left end pushes the rest one place to the right, so exchanges for
      // lower j have to shift too.
      if (counter[j] == 0) ++offset;
    }
    return false;
  };
  do {
    visit(arrangement);
  } while (exchange_next());
}

void PatternCount::times(Index factor, Index divisor) {
  if (at_least) return;
  // Tested before multiplying, so `count` keeps its last exact value.
  if (factor > 0 && count > std::numeric_limits<Index>::max() / factor) {
    at_least = true;
    return;
  }
  count = count * factor / divisor;
}

PatternCount tuple_count(int n, int m) {
  PatternCount count;
  for (int position = 0; n > 1 && position < m && !count.at_least; ++position) count.times(n);
  return count;
}

PatternCount subset_count(int n, int m) {
  // n over i grows with i up to n/2, so that the last value before an overflow is a bound from below.
  PatternCount count;
  // The shorter side suffices by symmetry, and each step is itself a binomial, so the division is
  // exact: 5 over 3 goes 5, then 5 * 4 / 2 = 10.
  for (int i = 0; i < std::min(m, n - m) && !count.at_least; ++i) count.times(n - i, i + 1);
  return count;
}

PatternCount permutation_count(int n) {
  PatternCount count;
  for (int i = 2; i <= n && !count.at_least; ++i) count.times(i);
  return count;
}

}  // namespace zub::graphs
