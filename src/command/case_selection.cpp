#include "command/case_selection.h"

#include <cmath>

#include "base/constants.h"
#include "base/messages.h"
#include "store/data_access.h"

namespace zub {

void CaseSelection::prn_sve() const {
  if (SVEFlg()) printf1("Case selection: %s\n", SVESTR);
}

bool CaseSelection::eval_sve(Index) const { return !SVEFlg(); }

Order CaseSelection::cases() const {
  Order selected = identity_order(data_matrix.NOC);
  if (SVEFlg()) std::erase_if(selected, [this](int i) { return !eval_sve(i); });
  return selected;
}

Order CaseSelection::cases(std::optional<VariableId> filter) const {
  Order selected = cases();
  if (filter) std::erase_if(selected, [&](int i) { return !(std::abs(get_data(*filter, i)) >= EPSI1); });
  return selected;
}

void CaseSelection::report(const Order& cases) const {
  if (SVEFlg()) printf1("Number of selected cases: %d\n", cases.size());
  if (cases.empty()) p_err(Message::no_cases_selected);
}

Array<double> CaseSelection::getd1(VariableId id, std::optional<VariableId> filter, bool with_report) const {
  const Order selected = cases(filter);
  if (with_report) report(selected);
  return get_column(id, selected);
}

CaseSelection::Pairs CaseSelection::getd2(VariableId x, VariableId y, bool with_report) const {
  const Order selected = cases();
  if (with_report) report(selected);
  return {get_column(x, selected), get_column(y, selected)};
}

}  // namespace zub
