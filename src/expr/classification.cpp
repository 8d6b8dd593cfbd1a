// What owners of an expression want to know about its code.

#include <algorithm>
#include <numbers>

#include "expr/code.h"
#include "expr/operators/operator.h"

namespace zub {
namespace {

/// The item of an expression that has just one, without a minus.
const Item* sole_item(const ExprCode& code) {
  // A minus is a flag on the item, so -X is also a single item. It is refused here because callers
  // would otherwise take it for X itself. The pointer is into `code` and lasts no longer than its
  // items.
  return code.items.size() == 1 && !code.items[0].negated ? &code.items[0] : nullptr;
}

std::optional<int> sole_index(const ExprCode& code, ItemKind kind) {
  const Item* item = sole_item(code);
  if (!item || item->kind != kind) return std::nullopt;
  return item->index;
}

// A neighbour operator such as pre() keeps its variable in its own `index` and has no variable
// item as operand, so it has to be recognised separately.
bool reads_variable(const Item& item) {
  return item.kind == ItemKind::variable ||
         (item.kind == ItemKind::operation && item.op->syntax == Syntax::neighbour);
}

template <class Predicate>
std::vector<int> distinct_indices(const ExprCode& code, Predicate wanted) {
  std::vector<int> indices;
  for (const Item& item : code.items) {
    if (wanted(item)) indices.push_back(item.index);
  }
  // std::unique drops only adjacent duplicates, so the sort must come first: 7, 3, 7 becomes 3, 7,
  // 7 and then 3, 7.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

}  // namespace

// Counts references, not distinct variables: X+X gives nvar 2. The variable inside a neighbour
// operator does not add to nvar.
ExprCounts check_expr(const ExprCode& code, VariableTypes types) {
  ExprCounts counts;
  for (const Item& item : code.items) {
    if (item.kind == ItemKind::record_column) ++counts.nc;
    if (item.kind == ItemKind::operation) {
      counts.ntype2 += item.op->is_type2();
      counts.ntype3 += item.op->is_type3();
    }
    if (item.kind != ItemKind::variable) continue;
    ++counts.nvar;
    if (types == VariableTypes::ignored) continue;
    counts.ntype2 += variable(item.index).VTyp == VariableType::whole_column;
    counts.ntype3 += variable(item.index).VTyp == VariableType::episode;
  }
  return counts;
}

std::optional<double> as_constant(const ExprCode& code) {
  const Item* item = sole_item(code);
  if (item && item->kind == ItemKind::constant) return item->value;
  // pi is compiled as an operation, not as a constant. As there is just one item, the search can
  // only find that one.
  if (item && uses_operator(code, "pi")) return std::numbers::pi;
  return std::nullopt;
}

std::optional<VariableId> as_variable(const ExprCode& code) { return sole_index(code, ItemKind::variable); }

std::optional<int> as_record_column(const ExprCode& code) {
  return sole_index(code, ItemKind::record_column);
}

VariableList variables_of(const ExprCode& code) { return distinct_indices(code, reads_variable); }

std::vector<int> record_columns_of(const ExprCode& code) {
  return distinct_indices(code, [](const Item& item) { return item.kind == ItemKind::record_column; });
}

bool reads_its_case_only(const ExprCode& code) {
  // The flag of the whole expression also covers pre() of the variable being defined, which the
  // parser records in the code and not in the operator.
  if (code.has_state) return false;
  return std::ranges::all_of(code.items, [](const Item& item) {
    // The markers of an if compute nothing themselves, and the items in its branches are checked
    // in this same loop. Kinds not listed give false, so a new ItemKind is refused until it is
    // added here. An expression without items gives true.
    switch (item.kind) {
      case ItemKind::constant:
      case ItemKind::variable:
      case ItemKind::then_branch:
      case ItemKind::else_branch:
      case ItemKind::end_of_branches: return true;
      case ItemKind::operation: return !item.op->has_state && !item.op->is_type2() && !item.op->is_type3();
      default: return false;  // a field of the record, a matrix, a name list or an integral
    }
  });
}

bool uses_operator(const ExprCode& code, std::string_view name) {
  return std::ranges::any_of(code.items, [name](const Item& item) {
    return item.kind == ItemKind::operation && item.op->name == name;
  });
}

}  // namespace zub
