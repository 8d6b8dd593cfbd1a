/*
 * Deletes variables in an order that keeps references from outliving them: namelists first, then
 * the case weights, then the dependents, and the variables themselves last. The helpers report
 * what they remove.
 */
#include "data/deletion.h"

#include <algorithm>

#include "base/output.h"
#include "data/weights.h"
#include "store/cases.h"
#include "store/namelists.h"

namespace zub {

void remove_namelist(int slot) {
  // The name must be printed before nl_free gives up the slot.
  printf1("Removed namelist: %s\n", namelists()[slot].NLName);
  nl_free(slot);
}

void remove_namelists_with(VariableId id) {
  for (int slot = 0; slot < std::ssize(namelists()); ++slot) {
    if (is_listed(id, namelists()[slot].NLVIdx)) remove_namelist(slot);
  }
}

void drop_weights() {
  if (case_weights.WIVar) printf1("Previously defined case weights turned off.\n");
  turn_weights_off();
}

void delete_variables(const VariableList& list) {
  for (const VariableId id : list) remove_namelists_with(id);
  if (case_weights.WIVar && is_listed(*case_weights.WIVar, list)) drop_weights();
  for (const DependentKind kind : built_on_variables) {
    // The definition test is repeated for each kind, because discarding an earlier dependent may
    // already have removed variables of the list.
    const auto is_used = [kind](VariableId id) { return is_defined(id) && dependent_uses(kind, id); };
    if (std::any_of(list.begin(), list.end(), is_used)) discard_dependent(kind, true);
  }
  for (const VariableId id : list) {
    if (is_defined(id)) clear_var(id);  // it may be listed twice, or have gone with the episode data
  }
}

}  // namespace zub
