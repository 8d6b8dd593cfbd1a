/*
 * Checks the alignment distances against a slow recursion that follows the definition, and the
 * pattern search against matches counted by hand. Random short sequences go through three ways to
 * the same number: many at once with `distances`, one pair with `seq_mdist`, and the full table of
 * `align`. Results are compared with plain equality, which works because the costs are multiples
 * of a quarter. The recursion branches at each step, so its sequences must stay short.
 */
#include "sequence/matching/alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sequence/matching/pattern_search.h"

namespace zub::sequence {
namespace {

// The fixed seed repeats the same sequences in each run, but the tests share the generator, so a
// test's data also depends on the tests that ran before it.
std::mt19937 random(3);

// The length is 1 to `longest`, never 0, and the values 0 to 2 match the three states of the cost
// models.
Array<int> random_sequence(int longest) {
  Array<int> sequence(1 + random() % longest);
  for (int& state : sequence) state = static_cast<int>(random() % 3);
  return sequence;
}

/// Costs in quarters, so that single precision adds them exactly.
CostModel uneven_costs() {
  // `ICost` holds a cost for each position, so its 12 entries set the longest sequence that may be
  // used with it. The table is not symmetric, 0.5 one way and 1.25 the other, so exchanging the
  // two sequences shows up.
  return {.states = {1, 2, 7},
          .ICost = {1, 0.25, 2, 0.5, 1.5, 1, 0.75, 1, 2, 0.5, 1, 1},
          .SCostTyp = Substitution::table,
          .SCost = Grid<float>::of({{0, 0.5, 3}, {1.25, 0, 1}, {2, 0.75, 0}})};
}

/// The definition: the cheapest of all ways to end the alignment, with gaps of every length.
float by_definition(const CostModel& costs, Sequence a, Sequence b) {
  if (a.empty() && b.empty()) return 0;
  // `end` is the length of the prefix that the gap closes, so its last element has index end - 1.
  // With affine costs of 1.5 and 0.25, a gap of 3 costs 1.5 + 2 * 0.25 = 2.
  const auto gap = [&](std::size_t end, std::size_t length) {
    return costs.affine ? costs.affine->ICAlpha + costs.affine->ICBeta * (length - 1) : costs.ICost[end - 1];
  };
  // Without affine costs a long gap is the sum of single ones, so steps of 1 cover it. With them a
  // long gap is cheaper than its parts and each length has to be tried; 99 is beyond the sequences
  // used here.
  const std::size_t longest_gap = costs.affine ? 99 : 1;
  float best = INFINITY;
  if (!a.empty() && !b.empty()) {
    best = by_definition(costs, a.first(a.size() - 1), b.first(b.size() - 1)) +
           costs.substitution(a.back(), b.back());
  }
  for (std::size_t k = 1; k <= std::min(longest_gap, a.size()); ++k) {
    best = std::min(best, by_definition(costs, a.first(a.size() - k), b) + gap(a.size(), k));
  }
  for (std::size_t k = 1; k <= std::min(longest_gap, b.size()); ++k) {
    best = std::min(best, by_definition(costs, a, b.first(b.size() - k)) + gap(b.size(), k));
  }
  return best;
}

TEST(Alignment, AllWaysAgreeWithTheDefinition) {
  const CostModel affine{
      .states = {1, 2, 7}, .affine = AffineGaps{1.5, 0.25}, .SCostTyp = Substitution::absolute_difference};
  for (const CostModel& costs : {uneven_costs(), affine}) {
    for (const Lengths lengths : {Lengths::full, Lengths::common}) {
      const Array<int> a = {0, 2, 2, 1};
      std::vector<Array<int>> others(37);
      for (Array<int>& b : others) b = random_sequence(6);
      // `distances` gets the whole sequences and shortens them itself as `lengths` says, while the
      // other ways get pairs already shortened by `cut`.
      const Array<float> together =
          distances(costs, a, std::vector<Sequence>(others.begin(), others.end()), lengths);
      for (std::size_t k = 0; k < others.size(); ++k) {
        const auto [first, second] = cut(a, others[k], lengths);
        const float expected = by_definition(costs, first, second);
        EXPECT_EQ(together[k], expected);
        EXPECT_EQ(seq_mdist(costs, first, second), expected);
        EXPECT_EQ(align(costs, first, second).distance(), expected);
      }
    }
  }
}

TEST(Alignment, ABandNeverShortensAndAlwaysReachesTheEnd) {
  CostModel banded = uneven_costs();
  for (int trial = 0; trial < 500; ++trial) {
    const Array<int> a = random_sequence(12), b = random_sequence(12);
    const float unrestricted = seq_mdist(uneven_costs(), a, b);
    // A band only takes ways away, so the distance can't fall. The lengths may differ by up to 11,
    // more than the band of 1 or 2, and the last cell must still be reached.
    banded.band = 1 + trial % 2;
    const Grid<float> table = align(banded, a, b).SeqMD;
    ASSERT_TRUE(std::isfinite(table.values().back()));
    ASSERT_GE(table.values().back(), unrestricted);
    // The exact shape of the band is checked for equal lengths only; the loop does not start for
    // other pairs.
    for (Index i = 1; i < table.rows() && a.size() == b.size(); ++i) {
      for (Index j = 1; j < table.cols(); ++j)
        ASSERT_EQ(std::isfinite(table(i, j)), std::abs(i - j) <= banded.band);
    }
    // A band of 30 is wider than the longest sequence, 12, and so must change nothing.
    banded.band = 30;
    ASSERT_EQ(seq_mdist(banded, a, b), unrestricted);
  }
}

TEST(PatternSearch, CountsLongestMatchesFromLeftToRight) {
  struct Case {
    Pattern pattern;
    std::vector<int> states;
    std::size_t matches;
  };
  // Matches don't overlap and take as much as they can. In 1,3,1,3 the pattern with the star runs
  // to the last 3 and gives 1 match, where the shortest would give 2. In 1,1,1,2 the pattern 1,1,2
  // fails at the first state and must be tried again from the second.
  const Case cases[] = {{{1, 2}, {1, 2, 1, 2}, 2},
                        {{1, 1, 2}, {1, 1, 1, 2}, 1},
                        {{1, pattern_star, 3}, {1, 3, 1, 3}, 1},
                        {{1, pattern_plus}, {1, 1, 1, 2, 1}, 1},
                        {{pattern_plus}, {0, 1, 1, 2}, 1},
                        {{pattern_minus, 2}, {2}, 1},
                        {{1, pattern_minus, 3}, {1, 2, 4, 3, 1, 2, 2, 3}, 1},
                        {{pattern_question_mark, 5}, {5, 5, 5}, 1}};
  for (const auto& [pattern, states, matches] : cases) {
    EXPECT_EQ(seq_sfind(pattern, states).matches.size(), matches) << testing::PrintToString(pattern);
  }
}

}  // namespace
}  // namespace zub::sequence
