// '<' and '>' are brackets: of the storage code of a variable and of a vector. Users who write them, or
// ==, !=, && and ||, as in other languages, are told how comparisons and logic are written, and this finds
// them.

#include <algorithm>
#include <initializer_list>
#include <string>

#include "base/output.h"
#include "base/scanner.h"
#include "expr/compiler.h"

namespace zub {
namespace {

/// Whether an operand may end with `c`, so that a bracket behind it cannot open a vector.
bool ends_operand(char c) { return is_name_character(c) || c == '.' || c == ')' || c == ']' || c == '}'; }

/// The length of the storage code <n> or <-n> at the start of `text`, or 0.
std::size_t storage_code_length(std::string_view text) {
  Scanner scan(text);
  if (!scan.accept('<')) return 0;
  scan.accept('-');
  if (scan.take_while(is_digit).empty() || !scan.accept('>')) return 0;
  return text.size() - scan.rest().size();
}

/// `text` with each quoted stretch, quotes included, replaced by a blank.
std::string without_quotes(std::string_view text) {
  std::string unquoted;
  char quote = 0;  // the " or ` that opened the quoted text we are in
  for (const char c : text) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '`') {
      quote = c;
      unquoted += ' ';
    } else {
      unquoted += c;
    }
  }
  return unquoted;
}

bool holds_any(std::string_view text, std::initializer_list<std::string_view> signs) {
  return std::ranges::any_of(
      signs, [text](std::string_view sign) { return text.find(sign) != std::string_view::npos; });
}

}  // namespace

bool has_comparison_sign(std::string_view quoted) {
  const std::string text = without_quotes(quoted);
  if (holds_any(text, {"==", "!="})) return true;
  int open_vectors = 0;
  char before = 0;  // the last character that is not a blank
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (is_blank(c)) continue;
    if (c == '<' && !ends_operand(before)) {
      ++open_vectors;
    } else if (c == '<') {
      const std::size_t code = storage_code_length(std::string_view(text).substr(at));
      if (code == 0) return true;
      at += code - 1;
    } else if (c == '>') {
      if (open_vectors == 0) return true;
      --open_vectors;
    }
    before = text[at];
  }
  return false;
}

bool has_logical_sign(std::string_view text) { return holds_any(without_quotes(text), {"&&", "||"}); }

void explain_operator_signs(std::string_view text) {
  if (has_comparison_sign(text)) {
    printf1("Comparisons are written as functions: gt(X,Y), ge(X,Y), lt(X,Y), le(X,Y), eq(X,Y), ne(X,Y).\n");
  }
  if (has_logical_sign(text)) printf1("Logical operators are written as functions: and(X,Y), or(X,Y).\n");
}

}  // namespace zub
