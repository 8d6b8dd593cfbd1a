// The part of the parser that reads operators with arguments.

#include <algorithm>

#include "expr/compiler/parser.h"
#include "expr/operators/operator.h"
#include "store/cases.h"
#include "store/matrices.h"

namespace zub {
namespace {

/// Whether the argument at this place, from 0, must be the name of a matrix.
bool takes_matrix_at(const Operator& op, int place) {
  return (op.syntax == Syntax::matrix_first && place == 0) ||
         (op.syntax == Syntax::matrix_second && place == 1);
}

}  // namespace

void ExprParser::call() {
  const Index start = here();
  // This copy is taken before advance() replaces ESNxt. The operation itself is written last,
  // after its operands, as postfix order requires.
  Item operation = ESNxt.item;
  if (operation.op->syntax == Syntax::smoother) {
    // The index is taken before the options are appended, so the first smoother gets 0 and the
    // second 1.
    operation.index = static_cast<int>(code_.smoother_options.size());
    code_.smoother_options.emplace_back(ESNxt.options);
  }
  advance();
  // The bracket is only checked here and left for the readers below to consume. tested_name and
  // neighbour_name depend on that: they read from the lexer directly, which must still stand just
  // behind the bracket.
  if (!ESNxt.is('(')) return refuse(ParseError::syntax);

  switch (operation.op->syntax) {
    case Syntax::choice: branches(operation); break;
    case Syntax::integral: integral(operation); break;
    case Syntax::measure: measured_argument(operation); break;
    case Syntax::name_test: tested_name(operation); break;
    case Syntax::neighbour: neighbour_name(operation); break;
    case Syntax::sequence: sequence(operation); break;
    default: arguments(operation, start); break;
  }
  v_match(')');
  write_operation(operation, start);
  refuse_bracket();
}

void ExprParser::arguments(Item& operation, Index start) {
  const Operator& op = *operation.op;
  std::optional<Index> object;
  do {
    v_match(operation.operands == 0 ? '(' : ',');
    if (takes_matrix_at(op, operation.operands)) {
      object = matrix_argument();
    } else {
      v_expr();
    }
    if (op.syntax == Syntax::string_first && operation.operands == 0 && sole_variable(start)) object = start;
    // A positive arity fixes the number of arguments, so a surplus comma is left for the
    // v_match(')') in call() to meet. Otherwise arguments are read as long as commas follow, at
    // least one.
    ++operation.operands;
  } while (op.arity > 0 ? operation.operands < op.arity : ESNxt.is(','));
  // The operation will be written at here(), so this is the distance that object_of goes back.
  // With the reference at 4 and a second argument of one item at 5, the operation stands at 6 and
  // `object` is 2. No item may be written in between.
  if (object) operation.object = static_cast<int>(here() - *object);
}

/// Returns the position of the reference.
Index ExprParser::matrix_argument() {
  const Index position = here();
  Item reference = ESNxt.item;
  if (ESNxt.kind != TokenKind::operand || reference.kind != ItemKind::matrix) {
    refuse(ParseError::matrix_expected);
  } else if (matrix_slot(reference.index).MatVal.cols() < 2) {
    refuse(ParseError::matrix_too_narrow);
  }
  reference.is_reference = true;
  write_operand(reference);
  advance();
  return position;
}

/// The variable, if the items from `start` on are just that, without a minus.
std::optional<VariableId> ExprParser::sole_variable(Index start) const {
  if (here() != start + 1) return std::nullopt;
  const Item& item = code_.items[start];
  if (item.kind != ItemKind::variable || item.negated) return std::nullopt;
  return item.index;
}

void ExprParser::branches(Item& operation) {
  v_match('(');
  v_expr();
  // The level rises after the condition, so the three markers of one if share a number that
  // differs from those of ifs nested in its branches. For an outermost if, starting from level 0,
  // the markers carry 1 and an if inside a branch carries 2.
  ++IFLevel;
  for (const ItemKind branch : {ItemKind::then_branch, ItemKind::else_branch}) {
    v_match(',');
    marked_stretch({.kind = branch, .index = IFLevel});
  }
  write({.kind = ItemKind::end_of_branches, .index = IFLevel});
  --IFLevel;
  operation.operands = operation.op->arity;
}

void ExprParser::integral(Item& operation) {
  if (here() > 0) return refuse(ParseError::integral_not_first);
  const Operator* op = operation.op;
  v_match('(');
  marked_stretch({.kind = ItemKind::integral_start, .op = op});
  // int has a lower and an upper bound before the integrand; other integral operators go from
  // their one bound straight to the integrand.
  if (op->name == "int") {
    v_match(',');
    marked_stretch({.kind = ItemKind::upper_bound, .op = op});
  }
  v_match(',');
  marked_stretch({.kind = ItemKind::integrand, .op = op});
  operation.operands = op->arity;
}

void ExprParser::measured_argument(Item& operation) {
  v_match('(');
  // Raised only while the argument is read, and a counter rather than a flag, so that nested calls
  // leave the outer setting intact.
  ++MatExprCnt;
  marked_stretch({.kind = ItemKind::measured});
  --MatExprCnt;
  operation.operands = 1;
}

/// Leaves 0 in the item's `index` if the token is known, otherwise -1.
void ExprParser::tested_name(Item& operation) {
  // The token is taken straight from the lexer, so that a faulty one can become the answer -1.
  // Empty brackets also give -1.
  const Token tested = lexer_.v_lexan();
  operation.index = tested.kind == TokenKind::faulty || tested.is(')') ? -1 : 0;
  if (tested.error == ParseError::unknown_word) return refuse(ParseError::syntax);
  if (tested.is(')')) {
    // The closing bracket has already been read, so it becomes the current token for the
    // v_match(')') in call().
    ESNxt = tested;
  } else {
    advance();
  }
}

void ExprParser::neighbour_name(Item& operation) {
  const std::string_view name = lexer_.text().name();
  std::optional<VariableId> id = get_vidx(name);
  // The variable being defined takes precedence over the lookup by name. Its values then depend on
  // the case before, which is why the code gets a state.
  if (!name.empty() && name == context_.PREVName && operation.op->name == "pre") {
    id = context_.PREVNum;
    code_.reads_itself = code_.has_state = true;
  }
  // peek() leaves the bracket in place; the advance() below makes it the current token.
  if (!id || lexer_.text().peek() != ')') return refuse(ParseError::bad_neighbour);
  operation.index = *id;
  code_.EVFlag = true;
  raise_dimensions(data_matrix.NOC, 1);
  advance();
}

/// Writes the variables from V1 to Vn, in the order of their definition, as the operands.
void ExprParser::sequence(Item& operation) {
  const Index start = here();
  v_match('(');
  v_expr();
  const std::optional<VariableId> first = sole_variable(start);
  v_match(',');
  v_match(',');
  const Index second_start = here();
  v_factor();
  const std::optional<VariableId> last = sole_variable(second_start);
  if (!first || !last || has_failed()) return refuse(ParseError::bad_sequence);

  const VariableList& order = variable_table.order;
  const auto from = std::find(order.begin(), order.end(), *first);
  // The search starts at the first variable, so a sequence whose last variable was defined earlier
  // is refused, while V1,,V1 gives one operand.
  const auto to = std::find(from, order.end(), *last);
  if (to == order.end()) return refuse(ParseError::bad_sequence);
  // The two end points were written as operands while being read. They are removed, with their two
  // pending values, before the whole run is written. With the order X, A, Y, Z, the sequence X,,Y
  // becomes X, A, Y and has 3 operands.
  code_.items.resize(start);
  pending_ -= 2;
  for (const VariableId id : std::span(from, to + 1))
    write_operand({.kind = ItemKind::variable, .index = id});
  operation.operands = static_cast<int>(to - from + 1);
}

}  // namespace zub
