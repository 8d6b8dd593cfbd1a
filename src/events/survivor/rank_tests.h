#pragma once

// The weighted log-rank tests of the hypothesis that several groups have the same survivor function.

#include <array>
#include <span>

#include "base/matrix.h"
#include "events/episodes/risk_sets.h"

namespace zub::events {

/// The tests differ in the weight of an event time. In this order: 1 (Savage), the share of all cases that is
/// at risk (Breslow 1970), its square root (Tarone and Ware 1977), an estimate of the survivor function
/// (Prentice 1978).
inline constexpr int rank_test_count = 4;

/// Observed minus expected events of all groups but the last, with their covariance matrix.
struct Scores {
  Array<double> U;
  Matrix V;
  Array<double> Vsums;  ///< the size of the sums that each diagonal element of V is a difference of
};

using RankScores = std::array<Scores, rank_test_count>;

/// The scores for the move to `des` in two or more disjoint groups. `WSum` is the weight of all cases. Each
/// event time costs the square of the number of groups.
RankScores rank_scores(std::span<const Cohort> groups, int des, double WSum);

/// The quadratic form U' V^- U, which is chi-square distributed when the scores have expectation 0.
struct ScoreTest {
  double TStat = 0;  ///< the statistic
  Index RStat = 0;   ///< its degrees of freedom: the rank of V
};

/// Reads only the lower triangle of V. A pivot that is only the rounding of `Vsums` counts as zero.
ScoreTest score_test(Scores scores);

}  // namespace zub::events
