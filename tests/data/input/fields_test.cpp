#include "data/input/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "data/input/short_number.h"

namespace zub {
namespace {

TEST(Dscan, TellsNumbersFromTheKindsOfMissingValues) {
  using enum FieldKind;
  const MissingValueCodes codes{.MBlnkVal = -1, .MStarVal = -2, .MPntVal = -3, .MGenVal = -4};
  constexpr double inf = HUGE_VAL;
  const struct {
    const char* text;
    FieldKind kind;
    double value;
  } cases[] = {
      {"-12", number, -12},    {"+12.", number, 12},   {"-.5", number, -0.5},
      {"0.07", number, 0.07},  {"1E3", number, 1000},  {"12345678901", number, 12345678901},
      {" 12 4", number, 12},   {"", blank, -1},        {"-", blank, -1},
      {"3*", star, -2},        {".", point, -3},       {"12a", general, -4},
      {"3east", general, -4},  {"1e999", general, -4}, {"12.03.1999", general, -4},
      {"nano", general, -4},   {"+-1", general, -4},   {"1e", general, -4},
      {" -inf", number, -inf}, {"INF ", number, inf},  {"infx", general, -4},
  };
  for (const auto& [text, kind, value] : cases) {
    const FieldValue field = dscan(text, {}, codes);
    EXPECT_EQ(field.kind, kind) << text;
    EXPECT_EQ(field.value, value) << text;
  }
  EXPECT_FALSE(std::signbit(dscan("-0.0").value));
  EXPECT_TRUE(std::isnan(dscan("nan").value));
  EXPECT_EQ(dscan(" 1.5 |2", Separators('|')).value, 1.5);
  EXPECT_EQ(dscan("1 5|2", Separators('|')).kind, general);
}

TEST(ShortNumber, AgreesWithStrtodOnAllTextsOfASmallAlphabet) {
  const std::string alphabet = "07.- ";
  for (int code = 0; code < 1953125; code += 3) {  // 5^9
    std::string text;
    for (int rest = code; text.size() < 9; rest /= 5) text += alphabet[rest % 5];
    if (text[0] == ' ') continue;
    text += "   ";
    const std::size_t length = text.find(' ');
    ASSERT_EQ(short_number_length(text.c_str()), length) << text;

    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    const bool is_short = end == text.c_str() + length && length - (text[0] == '-') <= 8;
    ASSERT_EQ(short_number(text.c_str(), length), is_short ? std::optional(value) : std::nullopt) << text;
  }
}

}  // namespace
}  // namespace zub
