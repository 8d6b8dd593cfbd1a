#pragma once

// Combinatorial patterns of the values 0 to n - 1.

#include <functional>
#include <span>

namespace zub::graphs {

using PatternVisitor = std::function<void(std::span<const int>)>;

/// All tuples of `m` values; the first position changes fastest.
void comb_nm1(int n, int m, const PatternVisitor& visit);

/// All subsets of `m` <= `n` values, as ascending sequences in lexicographic order.
void comb_nm(int n, int m, const PatternVisitor& visit);

/// All permutations by plain changes: each differs from the one before by an exchange of two neighbours.
void perm(int n, const PatternVisitor& visit);

}  // namespace zub::graphs
