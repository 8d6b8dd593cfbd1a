#pragma once

#include <string_view>

#include "expr/compiler.h"
#include "expr/compiler/lexer.h"

namespace zub {

/// Compiles one expression by recursive descent. After the first error the text seems to be at its end and no
/// more items are written, so the members need not check each other.
class ExprParser {
 public:
  ExprParser(std::string_view text, const ParseContext& context)
      : lexer_(text, context.function), context_(context) {}

  ParseResult compile();

 private:
  // The levels of precedence, lowest first (parser.cpp).
  void v_expr();    ///< a sum: + - |
  void v_expr1();   ///< a product: * / &
  void v_term();    ///< a power: ^ % and membership lists
  void v_factor();  ///< everything that binds tighter

  void infix_chain(std::string_view symbols, void (ExprParser::*operand)());
  void membership_list(Index start);
  void parenthesised();
  void minus_group();
  void interval_term();
  void vector_term();
  void operand();
  void v_getindex();  ///< the indices behind the object that was written last
  void check_whole();

  // Operators with arguments (calls.cpp). Each member reads what stands between the parentheses.
  void call();
  void arguments(Item& operation, Index start);
  void branches(Item& operation);
  void integral(Item& operation);
  void measured_argument(Item& operation);
  void tested_name(Item& operation);
  void neighbour_name(Item& operation);
  void sequence(Item& operation);
  Index matrix_argument();
  std::optional<VariableId> sole_variable(Index start) const;

  void refuse(ParseError error);
  bool has_failed() const { return error_ != ParseError::none; }
  void advance();
  bool accept(char symbol);
  void v_match(char symbol, ParseError otherwise = ParseError::syntax);  ///< passes a symbol that must come
  void refuse_bracket();

  /// The position of the next item.
  Index here() const { return std::ssize(code_.items); }
  void write(const Item& item);
  void write_operand(const Item& item);

  /// Writes an operation whose first operand begins at `start`.
  void write_operation(Item operation, Index start);
  void write_operation(std::string_view name, int operands, Index start);

  /// Writes a marker and the expression behind it.
  void marked_stretch(Item marker);

  /// Lets the result of a matrix expression be at least this large.
  void raise_dimensions(Index rows, Index cols);

  ExprLexer lexer_;
  const ParseContext& context_;
  ExprCode code_;
  Token ESNxt;  ///< the current token
  ParseError error_ = ParseError::none;
  std::string_view undefined_name_;  ///< the name that caused `error_`, if a name did
  int pending_ = 0;                  ///< values on the stack at this point of an evaluation
  int nesting_ = 0;                  ///< of factors
  int IFLevel = 0;                   ///< nesting of branches
  int MatExprCnt = 0;  ///< nesting of arguments of row and col, which add nothing to the dimensions
};

}  // namespace zub
