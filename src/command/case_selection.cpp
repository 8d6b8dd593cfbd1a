/*
 * Decides which cases take part in a command by evaluating the selection expression, for one case
 * in `eval_sve` or for the whole data matrix in `cases`. The `getd` functions fetch columns for
 * the resulting list. Without an evaluator every case is selected.
 */
#include "command/case_selection.h"

#include <cmath>

#include "base/constants.h"
#include "base/messages.h"
#include "expr/evaluator.h"
#include "store/data_access.h"

namespace zub {
namespace {

// Not-a-number fails the comparison and so does not select.
bool selects(double value) { return std::abs(value) > EPSI1; }

void report_failure(EvalError error, Index current_case) {
  // Cases are numbered from 0 inside and from 1 in messages.
  printf1("Error (%d): can't evaluate sel expression in case %d (ignored).\n", static_cast<int>(error),
          current_case + 1);
}

}  // namespace

// Copies of a selection share one evaluator through the pointer.
CaseSelection::CaseSelection(std::string text, ExprCode code)
    : SVESTR(std::move(text)), evaluator_(std::make_shared<Evaluator>(std::move(code))) {}

void CaseSelection::prn_sve() const {
  if (SVEFlg()) printf1("Case selection: %s\n", SVESTR);
}

bool CaseSelection::eval_sve(Index current_case) const {
  if (!SVEFlg()) return true;
  const auto [value, error] = evaluator_->v_eval1(current_case);
  if (failed(error)) report_failure(error, current_case);
  return !failed(error) && selects(value);
}

Order CaseSelection::cases() const {
  Order selected = identity_order(data_matrix.NOC);
  if (!SVEFlg()) return selected;
  Array<double> values(data_matrix.NOC);
  Index first = 0;
  // Each evaluation runs until it finishes or a case fails; it is then resumed behind that case. A
  // failure at index 4 is reported as case 5, and work continues at index 5.
  while (const UnitError stop = evaluator_->evaluate(first, std::span(values).subspan(first))) {
    report_failure(stop.error, stop.unit);
    first = stop.unit + 1;
  }
  // `selected` is still 0, 1, 2, ... here, so its items index `values` directly.
  std::erase_if(selected, [&](int i) { return !selects(values[i]); });
  return selected;
}

Order CaseSelection::cases(std::optional<VariableId> filter) const {
  Order selected = cases();
  // Negating `>=`, rather than writing `<`, also drops cases whose filter value is not-a-number.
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
  // One list serves both columns, so that `x[i]` and `y[i]` come from the same case.
  const Order selected = cases();
  if (with_report) report(selected);
  return {get_column(x, selected), get_column(y, selected)};
}

}  // namespace zub
