/*
 * Checks that equal rows are merged into sorted categories with their counts and weight sums, and
 * that values are neither narrowed nor confused.
 */
#include "numeric/pattern_counter.h"

#include <gtest/gtest.h>

namespace zub::test {
namespace {

using Patterns = Grid<CategoryValue>;

TEST(PatternCounter, SortsCountsAndWeighs) {
  const Patterns patterns = Patterns::of({{2, 0}, {1, 5}, {-1, 7}, {1, 5}});
  const CategoryTable table = cfreq(patterns, 3, Array<double>{1, 2, 4, 8}).value();
  EXPECT_EQ(table.cats, Patterns::of({{-1, 7}, {1, 5}, {2, 0}}));
  EXPECT_EQ(table.counts, (Array<Index>{1, 2, 1}));
  // Rows 1 and 3 are both {1, 5}, so their weights 2 and 8 add up to 10.
  EXPECT_EQ(table.wsums, (Array<double>{4, 10, 1}));
  EXPECT_EQ(table.category_of, (Array<int>{2, 1, 0, 1}));
  // Three distinct patterns exceed the limit of 2.
  EXPECT_FALSE(cfreq(patterns, 2));
  EXPECT_EQ(cfreq(Patterns(0, 2), 1)->size(), 0);
}

TEST(PatternCounter, TruncatesToWideIntegers) {
  const Array<double> column{2.7, 5e9, -2.7, 2.2, 6e9};
  // Truncation is towards zero: -2.7 gives -2, and 2.7 and 2.2 share a category.
  EXPECT_EQ(count_values(column).cats, Patterns::of({{-2}, {2}, {5'000'000'000}, {6'000'000'000}}));
}

TEST(PatternCounter, KeepsManyPatternsApart) {
  Array<double> columns[2];
  for (int i = 0; i < 3 * 101 * 97; ++i) {
    columns[0].push_back(i % 101);
    columns[1].push_back(i % 97);
  }
  // As 101 and 97 are coprime, each pair recurs once every 9797 rows, thus three times.
  EXPECT_EQ(cfreq1(columns)->counts, Array<Index>(101 * 97, 3));
}

}  // namespace
}  // namespace zub::test
