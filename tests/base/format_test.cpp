#include "base/format.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "base/number_format.h"

namespace zub {
namespace {

void expect_like_printf(double x) {
  char expected[2000];
  std::snprintf(expected, sizeof expected, "%g|%10.4f|%.0f|%-9.2f|%08.3f|%19.11e|%+.3g|%.12g|%.17g|%.16f", x,
                x, x, x, x, x, x, x, x, x);
  ASSERT_EQ(
      formatted("%g|%10.4f|%.0f|%-9.2f|%08.3f|%19.11e|%+.3g|%.12g|%.17g|%.16f", x, x, x, x, x, x, x, x, x, x),
      expected);
}

TEST(Format, RealsHaveTheBytesOfPrintf) {
  const double infinity = std::numeric_limits<double>::infinity();
  for (const double x :
       {0.0,      -0.0,     0.5, 1.5,        2.5,  0.125, 1e-4,   9.9999995e-5, 0.001,     0.1,
        999999.5, 999999.4, 1e6, 0.99999951, 1e15, 1e300, 5e-324, infinity,     -infinity, std::nan("")}) {
    expect_like_printf(x);
  }
  std::mt19937_64 random(1);
  for (int i = 0; i < 20000; ++i) {
    const double near_a_tie = static_cast<double>(random() % 20000000) / std::pow(10.0, random() % 12);
    expect_like_printf(near_a_tie);
    expect_like_printf(-static_cast<float>(near_a_tie));
  }
}

TEST(Format, IntegersAndTexts) {
  EXPECT_EQ(formatted("%d|%4d|%-4d|%04d|%02x|%c|%%", INT64_MIN, 12, 12, -12, 10, 'x'),
            "-9223372036854775808|  12|12  |-012|0a|x|%");
  EXPECT_EQ(formatted("%5s|%-*s|%.2s|%lg", "ab", 4, std::string("%d"), std::string_view("abc"), 3),
            "   ab|%d  |ab|3");
}

TEST(NumberFormat, NormalisesWidthAndKeepsItsNotation) {
  EXPECT_EQ(makefmt(0, 0)(0.25), "0.25 ");
  EXPECT_EQ(makefmt(0, 0, 8)(0.25), "       0 ");
  EXPECT_EQ(makefmt(3, 12)(0.25), "0.250 ");
  EXPECT_EQ(makefmt(6, 2, 0, '%', NumberStyle::zero_padded)(1), "001.00%");
  EXPECT_EQ(makefmt(5, 2, 0, no_separator, NumberStyle::parenthesised)(1), "( 1.00)");
  EXPECT_EQ(makefmt(-5, 4).signed_width(), -12);
  EXPECT_EQ(makefmt(-5, 4).at_least(13).with_separator(',')(1e-9), "   1.0000e-09,");
  EXPECT_EQ(makenfmt(0)(42), "42 ");
}

TEST(NumberFormat, InRecordsWritesTheFewestDigitsThatReadBack) {
  // The digits are those of Python's repr and, for floats, of numpy's repr of float32 values; the shorter of
  // fixed and exponent notation is taken, the fixed one when both are as long.
  using enum Significance;
  const NumberFormat general = makefmt(0, 0);
  const struct {
    Significance significance;
    double value;
    std::string text;
  } cases[] = {
      {six, 6000001, "6e+06 "},
      {double_exact, 6000001, "6000001 "},
      {double_exact, 1.0 / 3, "0.3333333333333333 "},
      {float_exact, 1.0 / 3, "0.3333333333333333 "},  // not a float: all that a double needs
      {float_exact, static_cast<float>(1.0 / 3), "0.33333334 "},
      {float_exact, 0.1F, "0.1 "},
      {double_exact, 0.1F, "0.10000000149011612 "},
      {float_exact, 3.4028234663852886e38, "3.4028235e+38 "},
      {float_exact, 1e39, "1e+39 "},
      {double_exact, 1e-4, "1e-04 "},
      {double_exact, 1e22, "1e+22 "},
      {double_exact, 100, "100 "},
      {double_exact, -0.0, "-0 "},
      {double_exact, -INFINITY, "-inf "},
      {float_exact, NAN, "nan "},
  };
  for (const auto& [significance, value, text] : cases) {
    EXPECT_EQ(general.with_significance(significance).with_separator(',').with_separator(' ')(value), text)
        << value;
  }
  EXPECT_EQ(makefmt(8, 2).with_significance(double_exact)(1.0 / 3), "    0.33 ");
  EXPECT_EQ(makefmt(-5, 2).with_significance(float_exact)(0.1F), "  1.00e-01 ");
}

TEST(Format, ShortestTextOfAFloatIsThatOfToChars) {
  // The quick path for floats of few digits against the standard library's shortest text.
  std::vector<float> values = {0,       -0.0F,          1e-4F,          9.99999e-5F, 0.1F, 0.125F,
                               100,     1e5F,           1.5e5F,         999999,      1e6F, 0x1p23F,
                               0x1p20F, 0x1.000002p10F, 0x1.fffffep-1F, 1.0F / 3};
  std::mt19937 random(5);
  std::uniform_int_distribution<std::uint32_t> bits;
  std::normal_distribution<double> normal;
  for (int i = 0; i < 200000; ++i) {
    values.push_back(std::bit_cast<float>(bits(random)));
    values.push_back(static_cast<float>(std::round(normal(random) * 1e4) / std::pow(10.0, 1 + i % 8)));
    values.push_back(std::nextafter(values.back(), i % 2 ? 0.0F : 1e7F));
  }
  for (const float value : values) {
    if (!std::isfinite(value)) continue;
    std::array<char, 64> digits;
    const std::string expected(digits.data(), std::to_chars(digits.begin(), digits.end(), value).ptr);
    std::string text;
    append_shortest(text, value, true);
    ASSERT_EQ(text, expected) << std::hexfloat << value;
  }
}

}  // namespace
}  // namespace zub
