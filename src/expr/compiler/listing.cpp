// The listing of compiled code. The numeric codes exist for this purpose only.

#include "base/output.h"
#include "expr/compiler.h"
#include "expr/operators/operator.h"
#include "store/matrices.h"

namespace zub {
namespace {

// Where the codes of each kind of item begin.
constexpr int IAOFFS = 2000;   ///< intermediate parameters
constexpr int FAOFFS = 3000;   ///< arguments
constexpr int NLOFFS = 7000;   ///< namelists
constexpr int MOFFS = 8000;    ///< matrices
constexpr int VOFFS = 10000;   ///< variables
constexpr int COFFS = 50000;   ///< fields of the input record
constexpr int IFTYP = 150000;  ///< the markers of an if, by its depth

constexpr int colon_code = 98;
constexpr int range_code = 99;
constexpr int integral_code = 184;
constexpr int measured_code = 417;
constexpr int t_code = 1969;

/// One line of the listing.
struct ListedItem {
  int typ = 0;
  double val = 0;
  int idx = 0;
  std::string name;
};

// Declared ahead because an indexing operation lists the object it indexes, which leads back here.
ListedItem listed(const Item& item, Index position);

ListedItem reference(int base, int index, std::string name = {}) {
  return {base + index, static_cast<double>(index), base + index, std::move(name)};
}

ListedItem listed_operation(const Item& item) {
  const Operator& op = *item.op;
  ListedItem line = {op.code, static_cast<double>(item.operands)};
  if (op.syntax == Syntax::name_test || op.syntax == Syntax::neighbour) line.val = item.index;
  // The operands of x[] include the tested value, so x[1,2] has three and shows 2, the number of
  // list entries.
  if (op.name == "x[]") --line.val;
  if (op.syntax == Syntax::string_first && item.object != 0) line.val = VOFFS + object_of(item).index;
  // For the index forms, such as (i,j), this column shows the type of the indexed object: 8002 for
  // matrix 2, or -8002 under a unary minus. Position 0 will do, since an object is not a marker of
  // an integral.
  if (op.name.starts_with('(')) line.idx = listed(object_of(item), 0).typ;
  return line;
}

ListedItem listed_without_sign(const Item& item, double position) {
  switch (item.kind) {
    case ItemKind::constant:
    case ItemKind::precomputed: return {0, item.value};
    case ItemKind::variable: return reference(VOFFS, item.index, variable(item.index).VName);
    case ItemKind::record_column:
      // The base passed is VOFFS, so field 3 shows 50003 as type and index but 40003 as value.
      return reference(VOFFS, COFFS - VOFFS + item.index, "c" + std::to_string(item.index));
    case ItemKind::matrix: return reference(MOFFS, item.index, matrix_slot(item.index).MatName);
    case ItemKind::namelist: return reference(NLOFFS, item.index);
    case ItemKind::parameter: return {IAOFFS + item.index};
    case ItemKind::argument: return {FAOFFS + item.index};
    case ItemKind::integration_variable: return {t_code};
    case ItemKind::operation: return listed_operation(item);
    // The three markers of an if share the type that its depth gives; the value 1, 2 or 3 tells
    // them apart.
    case ItemKind::then_branch: return {IFTYP + item.index, 1, 0, "special"};
    case ItemKind::else_branch: return {IFTYP + item.index, 2, 0, "special"};
    case ItemKind::end_of_branches: return {IFTYP + item.index, 3, 0, "special"};
    case ItemKind::integral_start:
      return {integral_code, static_cast<double>(item.op->code - item.op->arity)};
    // This marker and the next take the codes just below that of their operator and show their own
    // position.
    case ItemKind::upper_bound: return {item.op->code - 2, position};
    case ItemKind::integrand: return {item.op->code - 1, position};
    case ItemKind::measured: return {measured_code};
    case ItemKind::list_range: return {range_code};
    case ItemKind::list_colon: return {colon_code};
  }
  return {};
}

ListedItem listed(const Item& item, Index position) {
  ListedItem line = listed_without_sign(item, position);
  // A unary minus shows as a negative type. A constant has type 0 and carries its sign in the
  // value.
  if (item.negated) line.typ = -line.typ;
  return line;
}

}  // namespace

void parse(const ExprCode& code) {
  printf1(" Cnt         Typ         Val         Idx\n");
  print_rule(40);
  // Items are listed as stored, operands above their operation: 2*3 gives 2, then 3, then the
  // product.
  for (Index i = 0; i < std::ssize(code.items); ++i) {
    const ListedItem line = listed(code.items[i], i);
    printf1("%4d  %10d  %10.1f  %10d  %s\n", i, line.typ, line.val, line.idx, line.name);
  }
}

}  // namespace zub
