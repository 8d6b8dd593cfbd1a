// Operators that look into matrices: recoding tables, dimensions, indices and vectors.

#include "store/matrices.h"

#include "base/sorting.h"
#include "expr/operators/families.h"
#include "expr/operators/operands.h"
#include "expr/operators/rules.h"
#include "store/data_access.h"
#include "store/namelists.h"

namespace zub {
namespace {

using namespace rules;

/// recode(x,M) and recode1(x,M,otherwise): the second column of the first row of M that begins with x.
template <Index otherwise>
EvalError recode(const OperatorCall& call) {
  const Matrix* table = find_matrix(object_of(call.item).index);
  if (!table || table->cols() < 2) return EvalError::undefined_reference;
  OperatorMemory& memory = call.memory();
  if (!std::exchange(memory.started, true)) {
    const Array<double> keys = table->column(0);
    const Order order = sortdp(keys);
    memory.table = gather(keys, order);
    memory.answers = gather(table->column(1), order);
  }
  return fill_result(call, [&](Index lane) {
    const double x = call.operand(0)[lane];
    const auto key = std::lower_bound(memory.table.begin(), memory.table.end(), x);
    if (key == memory.table.end() || *key != x) return call.operand(otherwise)[lane];
    return memory.answers[key - memory.table.begin()];
  });
}

struct Dimensions {
  Index rows = 1;
  Index cols = 1;
};

/// The most rows and columns among the objects in the argument of row or col.
Dimensions measure(const Item& operation) {
  Dimensions most;
  const Items argument(&operation - operation.length + 2, &operation);
  for (Index i = 0; i < std::ssize(argument); ++i) {
    const Item& item = argument[i];
    Dimensions own;
    if (item.kind == ItemKind::measured) {
      i += item.length;
    } else if (item.kind == ItemKind::variable || item.kind == ItemKind::namelist) {
      own.rows = data_matrix.NOC;
    } else if (const Matrix* matrix = item.kind == ItemKind::matrix ? find_matrix(item.index) : nullptr) {
      own = {matrix->rows(), matrix->cols()};
    } else if (item.kind == ItemKind::operation) {
      if (item.op->name == "<>") own.rows = item.operands;
      if (item.op->name == "<>'") own.cols = item.operands;
    }
    most = {std::max(most.rows, own.rows), std::max(most.cols, own.cols)};
  }
  return most;
}

EvalError row_count(const OperatorCall& call) { return broadcast(call, measure(call.item).rows); }
EvalError column_count(const OperatorCall& call) { return broadcast(call, measure(call.item).cols); }

/// A matrix, a variable or a namelist, seen as a table.
class IndexedObject {
 public:
  explicit IndexedObject(const Item& reference) : sign_(reference.negated ? -1 : 1) {
    if (reference.kind == ItemKind::matrix) matrix_ = find_matrix(reference.index);
    if (reference.kind == ItemKind::variable) variables_ = std::span(&reference.index, 1);
    if (reference.kind == ItemKind::namelist) variables_ = namelists()[reference.index].NLVIdx;
  }

  Index rows() const { return matrix_ ? matrix_->rows() : data_matrix.NOC; }
  Index cols() const { return matrix_ ? matrix_->cols() : std::ssize(variables_); }
  double operator()(Index i, Index j) const {
    return sign_ * (matrix_ ? (*matrix_)(i, j) : get_data(variables_[j], i));
  }

 private:
  const Matrix* matrix_ = nullptr;
  std::span<const VariableId> variables_;
  double sign_;
};

/// The sum of all elements, then the sum of each row, then that of each column.
Array<double> margins(const IndexedObject& object) {
  Array<double> sums(1 + object.rows() + object.cols());
  for (Index i = 0; i < object.rows(); ++i) {
    for (Index j = 0; j < object.cols(); ++j) {
      const double element = object(i, j);
      sums[0] += element;
      sums[1 + i] += element;
      sums[1 + object.rows() + j] += element;
    }
  }
  return sums;
}

/// An element, by indices from 1. An index of 0 or less sums over its dimension.
EvalResult look_up(const OperatorCall& call, const IndexedObject& object, Index row, Index col) {
  if (row > object.rows() || col > object.cols()) return EvalError::bad_indices;
  if (row > 0 && col > 0) return object(row - 1, col - 1);
  Array<double>& sums = call.memory().table;
  if (sums.empty()) sums = margins(object);
  if (row > 0) return sums[row];
  return sums[col > 0 ? object.rows() + col : 0];
}

inline constexpr Index all = 0;  ///< in place of the operand that holds an index

/// A(i,j), A(i,.), A(.,j) and A(.,.).
template <Index row_operand, Index column_operand>
EvalError element(const OperatorCall& call) {
  const IndexedObject object(object_of(call.item));
  return fill_result(call, [&](Index lane) {
    const auto index = [&](Index operand) {
      return operand == all ? 0 : truncated(call.operand(operand)[lane]);
    };
    return look_up(call, object, index(row_operand), index(column_operand));
  });
}

/// Over a column the indices of its first position hold for all.
template <ValueRule rule>
EvalError as_at_first_position(const OperatorCall& call) {
  const EvalError error = rule({call.item, {call.units[0], 1}, call.scope, call.columns, call.stride});
  return failed(error) ? error : broadcast(call, call.result()[0]);
}

template <Index row_operand, Index column_operand>
constexpr Operator index_form(std::string_view name, int code, int arity) {
  constexpr ValueRule rule = element<row_operand, column_operand>;
  return {.name = name, .code = code, .arity = arity, .value = rule, .column = as_at_first_position<rule>};
}

/// A(k): column k, each unit reading the row of its own position, so that a range that begins further
/// down (a run of rows in mexpr1) reads its own rows.
EvalError whole_column(const OperatorCall& call) {
  const IndexedObject object(object_of(call.item));
  const int k = truncated(call.operand(1)[0]);
  if (k < 1 || k > object.cols()) return EvalError::bad_indices;
  if (object.rows() == 0) return EvalError::no_cases;
  const MatrixPosition position = call.context().matrix.value_or(MatrixPosition{});
  return fill_result(
      call, [&](Index lane) { return object(position.row_of(call.units[lane]) % object.rows(), k - 1); });
}

/// <a,b,...> and <a,b,...>'. Each element is taken at the first position.
template <Index (MatrixPosition::*place_of)(Index) const>
EvalError vector_elements(const OperatorCall& call) {
  std::vector<double> elements;
  for (Index k = 0; k < call.item.operands; ++k) elements.push_back(call.operand(k)[0]);
  const MatrixPosition position = call.context().matrix.value_or(MatrixPosition{});
  return fill_result(
      call, [&](Index j) { return elements[(position.*place_of)(call.units[j]) % elements.size()]; });
}

// clang-format off
constexpr Operator rows[] = {
    index_form<all, all>("(.,.)", 196, 1),
    index_form<all, 1>("(.,j)", 197, 2),
    index_form<1, all>("(i,.)", 198, 2),
    index_form<1, 2>("(i,j)", 199, 3),
    {.name = "recode", .code = 413, .arity = 2, .value = recode<0>, .column = no_column_form,
     .syntax = Syntax::matrix_second},
    {.name = "recode1", .code = 414, .arity = 3, .value = recode<2>, .column = no_column_form,
     .syntax = Syntax::matrix_second},
    {.name = "row", .code = 415, .arity = 1, .value = row_count, .syntax = Syntax::measure},
    {.name = "col", .code = 416, .arity = 1, .value = column_count, .syntax = Syntax::measure},
    {.name = "(k)", .code = 1697, .arity = 2, .column = whole_column},
    {.name = "<>'", .code = 1698, .column = vector_elements<&MatrixPosition::column_of>,
     .syntax = Syntax::variadic},
    {.name = "<>", .code = 1699, .column = vector_elements<&MatrixPosition::row_of>,
     .syntax = Syntax::variadic},
};
// clang-format on

}  // namespace

OperatorRows matrix_operators() { return rows; }

}  // namespace zub
