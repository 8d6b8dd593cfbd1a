/*
 * Compiles an expression into a flat list of items in postfix order: operands are written as they
 * are read and their operation follows. compile reads terms until the end token, and the levels
 * from v_expr down to v_factor move through the text with advance and accept. The write functions
 * keep stack depth, item lengths and flags in step with the items. refuse ends a parse by making
 * the current token the end, so that the open calls run out without writing.
 */
#include "expr/compiler/parser.h"

#include <algorithm>

#include "base/output.h"
#include "expr/operators/table.h"
#include "store/cases.h"
#include "store/matrices.h"
#include "store/namelists.h"

namespace zub {
namespace {

/// Brackets write no items, so their depth needs a limit of its own.
constexpr int max_nesting = 2000;

bool is_one_of(char symbol, std::string_view symbols) {
  return symbols.find(symbol) != std::string_view::npos;
}

/// The size of a matrix, a namelist or a variable.
std::pair<Index, Index> dimensions_of(const Item& object) {
  if (object.kind == ItemKind::variable) return {data_matrix.NOC, 1};
  if (object.kind == ItemKind::namelist) return {data_matrix.NOC, namelists()[object.index].NLVIdx.size()};
  const Matrix& matrix = matrix_slot(object.index).MatVal;
  return {matrix.rows(), matrix.cols()};
}

bool has_t_outside_integral(Items items) {
  bool inside = false;
  for (const Item& item : items) {
    // The markers of an integral carry its operator without being of kind operation, so they
    // switch this on and the closing operation switches it off.
    if (item.op && item.op->syntax == Syntax::integral) inside = item.kind != ItemKind::operation;
    if (item.kind == ItemKind::integration_variable && !inside) return true;
  }
  return false;
}

}  // namespace

ParseResult v_parse(std::string_view text, const ParseContext& context) {
  return ExprParser(text, context).compile();
}

void ParseResult::explain() const {
  if (error != ParseError::none) prn_emsg1(error);
  if (!undefined_name.empty()) printf1("Undefined variable: %s.\n", undefined_name);
}

ParseResult ExprParser::compile() {
  // Expressions that follow one another without an operator count as terms, so 1 2 has two. A
  // stray ')' cannot keep the loop going: v_factor refuses it, and the token becomes the end.
  for (advance(); ESNxt.kind != TokenKind::end; ++code_.terms) v_expr();
  check_whole();
  if (has_failed()) return {.error = error_, .undefined_name = std::string(undefined_name_)};
  return {std::move(code_)};
}

void ExprParser::check_whole() {
  constexpr Index lone_str_items = 3;
  // These rules need the finished code. If an error is already known, refuse keeps that one.
  if (code_.IVEXPRFlg && context_.intervals == Intervals::refused) refuse(ParseError::interval_refused);
  if (has_t_outside_integral(code_.items)) refuse(ParseError::t_outside_integral);
  if (!code_.EVFlag && uses_operator(code_, "str") && here() != lone_str_items)
    refuse(ParseError::str_combined);
}

void ExprParser::v_expr() { infix_chain("+-|", &ExprParser::v_expr1); }

void ExprParser::v_expr1() { infix_chain("*/&", &ExprParser::v_term); }

void ExprParser::v_term() { infix_chain("^%[", &ExprParser::v_factor); }

void ExprParser::infix_chain(std::string_view symbols, void (ExprParser::*operand)()) {
  // The whole chain shares this start, so operations group from the left: 2^3^2 is (2^3)^2, and in
  // 2-3+4 the minus spans 3 items and the plus 5.
  const Index start = here();
  (this->*operand)();
  while (ESNxt.kind == TokenKind::symbol && is_one_of(ESNxt.symbol, symbols)) {
    const char symbol = ESNxt.symbol;
    advance();
    if (symbol == '[') {
      membership_list(start);
    } else {
      (this->*operand)();
      write_operation({&symbol, 1}, 2, start);
    }
  }
}

void ExprParser::membership_list(Index start) {
  if (++nesting_ > max_nesting) return refuse(ParseError::too_long);
  std::vector<ListEntry> list;
  for (bool more = true; more;) {
    v_expr();
    list.push_back(ListEntry::element);
    if (accept(':')) {
      write_operand({.kind = ItemKind::list_colon});
      list.push_back(ListEntry::colon);
    } else if (!accept(',')) {
      // A second comma behind the first marks a range: x[1,,5] lists an element, a range and an
      // element. After an error accept fails, which ends the loop.
      more = false;
    } else if (accept(',')) {
      write_operand({.kind = ItemKind::list_range});
      list.push_back(ListEntry::range);
    }
  }
  v_match(']');
  // The list's index is taken after the elements are read, because a membership list inside one of
  // them has stored its own by then. Range and colon markers count as operands, having been
  // written as such.
  write_operation({.kind = ItemKind::operation,
                   .index = static_cast<int>(code_.lists.size()),
                   .operands = 1 + static_cast<int>(list.size()),
                   .op = find_operator("x[]")},
                  start);
  code_.lists.push_back(std::move(list));
  --nesting_;
}

void ExprParser::v_factor() {
  if (++nesting_ > max_nesting) return refuse(ParseError::too_long);
  if (ESNxt.kind == TokenKind::operand) {
    operand();
  } else if (ESNxt.kind == TokenKind::call) {
    call();
  } else if (ESNxt.kind == TokenKind::minus_group) {
    minus_group();
  } else if (ESNxt.is('(')) {
    parenthesised();
  } else if (ESNxt.is('[')) {
    interval_term();
  } else if (ESNxt.is('<')) {
    vector_term();
  } else {
    // The end token lands here too, so 2* is refused for its missing operand.
    refuse(ParseError::operand_expected);
  }
  --nesting_;
}

void ExprParser::parenthesised() {
  v_match('(');
  v_expr();
  v_match(')');
  refuse_bracket();
}

/// -(e) is 0-(e) with an ordinary minus, so that -(3)^2 is -9. Behind an operator that binds tighter than a
/// minus, that difference is a factor of its own.
void ExprParser::minus_group() {
  const Index start = here();
  write_operand({.kind = ItemKind::constant});
  if (!is_one_of(ESNxt.symbol, "*/&^%")) {
    // With '-' as the current token, v_expr subtracts what follows: a+-(b)*c becomes a+0-b*c.
    // After an error the end token has to stay, or the parse would go on.
    if (!has_failed()) ESNxt = {.kind = TokenKind::symbol, .symbol = '-'};
    return;
  }
  advance();
  parenthesised();
  write_operation("-", 2, start);
}

void ExprParser::interval_term() {
  const Index start = here();
  v_match('[');
  v_expr();
  v_match(',');
  v_expr();
  v_match(']');
  write_operation("iv", 2, start);
  refuse_bracket();
}

void ExprParser::vector_term() {
  if (!context_.MatExprFlg) return refuse(ParseError::vector_refused);
  const Index start = here();
  v_match('<');
  int elements = 0;
  do {
    v_expr();
    ++elements;
  } while (accept(','));
  v_match('>');
  const bool is_row = accept('\'');
  write_operation(is_row ? "<>'" : "<>", elements, start);
  // <1,2,3> is 3 rows by 1 column, <1,2,3>' is 1 by 3.
  raise_dimensions(is_row ? 1 : elements, is_row ? elements : 1);
}

void ExprParser::operand() {
  const Item item = ESNxt.item;
  if (item.kind == ItemKind::matrix && !context_.MatExprFlg) return refuse(ParseError::matrix_refused);
  if (item.kind == ItemKind::namelist && (!context_.MatExprFlg || data_matrix.NOC == 0)) {
    return refuse(ParseError::namelist_refused);
  }
  if (item.kind == ItemKind::operation) {
    write_operation(item, here());
  } else {
    write_operand(item);
  }
  advance();
  switch (item.kind) {
    case ItemKind::variable:
    case ItemKind::matrix:
    case ItemKind::namelist: {
      if (context_.MatExprFlg && ESNxt.is('(')) return v_getindex();
      const auto [rows, cols] = dimensions_of(item);
      return raise_dimensions(rows, cols);
    }
    // A '(' behind a field of the record may open the next term; behind a number it is refused.
    case ItemKind::record_column: return;
    default: return refuse_bracket();
  }
}

void ExprParser::v_getindex() {
  // The object is the item written last. Had that write failed, the current token would be the end
  // and not the '(' that leads here.
  const Index start = here() - 1;
  code_.items[start].is_reference = true;
  const Index rows = dimensions_of(code_.items[start]).first;

  // Reads what follows the current '(' or ',': an index, or a point that stands for all of them.
  const auto read_index = [this] {
    // Taken from the raw text because the lexer reads a point as the start of a number. An index
    // written .5 is therefore refused.
    const bool is_point = lexer_.text().accept('.');
    if (is_point && !is_one_of(lexer_.text().peek(), ",)")) refuse(ParseError::bad_indices);
    advance();
    if (!is_point) v_expr();
    return !is_point;
  };
  const bool has_row = read_index();
  const bool has_two = ESNxt.is(',');
  if (!has_row && !has_two) refuse(ParseError::bad_indices);
  const bool has_column = has_two && read_index();
  v_match(')', ParseError::bad_indices);

  constexpr std::string_view forms[2][2] = {{"(.,.)", "(.,j)"}, {"(i,.)", "(i,j)"}};
  const Operator* op = find_operator(has_two ? forms[has_row][has_column] : "(k)");
  // The object is kept as a distance back from the operation: A(2,3) writes A, 2 and 3 first, so
  // the distance is 3.
  write_operation({.kind = ItemKind::operation,
                   .operands = op->arity,
                   .object = static_cast<int>(here() - start),
                   .op = op},
                  start);
  if (!has_two) raise_dimensions(rows, 1);
}

void ExprParser::refuse(ParseError error) {
  if (!has_failed()) error_ = error;
  ESNxt = {};
}

void ExprParser::advance() {
  // A new token after an error would set the parse going again.
  if (has_failed()) return;
  ESNxt = lexer_.v_lexan();
  if (ESNxt.kind != TokenKind::faulty) return;
  if (!has_failed()) undefined_name_ = ESNxt.name;
  refuse(ESNxt.error);
}

bool ExprParser::accept(char symbol) {
  if (!ESNxt.is(symbol)) return false;
  advance();
  return true;
}

void ExprParser::v_match(char symbol, ParseError otherwise) {
  if (!accept(symbol)) refuse(otherwise);
}

void ExprParser::refuse_bracket() {
  if (ESNxt.is('(')) refuse(ParseError::misplaced_bracket);
}

void ExprParser::write(const Item& item) {
  // The code holds at most ESMaxLen - 1 items.
  if (here() + 1 >= ESMaxLen) refuse(ParseError::too_long);
  if (!has_failed()) code_.items.push_back(item);
}

void ExprParser::write_operand(const Item& item) {
  write(item);
  // Tracks the values waiting on the stack: 1+2*3 holds three before the product, so the depth is
  // 3.
  code_.depth = std::max(code_.depth, ++pending_);
  if (item.kind == ItemKind::variable) code_.EVFlag = true;
}

void ExprParser::write_operation(Item operation, Index start) {
  // The length covers the operands and the operation itself. The operands then leave the stack,
  // and write_operand adds the one result.
  operation.length = static_cast<int>(here() - start + 1);
  pending_ -= operation.operands;
  write_operand(operation);
  if (operation.op->has_state) code_.has_state = true;
  if (operation.op->name == "iv") code_.IVEXPRFlg = true;
}

void ExprParser::write_operation(std::string_view name, int operands, Index start) {
  write_operation({.kind = ItemKind::operation, .operands = operands, .op = find_operator(name)}, start);
}

void ExprParser::marked_stretch(Item marker) {
  const Index position = here();
  // A marker puts no value on the stack, hence write. Its length, which includes the marker, is
  // filled in by position once the expression is written, as the vector may have moved meanwhile.
  write(marker);
  v_expr();
  if (!has_failed()) code_.items[position].length = static_cast<int>(here() - position);
}

void ExprParser::raise_dimensions(Index rows, Index cols) {
  if (!context_.MatExprFlg || MatExprCnt > 0) return;
  code_.MatExprRow = std::max(code_.MatExprRow, rows);
  code_.MatExprCol = std::max(code_.MatExprCol, cols);
}

}  // namespace zub
