#pragma once

#include <string_view>

#include "base/scanner.h"
#include "expr/compiler.h"

namespace zub {

enum class TokenKind {
  end,
  symbol,
  operand,      ///< a number, a name or an operator without arguments
  call,         ///< the name of an operator that takes arguments
  minus_group,  ///< a unary minus before '(', which is still to be read
  faulty,
};

struct Token {
  TokenKind kind = TokenKind::end;
  char symbol = 0;           ///< for `minus_group` the symbol before it, if any
  Item item;                 ///< of an operand or a call, with the sign of a unary minus
  std::string_view options;  ///< what stands in brackets behind the name of a smoother
  ParseError error = ParseError::none;
  std::string_view name;  ///< of a faulty token: the name that is no variable, matrix or namelist

  bool is(char wanted) const { return kind == TokenKind::symbol && symbol == wanted; }
};

/// Cuts an expression into tokens and looks its names up.
class ExprLexer {
 public:
  ExprLexer(std::string_view text, FunctionNames* function) : scan_(text), function_(function) {}

  /// The next token. A word that is not known is not passed; any other faulty token is.
  Token v_lexan();

  /// The text behind the last token, for the few places that the parser reads itself.
  Scanner& text() { return scan_; }

 private:
  Token read_operand();
  Token read_name();
  Token read_record_column();
  Token read_word();
  Token read_decimal();
  Token read_hexadecimal();

  Scanner scan_;
  FunctionNames* function_;
  char last_symbol_ = '(';  ///< 0 after any other token
};

/// Passes a run of lower-case letters and digits.
std::string_view take_word(Scanner& scan);

}  // namespace zub
