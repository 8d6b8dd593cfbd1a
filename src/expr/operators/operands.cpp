/*
 * Fetches the values of an operand for a batch of units. `read_operand` chooses a reader by the
 * kind of item, and the reader checks its source before it fills one value per unit. Values
 * buffered in the context take precedence over the data matrix. In a matrix expression a unit
 * stands for a row and a column, and smaller sources repeat by remainder, so empty ones must be
 * refused before any value is read.
 */
#include "expr/operators/operands.h"

#include <algorithm>

#include "store/data_access.h"
#include "store/matrices.h"
#include "store/namelists.h"

namespace zub {
namespace {

// Null means that nothing is buffered: the index is past the end of the table or its entry is not
// set.
const UnitValues* entry(std::span<const UnitValues> table, Index i) {
  return i < std::ssize(table) && table[i].is_set() ? &table[i] : nullptr;
}

// `values` needs room for one number per unit. It cannot fail, so errors must be found before the
// call.
template <class ValueOf>
EvalError read_units(UnitBatch units, std::span<double> values, ValueOf value_of) {
  for (Index lane = 0; lane < units.size(); ++lane) values[lane] = value_of(units[lane]);
  return EvalError::none;
}

EvalError read_from(UnitValues source, UnitBatch units, std::span<double> values) {
  return read_units(units, values, [source](Index unit) { return source[unit]; });
}

EvalError read_variable(VariableId id, UnitBatch units, const EvalContext& context,
                        std::span<double> values) {
  // Buffered values are used before the check, so they do not depend on the variable still being
  // defined.
  if (const UnitValues* buffered = entry(context.AVVAL, id)) return read_from(*buffered, units, values);
  if (const EvalError error = check_variable(id, context); failed(error)) return error;
  // Without a case selection or a matrix, consecutive units are consecutive cases, and one column
  // read from the first case replaces the separate lookups.
  if (units.size() > 1 && units.is_stretch() && context.cases.empty() && !context.matrix) {
    read_column(id, context.case_of(units[0]), values);
    return EvalError::none;
  }
  return read_units(units, values, [&](Index unit) { return get_data(id, data_case(context, unit)); });
}

EvalError read_matrix(MatrixId id, UnitBatch units, const EvalContext& context, std::span<double> values) {
  const Matrix* matrix = find_matrix(id);
  if (!matrix || !context.matrix) return EvalError::undefined_reference;
  const MatrixPosition position = *context.matrix;
  const double* elements = matrix->values().data();
  // A single element serves all units, so the step through the values is 0.
  if (matrix->size() == 1) return read_from({elements, 0}, units, values);
  // With equal column counts and no wrapping, units index the elements directly. Only the last
  // unit is compared with the size, so units must ascend.
  if (!position.matcol && matrix->cols() == position.cols && units[units.size() - 1] < matrix->size()) {
    return read_from({elements, 1}, units, values);
  }
  // Repeats the matrix in both directions: with 2 rows and 3 columns, position (2,4) reads element
  // (0,1), counted from 0.
  return read_units(units, values, [&](Index unit) {
    return (*matrix)(position.row_of(unit) % matrix->rows(), position.column_of(unit) % matrix->cols());
  });
}

EvalError read_namelist(int slot, UnitBatch units, const EvalContext& context, std::span<double> values) {
  const VariableList& members = namelists()[slot].NLVIdx;
  if (members.empty() || !context.matrix) return EvalError::undefined_reference;
  // `data_case` divides by the number of cases, so 0 must stop here.
  if (data_matrix.NOC == 0) return EvalError::no_cases;
  // The column of the position picks the variable and its row picks the case.
  return read_units(units, values, [&](Index unit) {
    return get_data(members[context.matrix->column_of(unit) % std::ssize(members)], data_case(context, unit));
  });
}

}  // namespace

EvalError read_operand(const Item& item, UnitBatch units, const EvalContext& context,
                       std::span<double> values) {
  // An item marked as a reference skips its reader, whatever its kind, and yields `item.value`.
  switch (item.is_reference ? ItemKind::constant : item.kind) {
    case ItemKind::variable: return read_variable(item.index, units, context, values);
    case ItemKind::matrix: return read_matrix(item.index, units, context, values);
    case ItemKind::namelist: return read_namelist(item.index, units, context, values);
    case ItemKind::record_column: {
      // Unlike a variable, a record field has no other source to fall back on.
      const UnitValues* field = entry(context.VCJVal, item.index);
      return field ? read_from(*field, units, values) : EvalError::undefined_reference;
    }
    default: std::ranges::fill(values, item.value); return EvalError::none;
  }
}

EvalError check_variable(VariableId id, const EvalContext& context) {
  if (!is_defined(id)) return EvalError::undefined_reference;
  return context.matrix && data_matrix.NOC == 0 ? EvalError::no_cases : EvalError::none;
}

// With 5 cases, row 7 of a matrix expression reads case 2.
Index data_case(const EvalContext& context, Index unit) {
  return context.matrix ? context.matrix->row_of(unit) % data_matrix.NOC : context.case_of(unit);
}

double variable_value(VariableId id, const EvalContext& context, Index unit) {
  const UnitValues* buffered = entry(context.AVVAL, id);
  return buffered ? (*buffered)[unit] : get_data(id, data_case(context, unit));
}

Evaluated<VariableId> string_argument(const OperatorCall& call) {
  if (call.item.object == 0) return EvalError::string_expected;
  const VariableId id = object_of(call.item).index;
  // Comes before the type test, so that `variable(id)` is only asked about a defined variable.
  if (const EvalError error = check_variable(id, call.context()); failed(error)) return error;
  if (!variable(id).is_string()) return EvalError::string_expected;
  return id;
}

// The pointer leads into the matrix table itself, so callers must not keep it beyond the life of
// the slot.
const Matrix* find_matrix(int slot) {
  if (slot >= std::ssize(matrix_table.slots) || !matrix_slot(slot).in_use()) return nullptr;
  return &matrix_slot(slot).MatVal;
}

}  // namespace zub
