#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zub::test {

using Numbers = std::vector<double>;
using Rows = std::vector<Numbers>;

/// Whether both lists are equally long and agree to `tolerance`, which is relative for magnitudes above 1.
testing::AssertionResult near(std::span<const double> actual, const Numbers& expected,
                              double tolerance = 1e-9);
testing::AssertionResult near(const Rows& actual, const Rows& expected, double tolerance = 1e-9);

/// What the program printed or wrote. A failed check shows the text.
class Text {
 public:
  explicit Text(std::string text = {}) : text_(std::move(text)) {}

  const std::string& str() const { return text_; }
  std::vector<std::string> lines() const;

  testing::AssertionResult contains(std::string_view part) const;
  testing::AssertionResult lacks(std::string_view part) const;

  /// Whether there are lines, in this order, that hold the words and numbers of `patterns`; others may stand
  /// between them, and punctuation is ignored. A number with decimals must be met to one unit of its last
  /// digit or to the `relative` tolerance, a whole number exactly: `shows({"Mean 3.14", "Cases 20"})`.
  testing::AssertionResult shows(const std::vector<std::string>& patterns, double relative = 0) const;

  /// The text behind the first `label`. The test fails when there is none.
  Text after(std::string_view label) const;

  /// The numbers between the first `label` and the end of its line, or the first of them.
  Numbers numbers_after(std::string_view label) const;
  double number_after(std::string_view label) const;

  /// The lines that consist of numbers only.
  Rows rows() const;

  /// Entry `index`, from 0, of each of these lines.
  Numbers column(std::size_t index) const;

 private:
  std::string text_;
};

}  // namespace zub::test
