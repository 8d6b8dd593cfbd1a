/*
 * Treats the variables from index older_variables_ to the end of the variable table as the new
 * ones: list() gives that stretch and discard() clears it.
 */
#include "data/new_variables.h"

#include "store/cases.h"

namespace zub {

VariableList NewVariables::list() const {
  return {variable_table.order.begin() + older_variables_, variable_table.order.end()};
}

bool NewVariables::allocate(Index rows) {
  try {
    alloc_vdat(list(), rows);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// With the mark at the end of the table, the destructor's discard spares these variables.
void NewVariables::keep() { older_variables_ = variable_table.NVAR(); }

void NewVariables::create_data_matrix(int rows) {
  for (const VariableId id : list()) modify_variable(id).VDPtr.resize(rows);
  set_stored_rows(rows, rows);
  set_case_weights({.WSum = static_cast<double>(rows)});
  keep();
}

void NewVariables::discard() { clear_avar(older_variables_); }

}  // namespace zub
