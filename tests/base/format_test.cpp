/*
 * Compares the program's own formatting with `printf` and with the standard library's conversions
 * of floats. The first tests take the conversions of `formatted` one by one; the later ones take
 * number formats from `makefmt`, including those for records, whose text must read back as the
 * stored value. The last test checks that property on a large number of generated floats, along
 * with the number of digits spent on it.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/number_format.h"

namespace zub {
namespace {

void expect_like_printf(double x) {
  // 1e300 has 301 digits before the point in each of the five `f` conversions, more than 1500
  // bytes in all. In a smaller buffer `snprintf` would cut the expected text and the comparison
  // would fail.
  char expected[2000];
  std::snprintf(expected, sizeof expected, "%g|%10.4f|%.0f|%-9.2f|%08.3f|%19.11e|%+.3g|%.12g|%.17g|%.16f", x,
                x, x, x, x, x, x, x, x, x);
  ASSERT_EQ(
      formatted("%g|%10.4f|%.0f|%-9.2f|%08.3f|%19.11e|%+.3g|%.12g|%.17g|%.16f", x, x, x, x, x, x, x, x, x, x),
      expected);
}

TEST(Format, RealsHaveTheBytesOfPrintf) {
  const double infinity = std::numeric_limits<double>::infinity();
  // 0.5, 1.5 and 2.5 are exact ties, which go to the even digit: `%.0f` gives 0, 2 and 2. With
  // `%g`, 999999.5 rounds up to 1e+06, while 999999.4 stays 999999.
  for (const double x :
       {0.0,      -0.0,     0.5, 1.5,        2.5,  0.125, 1e-4,   9.9999995e-5, 0.001,     0.1,
        999999.5, 999999.4, 1e6, 0.99999951, 1e15, 1e300, 5e-324, infinity,     -infinity, std::nan("")}) {
    expect_like_printf(x);
  }
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 random(1);
  for (int i = 0; i < 20000; ++i) {
    // Decimals of few digits, such as 12345 / 1000 = 12.345, lie next to a tie for `%.2f`, where
    // careless rounding shows.
    const double near_a_tie = static_cast<double>(random() % 20000000) / std::pow(10.0, random() % 12);
    expect_like_printf(near_a_tie);
    expect_like_printf(-static_cast<float>(near_a_tie));
  }
}

TEST(Format, IntegersAndTexts) {
  // INT64_MIN has no positive counterpart in its type, so its digits cannot be had by simply
  // negating it.
  EXPECT_EQ(formatted("%d|%4d|%-4d|%04d|%02x|%c|%%", INT64_MIN, 12, 12, -12, 10, 'x'),
            "-9223372036854775808|  12|12  |-012|0a|x|%");
  // The `*` takes its width, 4, from the arguments, and a text that itself reads `%d` must come
  // out unchanged.
  EXPECT_EQ(formatted("%5s|%-*s|%.2s|%lg", "ab", 4, std::string("%d"), std::string_view("abc"), 3),
            "   ab|%d  |ab|3");
}

TEST(NumberFormat, NormalisesWidthAndKeepsItsNotation) {
  EXPECT_EQ(makefmt(0, 0)(0.25), "0.25 ");
  // With 8 as the third argument, zero decimals are meant literally and 0.25 becomes 0; without it
  // the general notation keeps 0.25.
  EXPECT_EQ(makefmt(0, 0, 8)(0.25), "       0 ");
  EXPECT_EQ(makefmt(3, 12)(0.25), "0.250 ");
  EXPECT_EQ(makefmt(6, 2, 0, '%', NumberStyle::zero_padded)(1), "001.00%");
  EXPECT_EQ(makefmt(5, 2, 0, no_separator, NumberStyle::parenthesised)(1), "( 1.00)");
  // The negative width asks for scientific notation, and 5 is widened to 12, the length of a text
  // such as -1.0000e-300.
  EXPECT_EQ(makefmt(-5, 4).signed_width(), -12);
  // The number takes 10 characters, so a width of 13 puts three blanks before it; the separator
  // comes on top.
  EXPECT_EQ(makefmt(-5, 4).at_least(13).with_separator(',')(1e-9), "   1.0000e-09,");
  EXPECT_EQ(makenfmt(0)(42), "42 ");
}

TEST(NumberFormat, InRecordsWritesTheFewestDigitsThatReadBack) {
  // The six digits of %g where they read back, as before; else the digits of Python's repr and, for floats,
  // of numpy's repr of float32 values, in the notation that %g chooses for so many digits.
  using enum Significance;
  const NumberFormat general = makefmt(0, 0);
  // 6000001 has seven digits, so six of them lose the last one. 3.4028234663852886e38 is the
  // largest float; 1e39 lies beyond it and cannot be treated as a float even under `float_exact`.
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
      {double_exact, 1e-4, "0.0001 "},
      {double_exact, 100000, "100000 "},
      {float_exact, 1e6, "1e+06 "},
      {double_exact, 12345678901, "12345678901 "},
      {double_exact, 1.5e-300, "1.5e-300 "},
      {double_exact, 1.0 / 3e10, "3.3333333333333335e-11 "},
      {double_exact, 1e22, "1e+22 "},
      {double_exact, 100, "100 "},
      {double_exact, -0.0, "-0 "},
      {double_exact, -INFINITY, "-inf "},
      {float_exact, NAN, "nan "},
  };
  for (const auto& [significance, value, text] : cases) {
    // Changing the separator and changing it back must not lose the significance set before.
    EXPECT_EQ(general.with_significance(significance).with_separator(',').with_separator(' ')(value), text)
        << value;
  }
  // Formats with decimals of their own keep them: 1/3 is still written as 0.33, whatever the
  // significance.
  EXPECT_EQ(makefmt(8, 2).with_significance(double_exact)(1.0 / 3), "    0.33 ");
  EXPECT_EQ(makefmt(-5, 2).with_significance(float_exact)(0.1F), "  1.00e-01 ");
}

TEST(NumberFormat, FloatsInRecordsReadBackWithSixDigitsOrTheFewestThatDo) {
  // The quick paths for floats of few digits against the standard library's reading and shortest text.
  std::vector<float> values = {0,       -0.0F,          1e-4F,          9.99999e-5F, 0.1F, 0.125F,
                               100,     1e5F,           1.5e5F,         999999,      1e6F, 0x1p23F,
                               0x1p20F, 0x1.000002p10F, 0x1.fffffep-1F, 1.0F / 3};
  std::mt19937 random(5);
  std::uniform_int_distribution<std::uint32_t> bits;
  std::normal_distribution<double> normal;
  for (int i = 0; i < 200000; ++i) {
    // Random bits reach all exponents and both signs, but also infinities and NaNs, which the loop
    // below passes over.
    values.push_back(std::bit_cast<float>(bits(random)));
    // Whole numbers divided by 10 to 10^8 give floats close to decimals of few digits.
    values.push_back(static_cast<float>(std::round(normal(random) * 1e4) / std::pow(10.0, 1 + i % 8)));
    // The direct neighbour of such a float usually needs more digits, although it differs in the
    // last bit alone.
    values.push_back(std::nextafter(values.back(), i % 2 ? 0.0F : 1e7F));
  }
  const NumberFormat general =
      makefmt(0, 0).with_significance(Significance::float_exact).with_separator(no_separator);
  // Counts the digits from the first to the last that is not zero, leaving out the point and the
  // exponent: 1500000, 1.5e+06 and 0.0015 all give 2, and zero gives 0.
  const auto significant = [](std::string_view text) {
    text = text.substr(0, text.find('e'));
    const auto first = text.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_of("123456789") + 1 - first);
    return static_cast<int>(text.size() - std::ranges::count(text, '.'));
  };
  for (const float value : values) {
    if (!std::isfinite(value)) continue;
    const std::string text = general(value);
    // Compares bits because 0 and -0 are equal as values, which would hide a lost sign.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)),
              std::bit_cast<std::uint32_t>(value))
        << std::hexfloat << value;
    std::array<char, 64> six;
    std::snprintf(six.data(), six.size(), "%g", value);
    // If six digits read back, the text must be exactly that of `%g`, even where fewer digits
    // would also do.
    if (std::strtof(six.data(), nullptr) == value) {
      ASSERT_EQ(text, six.data()) << std::hexfloat << value;
    } else {
      // `to_chars` writes no terminating zero, so one is put at the end it returns. Its notation
      // may differ from that of `text`, so the numbers of digits are compared, not the texts.
      std::array<char, 64> shortest;
      *std::to_chars(shortest.begin(), shortest.end(), value, std::chars_format::scientific).ptr = 0;
      ASSERT_EQ(significant(text), significant(shortest.data())) << std::hexfloat << value;
    }
  }
}

}  // namespace
}  // namespace zub
