/*
 * Checks how a Column keeps numbers under each storage code and how lists of variable names are
 * read from command text. The first test puts values at the edges of each code into a column,
 * singly and in a run, and compares what is kept and how many did not fit. The second fills the
 * program-wide table of variables, makes a hole in it, and reads lists and ranges across it; the
 * table must be allocated first and cleared at the end.
 */
#include "store/variables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "store/cases.h"
#include "store/namelists.h"
#include "store/variable_list.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

TEST(Column, StorageCodesTruncateAndWrap) {
  using enum StorageCode;
  constexpr double inf = INFINITY;
  constexpr double largest_float = 0x1.fffffep127;
  struct Case {
    StorageCode code;
    double given, kept;
    Index unfit;  // whether the code cannot hold the value
  };
  // The kept values follow from truncation toward zero and two's complement (200 - 256 = -56,
  // 40000 - 65536 = -25536) and from IEEE 754 rounding to the nearest float.
  const Case cases[] = {{bit, 0.9, 0, 0},
                        {bit, 1.5, 1, 0},
                        {bit, -0.5, 0, 0},
                        {bit, -1, 1, 1},
                        {bit, 2, 1, 1},
                        {bit, NAN, 1, 1},
                        {int8, 200, -56, 1},
                        {int8, 127.9, 127, 0},
                        {int8, -128.9, -128, 0},
                        {int8, 128, -128, 1},
                        {int8, -inf, 0, 1},
                        {int16, 40000, -25536, 1},
                        {int16, 1e10, 0, 1},
                        {int16, NAN, 0, 1},
                        {int32, -3.99, -3, 0},
                        {int32, 3e9, -0x1p31, 1},
                        {int32, NAN, -0x1p31, 1},
                        {int32, inf, -0x1p31, 1},
                        {float32, 0.1, 0.1F, 0},
                        {float32, 1e39, inf, 1},
                        {float32, -1e39, -inf, 1},
                        {float32, 0x1.ffffffp127, inf, 1},
                        {float32, 0x1.fffffefffffffp127, largest_float, 0},
                        {float32, -inf, -inf, 0},
                        {float64, 0.1, 0.1, 0},
                        {float64, 1e300, 1e300, 0},
                        {string_storage(3), 5, 0, 0}};
  // Halfway cases decide the float rows: 0x1.ffffffp127 lies midway between the largest float and
  // 2^128 and rounds up to infinity, while the double just below it rounds down and still fits.
  for (const auto& [code, given, kept, unfit] : cases) {
    Column column(code, 10);
    // The last of the ten cells is used and its neighbour checked, so a write of the wrong width
    // or place is noticed.
    column.put(9, given);
    EXPECT_EQ(column.get(9), kept) << static_cast<int>(code) << " " << given;
    EXPECT_EQ(column.get(8), 0);
    EXPECT_EQ(column.take_unfit(), unfit) << static_cast<int>(code) << " " << given;
    // Taking the count also resets it, so a second call gives 0.
    EXPECT_EQ(column.take_unfit(), 0);
    EXPECT_EQ(as_stored(code, given), kept);

    // The run fills cells 1 to 3 and holds the value twice, so twice as many must be counted as
    // unfit.
    const double run[] = {given, 0, given};  // the whole-column path counts alike
    column.write(1, run);
    EXPECT_EQ(column.get(3), kept);
    EXPECT_EQ(column.take_unfit(), 2 * unfit);
  }
  // NaN differs from itself and so can't stand in the table above. A float can hold it, so it is
  // not counted.
  Column floats(float32, 1);
  floats.put(0, NAN);
  EXPECT_TRUE(std::isnan(floats.get(0)));
  EXPECT_EQ(floats.take_unfit(), 0);
}

TEST(VariableList, RangesFollowTheOrderOfDefinition) {
  alloc_vmax(10);
  const auto define = [](const char* name) {
    return add_variable({.VName = name, .VTyp = VariableType::ordinary});
  };
  for (const char* name : {"V1", "V2", "V3", "V4", "V5"}) define(name);
  // Index 2 is V3. Its place is free again and V6 takes it, so V6 comes last by definition though
  // it lies between V2 and V4.
  clear_var(2);
  EXPECT_EQ(define("V6"), 2);
  // The name list stands for indices 3 and 0, V4 and V1 in that order. The range V1,,NL runs to
  // its first name, V4, and V1 follows.
  add_namelist({"NL", {3, 0}});

  // The expected text is the plain names, the names in brackets and what the scanner has left,
  // parted by bars. Ranges may run backwards, as V4,,V2 does; a range without an end, nested
  // brackets and the deleted V3 are faulty.
  const std::pair<const char*, const char*> cases[] = {
      {"V2,,V6", "V2,V4,V5,V6||"}, {"V4,,V2)=X", "V4,V2||)=X"}, {"V1,,NL,n=3", "V1,V2,V4,V1||,n=3"},
      {"(V1,V2),V4", "V4|V1,V2|"}, {"V1,,V2,,V4", "faulty"},    {"V1,,", "faulty"},
      {"(V1,(V2))", "faulty"},     {"V1,V3", "faulty"}};
  for (const auto& [text, expected] : cases) {
    Scanner scan(text);
    const auto list = get_nvi(scan);
    EXPECT_EQ(list ? joined_names(list->plain) + "|" + joined_names(list->bracketed) + "|" +
                         std::string(scan.rest())
                   : "faulty",
              expected);
  }
  // The table outlives the test, so it is emptied for whatever runs next in this process.
  clear_dm();
}

}  // namespace
}  // namespace zub
