/*
 * Checks a matrix of doubles that keeps its rows as floats while the values given to it allow
 * that, and changes the whole store to doubles at the first value that does not. The tests fill a
 * NarrowRows by rows, columns, single values or appended rows, ask narrow() which store is in use,
 * and read the values back through several accessors. Comparisons are exact, because a change of
 * store may not alter a value that is already held.
 */
#include "base/narrow_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace zub {
namespace {

TEST(NarrowRows, KeepFloatsUntilAValueIsNoneAndThenEveryValueAsDouble) {
  NarrowRows x(3, 2);
  // 0x1p-140 lies below the normal floats, but is a multiple of 2^-149 and so exact as a subnormal
  // one; 0x1p100 is a power of two within the range.
  const std::array<double, 2> first{0.5, 0x1p-140}, second{-3, 0x1p100};
  x.set_row(2, first);
  x.set_row(0, second);
  EXPECT_TRUE(x.narrow());

  // The float nearest to 0.1 reads back as about 0.1000000015, so this value forces doubles.
  x.set(1, 0, 0.1);
  EXPECT_FALSE(x.narrow());
  // Row 1 has only the value set alone.
  const std::array<std::array<double, 2>, 3> expected{{{-3, 0x1p100}, {0.1, 0}, {0.5, 0x1p-140}}};
  std::array<double, 2> row{};
  for (Index i = 0; i < 3; ++i) {
    x.copy_row(i, row);
    EXPECT_EQ(row, expected[i]) << i;
  }
}

TEST(NarrowRows, AValueBeyondTheFloatsOrBetweenThemTurnsARowIntoDoubles) {
  // 1e39 exceeds the largest float, about 3.4e38; 1e-320 would round to zero; 1 + 2^-30 needs 30
  // fraction bits where a float has 23. NaN widens the rows too.
  const double values[] = {1e39, -1e39, std::numeric_limits<double>::quiet_NaN(), 1e-320, 1 + 0x1p-30};
  for (const double value : values) {
    NarrowRows x(2, 2);
    const std::array<double, 2> floats{2, 3}, row{4, value};
    x.set_row(0, floats);
    x.set_row(1, row);
    EXPECT_FALSE(x.narrow()) << value;
    std::array<double, 2> scratch{};
    const double read = x.row(1, scratch)[1];
    // NaN is unequal to itself and needs its own test.
    EXPECT_TRUE(read == value || (std::isnan(value) && std::isnan(read))) << value;
    EXPECT_EQ(x(0, 1), 3);
    EXPECT_EQ(x(1, 0), 4);
  }
}

TEST(NarrowRows, TheLargestFloatsAndANegativeZeroStayFloats) {
  constexpr double largest = std::numeric_limits<float>::max();
  NarrowRows x(1, 5);
  const std::array<double, 5> row{largest, -largest, -0.0, 0x1p-149, -largest};
  x.set_row(0, row);
  EXPECT_TRUE(x.narrow());
  std::array<double, 5> read{};
  x.copy_row(0, read);
  EXPECT_EQ(read, row);
  // -0.0 == 0.0, so the comparison above would not notice a lost sign.
  EXPECT_TRUE(std::signbit(read[2]));
}

// A column set at once takes its place in each row, and turns the rows into doubles as a row does.
TEST(NarrowRows, AColumnSetAtOnceFillsItsPlaceInEachRow) {
  const double values[] = {-0.25, 1e39, std::numeric_limits<double>::quiet_NaN(), 1 + 0x1p-30};
  for (const double value : values) {
    NarrowRows x(4, 3);
    const std::array<double, 3> row{6, 7, 8}, column{2, value, 5};
    x.set_row(0, row);
    // The column starts at row 1: its three values go to rows 1 to 3 of column 1, and row 0 keeps
    // its 7.
    x.set_column(1, 1, column);
    EXPECT_EQ(x.narrow(), value == -0.25) << value;
    for (Index i = 0; i < 4; ++i) {
      std::array<double, 3> scratch{};
      const std::span<const double> read = x.row(i, scratch);
      const double expected = i == 0 ? 7 : column[i - 1];
      EXPECT_TRUE(read[1] == expected || (std::isnan(value) && std::isnan(read[1]))) << value << " " << i;
      EXPECT_EQ(read[0], i == 0 ? 6 : 0) << value << " " << i;
      EXPECT_EQ(read[2], i == 0 ? 8 : 0) << value << " " << i;
    }
  }
}

// Floats are kept as they are, the infinities too, in rows of floats and in rows of doubles.
TEST(NarrowRows, AColumnOfFloatsKeepsItsValues) {
  // 0.1F differs from the double 0.1, so the expected value below is the float converted to
  // double.
  const std::array<float, 3> column{0.1F, -std::numeric_limits<float>::infinity(), 3};
  for (const bool widened : {false, true}) {
    NarrowRows x(3, 2);
    if (widened) x.set(0, 0, 0.1);
    x.set_column(0, 1, column);
    EXPECT_EQ(x.narrow(), !widened);
    for (Index i = 0; i < 3; ++i) EXPECT_EQ(x(i, 1), static_cast<double>(column[i])) << widened << " " << i;
    EXPECT_EQ(x(0, 0), widened ? 0.1 : 0);
  }
}

// Rows appended one after another keep their values when a later one turns them all into doubles.
TEST(NarrowRows, AppendedRowsKeepTheirValuesWhenTheyTurnIntoDoubles) {
  NarrowRows x(0, 2);
  // The 0.1 in the second row forces the change, with one row stored before it and one added after
  // it.
  const std::array<std::array<double, 2>, 3> rows{{{1, -0.5}, {3, 0.1}, {7, 8}}};
  for (const auto& row : rows) x.add_row(row);
  EXPECT_EQ(x.rows(), 3);
  EXPECT_FALSE(x.narrow());
  for (Index i = 0; i < 3; ++i) {
    x.visit_row(i, [&](const auto* row) {
      EXPECT_EQ(row[0], rows[i][0]) << i;
      EXPECT_EQ(row[1], rows[i][1]) << i;
    });
  }
}

}  // namespace
}  // namespace zub
