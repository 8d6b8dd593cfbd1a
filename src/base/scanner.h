#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

namespace zub {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

/// The longest name of a variable, a namelist or a matrix.
inline constexpr std::size_t max_name_length = 16;

/// Whether `c` may begin the name of a variable, a namelist or a matrix.
constexpr bool check_vname(char c) { return is_upper(c) || c == '_' || c == '$' || c == '@'; }

constexpr bool is_name_character(char c) { return check_vname(c) || is_lower(c) || is_digit(c); }

/// `c` if it may stand inside a name, otherwise '_'.
constexpr char get_vnchar(char c) { return is_name_character(c) ? c : '_'; }

/// The length of the name at the start of `text`, however long; 0 when no name begins there.
std::size_t get_vnlen(std::string_view text);

/// A record of a description file from its first character that is not a blank; nothing for an empty
/// record or a comment, which begins with '#', '*' or ';'.
std::optional<std::string_view> check_comment(std::string_view record);

/// Whether a record of a data file holds data: it is not empty and not a '#' comment.
bool check_drec(std::string_view record);

/// Reads a text from left to right. A method that does not find what it looks for leaves the position
/// alone; the `skip_` methods return the text that they passed. Copy a scanner to look ahead.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : rest_(text) {}

  std::string_view rest() const { return rest_; }
  bool at_end() const { return rest_.empty(); }

  /// The character `ahead` places on, or 0 beyond the end.
  char peek(std::size_t ahead = 0) const { return ahead < rest_.size() ? rest_[ahead] : '\0'; }

  /// The text passed since the scanner was at `earlier`.
  std::string_view since(const Scanner& earlier) const {
    return earlier.rest_.substr(0, earlier.rest_.size() - rest_.size());
  }

  /// Steps over `expected` if it comes next.
  bool accept(char expected) { return accept(std::string_view(&expected, 1)); }
  bool accept(std::string_view expected) {
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }

  /// Passes `count` characters, or all that are left.
  std::string_view take(std::size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  std::string_view take_rest() { return take(rest_.size()); }

  /// Passes everything before the first of the characters `stops`.
  std::string_view take_until(std::string_view stops) { return take(rest_.find_first_of(stops)); }

  template <class Predicate>
  std::string_view take_while(Predicate wanted) {
    return take(std::find_if_not(rest_.begin(), rest_.end(), wanted) - rest_.begin());
  }

  /// Passes the name of a variable, a namelist or a matrix, however long; empty when none begins here.
  std::string_view name() { return take(get_vnlen(rest_)); }

  /// Reads an integer with an optional sign, after any blanks. One that does not fit is not read.
  std::optional<int> integer();

  /// Reads a decimal number with optional sign and exponent, after any blanks, correctly rounded. One that
  /// overflows is not read.
  std::optional<double> real();

  /// The same, but one that overflows is read as an infinity of its sign.
  std::optional<double> unbounded_real();

  /// Reads a number as the program writes it into files: what `real` reads, or an infinity or an undefined
  /// value as "inf", "-inf", "nan" or "-nan" (in either case, and with '+' as a sign too), after any blanks.
  std::optional<double> written_real();

  /// Blanks and tabs.
  std::string_view skip_b() { return take_while(is_blank); }

  /// One word: up to the next blank or tab.
  std::string_view skip_c() { return take_until(" \t"); }

  /// One word and the blanks behind it; returns the word.
  std::string_view skip_cb();

  /// An optional sign and a run of digits.
  std::string_view skip_int();

  /// A run of the characters that numbers are made of, whatever their order.
  std::string_view skip_dbl() { return take(rest_.find_first_not_of("0123456789+-.eE")); }

  /// One argument of an expression: up to a ',' or a closing bracket outside (), <> and [].
  std::string_view skip_expr();

  /// The group in (), [], {} or <> that opens here, brackets included. One that is never closed runs to the
  /// end of the text.
  std::string_view skip_blev();

  /// The inside of the group that opens here; nothing, without moving, when none does or it is not closed.
  std::optional<std::string_view> group();

  /// Up to the next ',' or ')' outside brackets.
  std::string_view skip_nc();

  /// Up to the next ',' or ')'.
  std::string_view skip_com() { return take_until(",)"); }

  /// A covariate term of a rate model: xa(0,1)=A,B,C or xa(0,1)=1, up to the ',' or ')' behind it.
  std::string_view skip_xa();

 private:
  std::string_view rest_;
};

}  // namespace zub
