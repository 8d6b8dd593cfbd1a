/*
 * Settles the variables and the case order of an output command; an empty optional tells the
 * caller to stop.
 */
#include "data/output/choice.h"

#include "base/messages.h"
#include "store/data_access.h"

namespace zub {

std::optional<VariableList> chosen_variables(const ParameterStore& pm) {
  if (pm.PMKeep && pm.PMDrop) return fail(Message::keep_with_drop);
  VariableList variables = pm.PMKeep ? pm.PMVIdx : variable_table.order;
  // What remains keeps the order of the variable table; a name in drop= changes nothing else.
  if (pm.PMDrop) std::erase_if(variables, [&](VariableId id) { return is_listed(id, pm.PMVIdx); });
  if (variables.empty()) return fail("No variables selected.\n");
  return variables;
}

std::optional<Order> chosen_case_order(const ParameterStore& pm) {
  if (pm.PM1VIdx.empty()) return identity_order(data_matrix.NOC);
  return vsort(pm.PM1VIdx, {.report = true});
}

}  // namespace zub
