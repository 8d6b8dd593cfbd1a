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
  struct Case {
    StorageCode code;
    double given, kept;
  };
  const Case cases[] = {{bit, 0.9, 0},        {bit, -1, 1},        {int8, 200, -56},
                        {int16, 1e10, 0},     {int32, -3.99, -3},  {int32, NAN, -0x1p31},
                        {float32, 0.1, 0.1F}, {float64, 0.1, 0.1}, {string_storage(3), 5, 0}};
  for (const auto& [code, given, kept] : cases) {
    Column column(code, 10);
    column.put(9, given);
    EXPECT_EQ(column.get(9), kept) << static_cast<int>(code);
    EXPECT_EQ(column.get(8), 0);
    EXPECT_EQ(as_stored(code, given), kept);
  }
}

TEST(VariableList, RangesFollowTheOrderOfDefinition) {
  alloc_vmax(10);
  const auto define = [](const char* name) {
    return add_variable({.VName = name, .VTyp = VariableType::ordinary});
  };
  for (const char* name : {"V1", "V2", "V3", "V4", "V5"}) define(name);
  clear_var(2);
  EXPECT_EQ(define("V6"), 2);
  add_namelist({"NL", {3, 0}});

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
  clear_dm();
}

}  // namespace
}  // namespace zub
