#pragma once

// Combinatorial patterns of the values 0 to n - 1.

#include <functional>
#include <span>

#include "base/array.h"

namespace zub::graphs {

using PatternVisitor = std::function<void(std::span<const int>)>;

/// All tuples of `m` values; the first position changes fastest.
void comb_nm1(int n, int m, const PatternVisitor& visit);

/// All subsets of `m` <= `n` values, as ascending sequences in lexicographic order.
void comb_nm(int n, int m, const PatternVisitor& visit);

/// All permutations by plain changes: each differs from the one before by an exchange of two neighbours.
void perm(int n, const PatternVisitor& visit);

/// How many patterns a generator shows. Where the number exceeds every `Index`, a smaller one that it is at
/// least.
struct PatternCount {
  Index count = 1;
  bool at_least = false;  ///< there are more than `count`

  /// Multiplies by `factor` and divides by `divisor`, which has to divide the product.
  void times(Index factor, Index divisor = 1);
};

PatternCount tuple_count(int n, int m);   ///< n^m, for `comb_nm1`
PatternCount subset_count(int n, int m);  ///< n over m, for `comb_nm`
PatternCount permutation_count(int n);    ///< n!, for `perm`

}  // namespace zub::graphs
