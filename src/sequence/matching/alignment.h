#pragma once

// The least cost of turning a sequence A of n states into a sequence B of m states, by dynamic programming in
// O(nm): Needleman and Wunsch (1970), and for affine gaps Gotoh (1982). No sequence may be empty.

#include "sequence/matching/costs.h"

namespace zub::sequence {

/// Cell (i, j) is about the first i states of A and the first j of B. Cells outside the band are infinite.
struct AlignmentTables {
  Grid<float> SeqMD;  ///< D: the least cost
  Grid<float> SeqME;  ///< E: the least cost when A ends in a gap; with affine gaps only
  Grid<float> SeqMF;  ///< F: the same for B

  float distance() const { return SeqMD.values().back(); }
};

/// The tables for sequences of these lengths, with nothing but their first row and column filled in.
AlignmentTables seqm_init(const CostModel& costs, Index n, Index m);

AlignmentTables align(const CostModel& costs, Sequence a, Sequence b);

/// The distance alone, for which two rows of the tables are enough.
float seq_mdist(const CostModel& costs, Sequence a, Sequence b);

/// How much of two sequences is compared.
enum class Lengths {
  full,
  common,  ///< both are cut to the shorter
};

std::pair<Sequence, Sequence> cut(Sequence a, Sequence b, Lengths lengths);

/// The distances from `a` to each of `others`. Many times quicker than one by one, because several pairs run
/// side by side in the processor's vector registers.
Array<float> distances(const CostModel& costs, Sequence a, std::span<const Sequence> others, Lengths lengths);

/// A longest common subsequence, traced back through the table that the default costs give.
Array<int> longest_common_subsequence(const Grid<float>& table, Sequence a, Sequence b);

}  // namespace zub::sequence
