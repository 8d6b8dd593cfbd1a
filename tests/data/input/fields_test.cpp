/*
 * Checks how the text of a field becomes a number or one of several kinds of missing value. dscan
 * is tested on chosen texts, with separators and codes passed in. The two readers of short
 * numbers, one given the length and one finding the end itself, are compared with strtod on
 * generated texts and then tried on chosen endings. An empty result from them means that the text
 * is not a short number.
 */
#include "data/input/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "data/input/short_number.h"

namespace zub {
namespace {

TEST(Dscan, TellsNumbersFromTheKindsOfMissingValues) {
  using enum FieldKind;
  // Four different codes, so that the value alone tells which kind was found. An overflow such as
  // 1e999 is general, whereas a written inf is a number.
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
  // -0.0 equals 0.0 and a NaN equals nothing, so neither can be tested by comparing values.
  EXPECT_FALSE(std::signbit(dscan("-0.0").value));
  EXPECT_TRUE(std::isnan(dscan("nan").value));
  EXPECT_EQ(dscan(" 1.5 |2", Separators('|')).value, 1.5);
  // With | as separator a blank no longer ends a field, so "1 5" is one unreadable field; without
  // separators " 12 4" gave 12.
  EXPECT_EQ(dscan("1 5|2", Separators('|')).kind, general);
}

/// The value that strtod reads from all of `text`, if it is a short number.
std::optional<double> short_by_strtod(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Short means at most 8 characters besides a minus sign, all used by strtod: -1234.567 is short,
  // -1234.5678 is not.
  const bool is_short =
      !text.empty() && end == text.c_str() + text.size() && text.size() - (text[0] == '-') <= 8;
  return is_short ? std::optional(value) : std::nullopt;
}

TEST(ShortNumber, AgreesWithStrtodOnAllTextsOfASmallAlphabet) {
  const std::string alphabet = "07.- ";
  // The code is read as nine digits in base 5, lowest first: 6 gives 770000000. The step of 3
  // saves time and, sharing no factor with 5, still brings every character to every place.
  for (int code = 0; code < 1953125; code += 3) {  // 5^9
    std::string text;
    for (int rest = code; text.size() < 9; rest /= 5) text += alphabet[rest % 5];
    if (text[0] == ' ') continue;
    // The blanks make sure that both searches below find an end, even when the nine characters
    // contain no blank.
    text += "   ";
    const std::size_t length = text.find(' ');
    ASSERT_EQ(short_number(text.c_str(), length), short_by_strtod(text.substr(0, length))) << text;

    // A minus sign belongs to the number in first place only: for "-7.0-7" the leading part is
    // "-7.0", 4 characters long.
    const std::size_t leading = text.find_first_not_of("0123456789.", text[0] == '-' ? 1 : 0);
    const std::optional<double> value = short_by_strtod(text.substr(0, leading));
    const std::optional<LeadingNumber> number = leading_short_number(text.c_str());
    ASSERT_EQ(number.has_value(), value.has_value()) << text;
    if (!number) continue;
    ASSERT_EQ(number->value, *value) << text;
    ASSERT_EQ(number->length, leading) << text;
  }
}

TEST(ShortNumber, EndsALeadingNumberAtAnyCharacterButDigitsAndPoints) {
  const struct {
    std::string text;
    double value;
    unsigned length;
  } cases[] = {
      {"7\t1", 7, 1},
      {"-0.5\r\n", -0.5, 4},
      {"12345678\n", 12345678, 8},
      {"-1234567 ", -1234567, 8},
      {"-1234.678\t", -1234.678, 9},
      {"-1234.567,", -1234.567, 9},
      {"3e5 ", 3, 1},
      {"9\xC3\xA9", 9, 1},
      {"42+1", 42, 2},
      {"-.25;", -0.25, 4},
      {"8/9", 8, 1},
  };
  for (const auto& [text, value, length] : cases) {
    const std::string padded = text + std::string(short_number_reach, ' ');
    const std::optional<LeadingNumber> number = leading_short_number(padded.c_str());
    ASSERT_TRUE(number) << text;
    EXPECT_EQ(number->value, value) << text;
    EXPECT_EQ(number->length, length) << text;
  }
  // Nine characters after an optional minus are too many, where the eight of 12345678 were
  // accepted. A plus sign, a second point or a lone sign or point is refused rather than read in
  // part.
  for (const std::string text :
       {"123456789 ", "-1234.5678 ", "-123456789 ", "+1 ", "- ", ". ", "1..2 ", ",5 ", "\n"}) {
    EXPECT_FALSE(leading_short_number((text + std::string(short_number_reach, ' ')).c_str())) << text;
  }
}

}  // namespace
}  // namespace zub
