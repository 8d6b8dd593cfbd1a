#pragma once

// Compiled expressions. The compiler makes them, and from then on they are only read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/array.h"
#include "store/variables.h"

namespace zub {

struct Operator;

enum class ItemKind : std::uint8_t {
  // Operands. `index` says which one.
  constant,
  variable,
  record_column,  ///< the term c1, c2, ...: a field of the input record
  matrix,
  namelist,
  parameter,             ///< an intermediate parameter of a user function
  argument,              ///< an argument of a user function
  integration_variable,  ///< t
  precomputed,           ///< stands for the `length` items from here on, whose values are known

  operation,  ///< `op` applied to the `operands` values before it

  // Markers. Those that open a stretch of items are `length` items away from the one that closes it.
  then_branch,
  else_branch,
  end_of_branches,
  integral_start,
  upper_bound,  ///< between the bounds of int
  integrand,
  measured,    ///< opens the argument of row or col, which is looked at but not evaluated
  list_range,  ///< ",," in a membership list
  list_colon,  ///< ":" in a membership list
};

/// One step of a compiled expression.
struct Item {
  ItemKind kind = ItemKind::constant;
  bool negated = false;       ///< a unary minus applies to the value that the item leaves
  bool is_reference = false;  ///< the operand only names the object that an operation works on
  int index = 0;              ///< a slot or a number; for a few operations what the compiler found out
  int operands = 0;           ///< of an operation
  int length = 1;             ///< the items that make up an operation, itself and its operands included
  int object = 0;             ///< how far back the reference of an operation stands; 0 without one
  double value = 0;           ///< of a constant
  const Operator* op = nullptr;
};

using Items = std::span<const Item>;

/// The reference among the operands of an operation that has one.
inline const Item& object_of(const Item& operation) { return *(&operation - operation.object); }

/// What stands at a place of a membership list.
enum class ListEntry { element, range, colon };

/// A compiled expression: its items in postfix order.
struct ExprCode {
  std::vector<Item> items;
  std::vector<std::vector<ListEntry>> lists;  ///< the shapes of the membership lists
  std::vector<std::string> smoother_options;  ///< what stands between the brackets of sma[...] and smd[...]

  int terms = 0;              ///< sums written side by side; only one of them makes a value
  int depth = 0;              ///< the most values pending at once, both branches of an if counted
  bool EVFlag = false;        ///< it names a variable
  bool IVEXPRFlg = false;     ///< it holds an interval term
  bool reads_itself = false;  ///< it holds pre() of the variable that it defines
  Index MatExprRow = 1;       ///< rows of a matrix expression
  Index MatExprCol = 1;       ///< columns of a matrix expression

  /// It draws random numbers or carries a value from case to case, so the order of evaluations shows in the
  /// results. An `Evaluator` sees to that for its own expression. Whoever evaluates several such expressions
  /// for each case must take the cases one by one.
  bool has_state = false;
};

/// What an expression refers to.
struct ExprCounts {
  int nvar = 0;    ///< references to variables
  int nc = 0;      ///< references to fields of the input record
  int ntype2 = 0;  ///< whole-column and block operators
  int ntype3 = 0;  ///< values of the episode piece: time, sn, org, des, ts, tf
};

/// Whether a variable of type 4 also counts as a type 2 operator, and one of type 5 as a type 3 operator.
enum class VariableTypes { counted, ignored };

ExprCounts check_expr(const ExprCode& code, VariableTypes types = VariableTypes::counted);

/// The value of an expression that is just a number or `pi`.
std::optional<double> as_constant(const ExprCode& code);

/// The variable of an expression that is just its name.
std::optional<VariableId> as_variable(const ExprCode& code);

/// The number i of an expression that is just the term ci.
std::optional<int> as_record_column(const ExprCode& code);

/// The variables that the expression reads, and the numbers of its terms ci; ascending, each once.
VariableList variables_of(const ExprCode& code);
std::vector<int> record_columns_of(const ExprCode& code);

/// Whether the value for a case comes from that case's variables alone, and from numbers that stay as they
/// are while it is evaluated, by operators that remember nothing: then the cases can be evaluated in any
/// order and many at once, each as soon as its row of the data matrix holds the variables.
bool reads_its_case_only(const ExprCode& code);

/// Whether the expression holds the operator of this name, such as "time".
bool uses_operator(const ExprCode& code, std::string_view name);

}  // namespace zub
