/*
 * Checks how far the skip functions of a Scanner move through command text, and which numbers its
 * readers accept. A refused number gives an empty result, and rest() shows where reading stopped.
 */
#include "base/scanner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zub {
namespace {

TEST(Scanner, SkipsToTheEndOfArgumentsAndGroups) {
  struct Case {
    // A pointer to member lets one table drive all the skip functions.
    std::string_view (Scanner::*skip)();
    std::string_view text, passed;
  };
  // Brackets nest by kind: in "(a[b)c])d" the first ")" stands inside "[" and closes nothing. An
  // xa list ends before the next xb(, without the comma between them.
  const Case cases[] = {
      {&Scanner::skip_expr, "f(a,b),c", "f(a,b)"},
      {&Scanner::skip_expr, "g[1,2]>", "g[1,2]"},
      {&Scanner::skip_expr, "x)", "x"},
      {&Scanner::skip_blev, "(a(b)c)d", "(a(b)c)"},
      {&Scanner::skip_blev, "(a[b)c])d", "(a[b)c])d"},
      {&Scanner::skip_blev, "a(b)", ""},
      {&Scanner::skip_nc, "a{1,2}<3,4>),b", "a{1,2}<3,4>"},
      {&Scanner::skip_int, "-12x", "-12"},
      {&Scanner::skip_xa, "xa(0,1)=A,B,xb(0,1)=C)", "xa(0,1)=A,B"},
      {&Scanner::skip_xa, "xb(0,1)=1,A", "xb(0,1)=1"},
      {&Scanner::skip_xa, "xa(0,1)=1)=2", "xa(0,1)=1"},
      {&Scanner::skip_xa, "xd(0,1,2)=1),X", "xd(0,1,2)=1"},
      {&Scanner::skip_xa, "xc(0,1)=A)", "xc(0,1)=A"},
  };
  for (const auto& [skip, text, passed] : cases) EXPECT_EQ((Scanner(text).*skip)(), passed) << text;
}

TEST(Scanner, ReadsOnlyNumbersThatFit) {
  EXPECT_EQ(Scanner(" +12x").integer(), 12);
  EXPECT_EQ(Scanner("-.5e1,").real(), -5);
  // Underflow gives zero and is accepted, whereas the overflowing 1e999 below is refused.
  EXPECT_EQ(Scanner("1e-999").real(), 0);
  // 2147483648 is one more than the largest 32-bit integer.
  for (const char* text : {"2147483648", "+-1", "-", ".5", ""}) EXPECT_FALSE(Scanner(text).integer()) << text;
  for (const char* text : {"1e999", "inf", "nan", ".", "e5"}) EXPECT_FALSE(Scanner(text).real()) << text;
  Scanner overflowing("-1e999,2");
  // Overflow becomes an infinity here, and the whole number is still consumed.
  EXPECT_EQ(overflowing.unbounded_real(), -HUGE_VAL);
  EXPECT_EQ(overflowing.rest(), ",2");
}

TEST(Scanner, ReadsNumbersAsTheyAreWritten) {
  constexpr double inf = HUGE_VAL;
  const std::pair<std::string_view, double> cases[] = {
      {" inf", inf}, {"-inf,", -inf}, {"INF", inf}, {"-12.5e1 ", -125}, {"+Inf", inf},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(Scanner(text).written_real(), value) << text;
  Scanner undefined("-nan 1");
  const std::optional<double> nan = undefined.written_real();
  ASSERT_TRUE(nan && std::isnan(*nan) && std::signbit(*nan));
  EXPECT_EQ(undefined.rest(), " 1");
  for (const char* text : {"1e999", "+-inf", "na", "in", "-", "x"}) {
    EXPECT_FALSE(Scanner(text).written_real()) << text;
  }
}

}  // namespace
}  // namespace zub
