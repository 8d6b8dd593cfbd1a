/*
 * Splits expression text into tokens and resolves operand names to slot indices or operators while
 * reading. v_lexan settles a unary minus first, then the first character of an operand selects its
 * reader; anything else becomes a one-character symbol. The scan position and the last symbol
 * outlive a call, and the latter tells a sign from a subtraction. Failures come back as tokens
 * that hold an error, and reading a word can add a name to the caller's argument list.
 */
#include "expr/compiler/lexer.h"

#include <algorithm>
#include <cstdint>

#include "base/output.h"
#include "expr/operators/table.h"
#include "store/matrices.h"
#include "store/namelists.h"

namespace zub {
namespace {

Token faulty(ParseError error) { return {.kind = TokenKind::faulty, .error = error}; }

Token operand(ItemKind kind, Index index) {
  return {.kind = TokenKind::operand, .item = {.kind = kind, .index = static_cast<int>(index)}};
}

Token number(double value) { return {.kind = TokenKind::operand, .item = {.value = value}}; }

/// Whether a minus behind this symbol is unary.
bool awaits_operand(char symbol) {
  // A minus is not in the set, so 2--3 gives two minus symbols in a row. Nor is character 0, the
  // state after an operand.
  return std::string_view("%&(*+,/<[^").find(symbol) != std::string_view::npos;
}

bool begins_operand(char c) { return is_name_character(c) || c == '.' || c == '#'; }

std::optional<Index> position_in(const std::vector<std::string>& names, std::string_view name) {
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? std::nullopt : std::optional(found - names.begin());
}

bool accept_exponent_letter(Scanner& scan) { return scan.accept('e') || scan.accept('E'); }

/// Passes digits with at most one point, and an exponent; false if that is malformed.
bool skip_const(Scanner& scan) {
  scan.take_while(is_digit);
  if (scan.accept('.')) scan.take_while(is_digit);
  // Without an exponent even a lone point passes; the conversion in read_decimal has the last
  // word.
  if (!accept_exponent_letter(scan)) return true;
  if (!scan.accept('+')) scan.accept('-');
  // An exponent needs digits and may not be followed by another: 2e, 2e+ and 1e5e3 are malformed.
  return !scan.take_while(is_digit).empty() && !accept_exponent_letter(scan);
}

std::optional<std::uint32_t> hexadecimal_digit(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

}  // namespace

std::string_view take_word(Scanner& scan) {
  return scan.take_while([](char c) { return is_lower(c) || is_digit(c); });
}

const Operator* v_search(std::string_view text) {
  Scanner scan(text);
  const std::string_view word = take_word(scan);
  return find_operator(word, scan.peek() == '(');
}

Token ExprLexer::v_lexan() {
  // Clearing the symbol makes the minus in 3-2 a subtraction, while in 2*-3 the '*' is still
  // remembered and the constant becomes -3.
  const char before = std::exchange(last_symbol_, 0);
  const bool negated = awaits_operand(before) && scan_.accept('-');
  if (begins_operand(scan_.peek())) {
    Token token = read_operand();
    if (token.item.kind != ItemKind::constant) {
      token.item.negated = negated;
    } else if (negated) {
      token.item.value = -token.item.value;
    }
    return token;
  }
  // The '(' stays unread. The parser gets the symbol before the minus because it decides how the
  // difference is grouped.
  if (negated && scan_.peek() == '(') return {.kind = TokenKind::minus_group, .symbol = before};
  if (negated) return faulty(ParseError::misplaced_minus);
  if (scan_.at_end()) return {};
  last_symbol_ = scan_.take(1)[0];
  return {.kind = TokenKind::symbol, .symbol = last_symbol_};
}

Token ExprLexer::read_operand() {
  const char first = scan_.peek();
  if (check_vname(first)) return read_name();
  // Comes before the words, since c is a lower-case letter too: c12 is a field, cos a word.
  if (first == 'c' && is_digit(scan_.peek(1))) return read_record_column();
  if (is_lower(first)) return read_word();
  return scan_.accept('#') ? read_hexadecimal() : read_decimal();
}

Token ExprLexer::read_name() {
  if (scan_.peek() == '$') printf2("currmac=%d\n", CurMacroNum());
  const std::string_view name = scan_.name();
  // A matrix wins over a variable of the same name, and a variable over a namelist. A local name
  // without a matrix stops here and is not tried as a variable.
  if (const auto matrix = mat_getidx(name)) return operand(ItemKind::matrix, *matrix);
  if (check_local(name)) return faulty(ParseError::undefined_local_matrix);
  if (const auto id = get_vidx(name)) return operand(ItemKind::variable, *id);
  if (const auto list = nl_check(name)) return operand(ItemKind::namelist, *list);
  return {.kind = TokenKind::faulty, .error = ParseError::unknown_name, .name = name};
}

Token ExprLexer::read_record_column() {
  scan_.accept('c');
  // Digits that give no integer become 0, which the range check refuses along with c0.
  const int column = Scanner(scan_.take_while(is_digit)).integer().value_or(0);
  if (column < 1 || column > CIdxMax) return faulty(ParseError::bad_record_column);
  return operand(ItemKind::record_column, column);
}

Token ExprLexer::read_word() {
  const Scanner start = scan_;
  const std::string_view word = take_word(scan_);
  const bool is_called = scan_.peek() == '(';
  if (const Operator* op = find_operator(word, is_called)) {
    if (op->syntax == Syntax::integration_variable) return operand(ItemKind::integration_variable, 0);
    Token token = {.kind = op->is_bare_name() ? TokenKind::operand : TokenKind::call,
                   .item = {.kind = ItemKind::operation, .op = op}};
    if (op->syntax != Syntax::smoother) return token;
    const auto options = scan_.peek() == '[' ? scan_.group() : std::nullopt;
    if (!options) return faulty(ParseError::syntax);
    token.options = *options;
    return token;
  }
  if (function_) {
    std::vector<std::string>& arguments = function_->arguments;
    if (const auto j = position_in(function_->parameters, word)) return operand(ItemKind::parameter, *j);
    if (const auto j = position_in(arguments, word)) return operand(ItemKind::argument, *j);
    // New arguments are numbered by first use: with both lists empty, y+x makes y argument 0 and x
    // argument 1. A new word before '(' is not taken and ends as unknown.
    if (function_->takes_new_arguments && !is_called) {
      arguments.emplace_back(word);
      return operand(ItemKind::argument, std::ssize(arguments) - 1);
    }
  }
  scan_ = start;
  return faulty(ParseError::unknown_word);
}

Token ExprLexer::read_decimal() {
  const Scanner start = scan_;
  const std::optional<double> value = skip_const(scan_) ? Scanner(scan_.since(start)).real() : std::nullopt;
  return value ? number(*value) : faulty(ParseError::bad_number);
}

Token ExprLexer::read_hexadecimal() {
  if (!hexadecimal_digit(scan_.peek())) return faulty(ParseError::bad_number);
  // The digits gather in 32 unsigned bits that are then read as a signed number: #ff gives 255,
  // #ffffffff gives -1.
  std::uint32_t bits = 0;
  while (const auto digit = hexadecimal_digit(scan_.peek())) {
    bits = 16 * bits + *digit;
    scan_.take(1);
  }
  return number(static_cast<std::int32_t>(bits));
}

}  // namespace zub
