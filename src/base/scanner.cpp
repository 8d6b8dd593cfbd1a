/*
 * Takes a text apart from the left into names, numbers, words and bracketed groups. The number
 * readers work on a copy of the scanner and take over its position only on success. They build on
 * one another: `written_real` tries `real`, which narrows `unbounded_real`, and `reach_number`
 * stands before each `from_chars`. Bracket matching rests on `BracketDepth`, which is asked about
 * a character before that character is counted.
 */
#include "base/scanner.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace zub {
namespace {

// The two strings list the kinds in the same order, because an index found in either one selects
// the counter in `depth_`.
constexpr std::string_view opening_brackets = "([<{";
constexpr std::string_view closing_brackets = ")]>}";
constexpr std::size_t none = std::string_view::npos;

/// How deep a walk through a text is in each kind of bracket.
class BracketDepth {
 public:
  void pass(char c) {
    if (const std::size_t kind = opening_brackets.find(c); kind != none) ++depth_[kind];
    if (const std::size_t kind = closing_brackets.find(c); kind != none) --depth_[kind];
  }
  bool outside() const { return depth_ == std::array<int, 4>{}; }

 private:
  std::array<int, 4> depth_{};
};

/// The position of the bracket that closes the one at the start of `text`.
std::size_t find_closing(std::string_view text, char closing) {
  BracketDepth depth;
  // Starts behind the opening bracket, which is therefore not counted: in "(a(b)c)" the ')' at 4
  // only closes the inner group, and 6 is returned.
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at] == closing && depth.outside()) return at;
    depth.pass(text[at]);
  }
  return none;
}

std::string_view without_leading_blanks(std::string_view record) {
  // For a record of blanks alone the search gives `npos`, which `substr` would throw on; the
  // minimum turns it into an empty view.
  return record.substr(std::min(record.find_first_not_of(' '), record.size()));
}

/// Steps over blanks and a plus sign, which `from_chars` does not read; false unless digits are to come.
bool reach_number(Scanner& scan) {
  scan.skip_b();
  // A plus is consumed, but a minus is only looked past, since `from_chars` has to read it itself.
  // "+-5" is refused.
  const std::size_t sign = !scan.accept('+') && scan.peek() == '-' ? 1 : 0;
  // Also keeps out "inf" and "nan", which `from_chars` would accept for a double.
  return is_digit(scan.peek(sign)) || scan.peek(sign) == '.';
}

}  // namespace

std::size_t get_vnlen(std::string_view text) {
  if (text.empty() || !check_vname(text[0])) return 0;
  return std::find_if_not(text.begin(), text.end(), is_name_character) - text.begin();
}

std::optional<std::string_view> check_comment(std::string_view record) {
  const std::string_view text = without_leading_blanks(record);
  // `check_drec` comes first because it rules out an empty text, so that `text[0]` exists.
  if (!check_drec(text) || text[0] == '*' || text[0] == ';') return std::nullopt;
  return text;
}

bool check_drec(std::string_view record) {
  const std::string_view text = without_leading_blanks(record);
  return !text.empty() && text[0] != '\n' && text[0] != '\r' && text[0] != '#';
}

std::optional<int> Scanner::integer() {
  Scanner ahead = *this;
  if (!reach_number(ahead)) return std::nullopt;
  const std::string_view text = ahead.rest();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Covers overflow as well as ".5", which `reach_number` lets through. "3.7" gives 3 and leaves
  // ".7".
  if (error != std::errc()) return std::nullopt;
  rest_ = text.substr(end - text.data());
  return value;
}

std::optional<double> Scanner::real() {
  Scanner ahead = *this;
  const std::optional<double> value = ahead.unbounded_real();
  // An infinity can only stem from overflow here, as words never get past `reach_number`.
  if (!value || std::isinf(*value)) return std::nullopt;
  *this = ahead;
  return value;
}

std::optional<double> Scanner::unbounded_real() {
  Scanner ahead = *this;
  if (!reach_number(ahead)) return std::nullopt;
  const std::string_view text = ahead.rest();
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A lone "." gets this far without being a number.
  if (error == std::errc::invalid_argument) return std::nullopt;
  // `from_chars` leaves `value` unchanged when out of range, but `end` still marks the end of the
  // number. The copy gives `strtod` the terminating zero that a view need not have: "1e400"
  // becomes infinity, "1e-400" a value at or next to zero.
  if (error == std::errc::result_out_of_range) {
    value = std::strtod(std::string(text.data(), end).c_str(), nullptr);  // tells underflow from overflow
  }
  rest_ = text.substr(end - text.data());
  return value;
}

std::optional<double> Scanner::written_real() {
  if (const std::optional<double> value = real()) return value;
  Scanner ahead = *this;
  ahead.skip_b();
  const bool negative = !ahead.accept('+') && ahead.accept('-');
  const auto is_word = [&](std::string_view word) {
    const std::string_view text = ahead.rest().substr(0, word.size());
    // Setting bit 0x20 turns a capital ASCII letter into its small one. `equal` also compares
    // lengths, so a text shorter than the word does not match.
    return std::ranges::equal(text, word, [](char c, char w) { return (c | 0x20) == w; });
  };
  double value = 0;
  if (is_word("inf")) {
    value = std::numeric_limits<double>::infinity();
  } else if (is_word("nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
  } else {
    return std::nullopt;
  }
  ahead.take(3);
  *this = ahead;
  return negative ? -value : value;
}

std::string_view Scanner::skip_cb() {
  const std::string_view word = skip_c();
  skip_b();
  return word;
}

// Unlike `integer`, this passes a sign even when no digit follows.
std::string_view Scanner::skip_int() {
  const Scanner start = *this;
  if (!accept('+')) accept('-');
  take_while(is_digit);
  return since(start);
}

std::string_view Scanner::skip_expr() {
  BracketDepth depth;
  std::size_t at = 0;
  for (; at < rest_.size(); ++at) {
    const char c = rest_[at];
    // Tested before `pass`, so that a closing bracket belonging to the surrounding text ends the
    // argument: "a(b,c),d" yields "a(b,c)".
    if (depth.outside() && (c == ',' || c == ')' || c == ']' || c == '>')) break;
    // Braces are not counted, so a ',' within them ends the argument too.
    if (c != '{' && c != '}') depth.pass(c);
  }
  return take(at);
}

std::string_view Scanner::skip_blev() {
  // The empty result is what ends the loop in `skip_nc`.
  if (opening_brackets.find(peek()) == none) return take(0);
  const Scanner start = *this;
  if (!group()) take_rest();
  return since(start);
}

std::optional<std::string_view> Scanner::group() {
  const std::size_t kind = opening_brackets.find(peek());
  if (kind == none) return std::nullopt;
  const std::size_t end = find_closing(rest_, closing_brackets[kind]);
  if (end == none) return std::nullopt;
  // For "(ab)c" `end` is 3: four characters are passed and the two inside are returned.
  return take(end + 1).substr(1, end - 1);
}

std::string_view Scanner::skip_nc() {
  const Scanner start = *this;
  // Each round passes plain text and then one whole group, so commas inside brackets are not seen:
  // "a(b,c)d,e" yields "a(b,c)d".
  do {
    take_until(",)([<{");
  } while (!skip_blev().empty());
  return since(start);
}

// The first two characters are passed unchecked, so the caller must know that a term begins here.
// A comma continues the list only if a name can begin behind it, which a small letter cannot:
// "xa(0,1)=A,B,xa(1,2)=C" ends after "B".
std::string_view Scanner::skip_xa() {
  const Scanner start = *this;
  take(2);
  skip_blev();
  if (!accept('=')) return since(start);
  // "1" switches the term on without covariates, as the last item of the list or before others.
  if (peek() == '1' && (peek(1) == ',' || peek(1) == ')')) {
    take(1);
    return since(start);
  }
  while (!name().empty() && peek() == ',' && check_vname(peek(1))) take(1);
  return since(start);
}

}  // namespace zub
