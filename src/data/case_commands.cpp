// tsel and cwt: which cases count, and how much.

#include <cmath>

#include "base/constants.h"
#include "data/commands.h"
#include "data/current_cases.h"
#include "data/weights.h"
#include "expr/evaluator.h"
#include "expr/matrix_expression.h"
#include "store/data_access.h"
#include "store/dependents.h"

namespace zub {
namespace {

void announce_selection(std::string_view text) { printf1("New temporary case selection: %s\n", text); }

std::optional<Array<double>> case_expression_values(ExprCode code, std::string_view text) {
  // Checked before the announcement, so a refused expression is not announced as a selection.
  if (check_expr(code, VariableTypes::ignored).ntype2 > 0) {
    return fail("Error: tsel expressions may not contain type 2 operators.\n");
  }
  announce_selection(text);
  Array<double> values(data_matrix.NOCDM);
  // Evaluation stops at the first case that fails; units count from 0 and the message from 1.
  if (const UnitError stop = Evaluator(std::move(code)).evaluate(0, values)) {
    printf1("Error: can't evaluate tsel expression in case %d.\n", stop.unit + 1);
    prn_emsg2(stop.error);
    return std::nullopt;
  }
  return values;
}

std::optional<Array<double>> matrix_expression_values(std::string_view text) {
  const std::optional<ExprCode> code = get_mexpr(text);
  // The matrix needs one row for each stored case, whatever the current number of cases is. If the
  // text could not be parsed, this test is passed over and the message below serves both failures.
  if (code && (code->MatExprRow != data_matrix.NOCDM || code->MatExprCol != 1)) {
    return fail("Error: matrix expression must result in NOC x 1 matrix.\nFound a %d x %d matrix.\n",
                code->MatExprRow, code->MatExprCol);
  }
  const std::optional<MatrixOperand> result = code ? eval_mexpr(*code) : std::nullopt;
  if (!result) return fail("Error: can't evaluate the tsel expression.\n");
  announce_selection(text);
  return result->MX.column(0);
}

/// The stored rows for which the expression is not zero.
std::optional<Order> selected_rows(std::string_view text) {
  ParseResult parsed = v_parse(text);
  // Text that does not parse as an expression over cases is tried as a matrix expression, so the
  // first parse error is not reported here.
  const auto values =
      parsed.ok() ? case_expression_values(std::move(parsed.code), text) : matrix_expression_values(text);
  if (!values) return std::nullopt;
  Order rows = identity_order(data_matrix.NOCDM);
  // Negative values select a case as well, since the size alone counts. Written as a negated
  // comparison, the test also drops values that are not a number.
  std::erase_if(rows, [&](int row) { return !(std::abs((*values)[row]) > EPSI2); });
  if (rows.empty()) return fail("Error: number of selected cases is zero.\n");
  rows.shrink_to_fit();
  return rows;
}

Status start_selection(std::string_view text) {
  std::optional<Order> rows = selected_rows(text);
  if (!rows) return Status::failed;
  // Without weights each case counts as 1, so the sum is the number of rows. It is tested before
  // map_cases, so that a selection without usable weight never takes effect.
  const std::optional<double> sum = case_weights.WIVar ? sum_of_weights(*rows) : std::ssize(*rows);
  if (!sum) return Status::failed;
  if (!(*sum > EPSI2)) return fail("Error: sum of weights for selected cases is almost zero.\n");

  map_cases(CaseMapping::selection, std::move(*rows));
  scale_weights(*sum);
  printf1("Number of selected cases: %d\n", data_matrix.NOC);
  if (!case_weights.WIVar) return Status::ok;
  printf1("Corresponding sum of weights: %lg", *sum);
  if (case_weights.WSumS > 0) printf1(" (adjusted to: %lg).", case_weights.WSumS);
  newline();
  return Status::ok;
}

Status end_selection() {
  // A replication is a different mapping and is not ended by tsel=off.
  if (data_matrix.mapping != CaseMapping::selection) return ignored("No active case selection");
  tsel_off(Announce::change_and_cases);
  // All cases are back, so the weights have to be set for them anew.
  return set_cwt(WeightReport::sum);
}

/// The total that "(wnorm)" or "(wnorm=x)" asks for; 0 when there is no parameter.
std::optional<double> read_requested_total(Scanner& scan) {
  if (scan.peek() != '(') return 0;
  if (scan.accept("(wnorm)")) return data_matrix.NOC;
  // "(wnorm=50)" gives 50. A missing number, a total that is not positive or a missing bracket
  // gives no value, which cwt reports as a syntax error. This keeps 0 free to mean that no total
  // was asked for.
  const std::optional<double> total = scan.accept("(wnorm=") ? scan.real() : std::nullopt;
  return total > 0 && scan.accept(')') ? total : std::nullopt;
}

}  // namespace

Status tsel(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  if (!data_matrix.DMDef) return ignored("No data matrix");
  const std::string_view text = command.arguments().substr(1);  // behind the '='
  if (text == "off") return end_selection();

  // The old selection and replication end before the new expression is evaluated, because it is
  // evaluated over all stored cases. If it fails, the old selection does not come back: all cases
  // are current, and the weights are set for them below.
  discard_case_dependents(true);
  tsel_off(Announce::change);
  repsel_off();
  if (!failed(start_selection(text))) return Status::ok;
  static_cast<void>(set_cwt(WeightReport::sum));  // the command fails either way
  return Status::failed;
}

Status cwt(Command& command) {
  if (!data_matrix.DMDef) {
    printf1("%s\n", command.text());  // the echo; without a data matrix no form of the command is checked
    return ignored("No data matrix");
  }
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const bool had_weights = case_weights.WIVar.has_value();
  if (had_weights) printf1("Previously defined case weights turned off.\n");
  // The old weights go before the new definition is read, so a syntax error or an unknown variable
  // leaves the data without weights.
  turn_weights_off();

  Scanner scan(command.arguments());
  if (scan.rest() == "=off") return had_weights ? Status::ok : ignored("No case weights defined");
  // The parts are read in the order of the command: "(wnorm=50)=w" gives the total 50, then the
  // equals sign, then the variable w.
  const std::optional<double> total = read_requested_total(scan);
  if (!total || !scan.accept('=')) return fail(Message::syntax);
  const std::optional<VariableId> id = get_vidx(scan.rest());
  if (!id) return fail("Error: undefined variable.\n");
  set_case_weights({.WIVar = id, .WSumS = *total});
  return set_cwt(WeightReport::sum);
}

}  // namespace zub
