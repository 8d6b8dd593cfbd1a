// Reference values: worked by hand.

#include "numeric/smoothing/series.h"

#include "support/text.h"

namespace zub::test {
namespace {

TEST(MovingAverage, EndRulesAndRepetition) {
  // s_sma overwrites its series, so y is taken by value and the caller's copy survives for the
  // next check.
  const auto averaged = [](Numbers y, const Numbers& weights, int repeat, EndRule rule) {
    s_sma(y, weights, repeat, rule);
    return y;
  };
  const Numbers y{1, 2, 9, 4, 5};
  // The first weight belongs to the point itself, the next to both neighbours: 0.5 * 9 + 0.25 * (2
  // + 4) = 6. The ends lack a neighbour and are copied.
  EXPECT_TRUE(near(averaged(y, {0.5, 0.25}, 1, EndRule::copy_on), {1, 3.5, 6, 5.5, 5}));
  EXPECT_TRUE(near(averaged(y, {0.5, 0.25}, 2, EndRule::copy_on), {1, 3.5, 5.25, 5.5, 5}));
  EXPECT_TRUE(near(averaged(y, {0.5, 0.25}, 1, EndRule::replicate), {1.25, 3.5, 6, 5.5, 4.75}));
  EXPECT_TRUE(near(averaged({1, 2}, {1, 1, 1}, 1, EndRule::copy_on), {1, 2}));
  // Replicating the end values gives 1 + 1 + 1 + 2 + 2 = 7 at the first point; the weights are not
  // scaled to a sum of 1.
  EXPECT_TRUE(near(averaged({1, 2}, {1, 1, 1}, 1, EndRule::replicate), {7, 8}));
}

// S splits a peak or valley exactly two points long. In 1, 2, 9, 9, 3, 3 the left 9 becomes the
// median of 9, 2 and the extrapolation 3 * 2 - 2 * 1 = 4, so 4; the right one becomes 3. Longer
// flats and steps on a slope stay. A final t smooths the residuals and adds them: H turns the
// spike of 16 into 8, and its residuals add 2.
TEST(ResistantSmoother, EveryLetter) {
  // An even span falls between two points, so a second even pass leans the other way to bring the
  // result back into place: 22 goes from 0, 4, 8, 0 through 0, 2, 6, 4 to 1, 4, 5, 4.
  const struct {
    const char* spec;
    EndRule rule;
    Numbers y, smooth;
  } cases[] = {
      {"3", EndRule::copy_on, {1, 9, 2, 8, 3}, {1, 2, 8, 3, 3}},
      {"3R", EndRule::copy_on, {1, 9, 2, 8, 3}, {1, 2, 3, 3, 3}},
      {"3", EndRule::smooth, {9, 2, 3, 4, 0}, {3, 3, 3, 3, 3}},
      {"5", EndRule::copy_on, {1, 9, 2, 8, 3, 7}, {1, 2, 3, 7, 7, 7}},
      {"22", EndRule::copy_on, {0, 4, 8, 0}, {1, 4, 5, 4}},
      {"4", EndRule::copy_on, {1, 9, 2, 8, 3}, {1, 2, 5, 5.5, 3}},
      {"44", EndRule::copy_on, {1, 9, 2, 8, 3}, {1, 3.5, 4, 5, 3}},
      {"H", EndRule::replicate, {0, 4, 8, 0}, {1, 4, 5, 2}},
      {"S", EndRule::copy_on, {1, 2, 9, 9, 3, 3}, {1, 2, 4, 3, 3, 3}},
      {"S", EndRule::copy_on, {1, 4, 2, 2, 5, 6, 8, 9}, {1, 4, 4, 3, 5, 6, 8, 9}},
      {"S", EndRule::copy_on, {1, 4, 2, 2, 2, 5, 6, 8}, {1, 4, 2, 2, 2, 5, 6, 8}},
      {"S", EndRule::copy_on, {1, 2, 3, 3, 5, 6, 8}, {1, 2, 3, 3, 5, 6, 8}},
      {"Ht", EndRule::copy_on, {0, 0, 16, 0, 0}, {0, 4, 10, 4, 0}},
      {"3RSSH", EndRule::copy_on, {1, 5}, {1, 5}},
  };
  // The row is copied because s_smd smooths y in place.
  for (auto [spec, rule, y, smooth] : cases) {
    ASSERT_TRUE(s_smd(y, spec, rule)) << spec;
    EXPECT_TRUE(near(y, smooth)) << spec;
  }
  Numbers y{1, 2, 3};
  // Nothing may follow t, and R is refused after an even span.
  for (const char* bad : {"3t5", "3X", "4R", "tt"}) EXPECT_FALSE(s_smd(y, bad, EndRule::copy_on)) << bad;
}

// Values from R's smooth(y, kind, endrule = "copy"), y <- round(runif(16) * 10) after set.seed(3).
TEST(ResistantSmoother, CompoundSmoothersWithSplittingAgreeWithR) {
  // The first pair 6, 6 is a peak between 3 and 1, which S splits into 3 and 1; the run 5, 5, 5 is
  // too long to split.
  const Numbers y{2, 8, 4, 3, 6, 6, 1, 3, 6, 6, 5, 5, 5, 6, 9, 8};
  const struct {
    const char* spec;
    Numbers smooth;
  } cases[] = {
      {"S", {2, 8, 4, 3, 3, 1, 1, 3, 6, 5, 5, 5, 5, 6, 9, 8}},
      {"3RSS", {2, 4, 4, 4, 4, 3, 3, 3, 3, 5, 5, 5, 5, 6, 8, 8}},
      {"3RS3R", {2, 4, 4, 4, 4, 4, 6, 6, 5, 5, 5, 5, 5, 6, 8, 8}},
  };
  for (const auto& [spec, smooth] : cases) {
    Numbers z = y;
    ASSERT_TRUE(s_smd(z, spec, EndRule::copy_on)) << spec;
    EXPECT_TRUE(near(z, smooth)) << spec;
  }
}

}  // namespace
}  // namespace zub::test
