/*
 * Turns printed program output into words and numbers and compares them with expectations,
 * reporting through GoogleTest results. Patterns and output go through the same splitting into
 * words, so layout and punctuation drop out before the comparison. Words are compared first as
 * text, then as numbers with a tolerance taken from how the expected number is written. The
 * extraction methods build on one another, and a missing label is recorded as a test failure while
 * the calling code carries on with empty text.
 */
#include "support/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace zub::test {
namespace {

using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// A comma always splits, so "1,234" becomes the two words "1" and "234". Minus signs and inner
// dots survive.
std::vector<std::string> words_of(std::string line) {
  constexpr std::string_view punctuation = ",:;=()[]|";
  std::replace_if(
      line.begin(), line.end(), [&](char c) { return punctuation.find(c) != std::string_view::npos; }, ' ');
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    while (word.ends_with('.')) word.pop_back();
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

// The whole word must parse, so "12ms" is no number. The word must not be empty, since that would
// read as 0; words_of never yields an empty one.
std::optional<double> number_in(const std::string& word) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  return *end == '\0' ? std::optional(value) : std::nullopt;
}

Numbers numbers_in(const std::vector<std::string>& words) {
  Numbers numbers;
  for (const std::string& word : words) {
    if (const auto number = number_in(word)) numbers.push_back(*number);
  }
  return numbers;
}

/// What the last digit of a written number is worth; 0 for a whole number.
double last_digit_of(const std::string& number) {
  const std::size_t exponent = std::min(number.find_first_of("eE"), number.size());
  const std::size_t point = number.find('.');
  if (point == std::string::npos) return 0;
  const int scale = exponent < number.size() ? std::stoi(number.substr(exponent + 1)) : 0;
  // "3.14" has two decimals and gives 0.01; "2.50e-3" gives 10^(-3-2), or 0.00001.
  return std::pow(10.0, scale - static_cast<int>(exponent - point - 1));
}

bool word_meets(const std::string& word, const std::string& wanted, double relative) {
  if (word == wanted) return true;
  const auto actual = number_in(word), expected = number_in(wanted);
  if (!actual || !expected) return false;
  const double digit = last_digit_of(wanted);
  // The factor 1.01 absorbs binary rounding, so 3.15 still meets "3.14". A whole number ignores
  // `relative`, yet "20.0" meets "20" because the values are equal.
  const double tolerance = digit > 0 ? std::max(1.01 * digit, relative * std::abs(*expected)) : 0;
  return std::abs(*actual - *expected) <= tolerance;
}

// Wanted words must appear in order, but other words may stand between them. An empty list is met
// by any line.
bool line_meets(const std::string& line, const std::vector<std::string>& wanted, double relative) {
  auto next = wanted.begin();
  for (const std::string& word : words_of(line)) {
    if (next != wanted.end() && word_meets(word, *next, relative)) ++next;
  }
  return next == wanted.end();
}

}  // namespace

AssertionResult near(std::span<const double> actual, const Numbers& expected, double tolerance) {
  if (actual.size() != expected.size()) {
    return AssertionFailure() << actual.size() << " values instead of " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const double allowed = tolerance * std::max(1.0, std::abs(expected[i]));
    // Equality comes first because subtracting equal infinities gives NaN. The negated comparison
    // makes a NaN on either side fail.
    if (actual[i] != expected[i] && !(std::abs(actual[i] - expected[i]) <= allowed)) {
      return AssertionFailure() << "value " << i << " is " << actual[i] << " instead of " << expected[i];
    }
  }
  return AssertionSuccess();
}

AssertionResult near(const Rows& actual, const Rows& expected, double tolerance) {
  if (actual.size() != expected.size()) {
    return AssertionFailure() << actual.size() << " rows instead of " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (auto result = near(actual[i], expected[i], tolerance); !result) return result << " in row " << i;
  }
  return AssertionSuccess();
}

std::vector<std::string> Text::lines() const {
  std::vector<std::string> lines;
  std::istringstream in(text_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

AssertionResult Text::contains(std::string_view part) const {
  if (text_.find(part) != std::string::npos) return AssertionSuccess();
  return AssertionFailure() << "\"" << part << "\" is missing from:\n" << text_;
}

AssertionResult Text::lacks(std::string_view part) const {
  if (text_.find(part) == std::string::npos) return AssertionSuccess();
  return AssertionFailure() << "\"" << part << "\" should not be in:\n" << text_;
}

AssertionResult Text::shows(const std::vector<std::string>& patterns, double relative) const {
  const std::vector<std::string> all = lines();
  auto line = all.begin();
  for (const std::string& pattern : patterns) {
    const std::vector<std::string> wanted = words_of(pattern);
    // The search resumes behind the previous match, so two identical patterns need two separate
    // lines.
    line =
        std::find_if(line, all.end(), [&](const auto& text) { return line_meets(text, wanted, relative); });
    if (line == all.end())
      return AssertionFailure() << "no further line holds \"" << pattern << "\" in:\n" << text_;
    ++line;
  }
  return AssertionSuccess();
}

Text Text::after(std::string_view label) const {
  // EXPECT_TRUE does not end the function, so the missing label is handled again below.
  EXPECT_TRUE(contains(label));
  const std::size_t at = text_.find(label);
  return Text(at == std::string::npos ? "" : text_.substr(at + label.size()));
}

Numbers Text::numbers_after(std::string_view label) const {
  const std::string rest = after(label).str();
  // Words that are not numbers are skipped: "1 to 5 ms" gives 1 and 5.
  return numbers_in(words_of(rest.substr(0, rest.find('\n'))));
}

double Text::number_after(std::string_view label) const {
  const Numbers numbers = numbers_after(label);
  EXPECT_FALSE(numbers.empty()) << "no number follows \"" << label << "\"";
  // NaN keeps a missing value from passing a later `near` check.
  return numbers.empty() ? std::nan("") : numbers.front();
}

Rows Text::rows() const {
  Rows rows;
  for (const std::string& line : lines()) {
    const std::vector<std::string> words = words_of(line);
    // Blank lines give an empty row and are left out, as are headings with any non-numeric word.
    // Rows may differ in length.
    if (Numbers row = numbers_in(words); !row.empty() && row.size() == words.size()) rows.push_back(row);
  }
  return rows;
}

Numbers Text::column(std::size_t index) const {
  Numbers column;
  // `at` throws std::out_of_range when a row is too short for `index`.
  for (const Numbers& row : rows()) column.push_back(row.at(index));
  return column;
}

}  // namespace zub::test
