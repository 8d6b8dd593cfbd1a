/*
 * Checks that a matrix of regressors keeps its values as floats as long as each stored one is
 * exactly a float, and turns to doubles at the first that is not. Both tests fill columns through
 * row indices and read the values back.
 */
#include "models/response/regressors.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace zub::models {
namespace {

TEST(Regressors, KeepFloatsUntilAValueIsNoneAndThenEveryValueAsDouble) {
  Regressors x(3, 2);
  // Row 1 takes no value from the columns: its places stay 0 but for the one set alone.
  const std::array<Index, 3> rows{2, -1, 0};
  const std::array<double, 3> first{0.5, 0.1, -3};  // 0.1 is no float, but it is not taken
  x.set_column(0, rows, first);
  x.set(1, 1, 0x1p100);
  // 2^-140 is below the normal floats but still an exact subnormal one, so the matrix may stay
  // narrow.
  const std::array<double, 3> second{0x1p-140, 7, 5};
  x.set_column(1, rows, second);
  EXPECT_TRUE(x.narrow());

  x.set(1, 0, 0.1);
  EXPECT_FALSE(x.narrow());
  const std::array<std::array<double, 2>, 3> expected{{{-3, 5}, {0.1, 0x1p100}, {0.5, 0x1p-140}}};
  std::array<double, 2> row{};
  for (Index i = 0; i < 3; ++i) {
    x.copy_row(i, row);
    EXPECT_EQ(row, expected[i]) << i;
  }
}

TEST(Regressors, AValueBeyondTheFloatsOrBetweenThemTurnsAColumnIntoDoubles) {
  // Too large, not a number, too small, and 1 + 2^-30, which needs more than a float's 23 fraction
  // bits.
  const double values[] = {1e39, -1e39, std::numeric_limits<double>::quiet_NaN(), 1e-320, 1 + 0x1p-30};
  for (const double value : values) {
    Regressors x(2, 1);
    const std::array<Index, 2> rows{1, 0};
    const std::array<double, 2> column{value, 2};
    x.set_column(0, rows, column);
    EXPECT_FALSE(x.narrow()) << value;
    std::array<double, 1> scratch{};
    const double read = x.row(1, scratch)[0];
    EXPECT_TRUE(read == value || (std::isnan(value) && std::isnan(read))) << value;
    EXPECT_EQ(x(0, 0), 2);
  }
}

}  // namespace
}  // namespace zub::models
