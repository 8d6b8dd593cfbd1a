/*
 * Ends a selection or replication of cases. Dependents holding case numbers are discarded before
 * the mapping goes, and restore_all_cases can call both functions in turn because each returns at
 * once unless its own mapping is active.
 */
#include "data/current_cases.h"

#include "base/output.h"
#include "data/weights.h"
#include "store/cases.h"
#include "store/dependents.h"

namespace zub {

void tsel_off(Announce announce) {
  if (data_matrix.mapping != CaseMapping::selection) return;
  discard_case_dependents(announce != Announce::nothing);
  unmap_cases();
  if (announce != Announce::nothing) printf1("Temporary case selection turned off.\n");
  if (announce == Announce::change_and_cases) printf1("Number of cases: %d\n", data_matrix.NOC);
}

void repsel_off() {
  if (data_matrix.mapping != CaseMapping::replication) return;
  discard_case_dependents(true);
  unmap_cases();
  printf2("Repsel turned off.\n");
}

// Without a mapping it returns before set_cwt, so the weights stay untouched.
Status restore_all_cases(Announce announce) {
  if (data_matrix.mapping == CaseMapping::none) return Status::ok;
  tsel_off(announce);
  repsel_off();
  return set_cwt(WeightReport::errors_only);
}

}  // namespace zub
