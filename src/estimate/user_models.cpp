/*
 * Runs the commands that estimate a function written by the user. Each one describes itself in a
 * `UserModelKind` and ends in `estimate_user_model`, which checks the function, settles the
 * options, wraps the function as a model and starts the estimation with callbacks for the starting
 * values and the table. The first three commands come through `user_model_command`, which checks
 * the command and prints a title; the rate model skips that step and brings its own pieces. If a
 * file of residuals is wanted, the function is evaluated once more at the estimates.
 */
#include "estimate/user_models.h"

#include <algorithm>

#include "command/command.h"
#include "estimate/coefficient_columns.h"
#include "estimate/commands.h"
#include "estimate/estimation.h"
#include "estimate/user_model_function.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// What sets the four commands apart.
struct UserModelKind {
  EstimationKind estimation;
  // `UserModelFunction` keeps only a view of this text, so it must outlive the model; the commands
  // pass literals.
  std::string_view protocol_title;
  UnitSource* pieces = nullptr;  ///< what the function is summed over; null for the cases
};

// The evaluator works on the context of the pieces, so the source must live as long as the
// evaluator.
FunctionEvaluator evaluator_of(const UserFunction& function, const UnitSource* pieces) {
  return pieces ? FunctionEvaluator(function, pieces->context(), pieces->size())
                : FunctionEvaluator(function);
}

/// Checks that the function can be estimated, and says how it is summed.
Status introduce(const UserFunction& function, const UnitSource* pieces) {
  newline();
  if (function.FNArgN() == 0) return fail("Error: function should contain at least one argument.\n");
  if (function.con) return fail(Message::bad_function);
  // Functions with a positive `ntype3` are accepted only when there are pieces to sum over.
  if (function.ntype3 > 0 && !pieces) return fail(Message::episode_variables_refused);
  if (function.FVFlg) {
    prn_feval(function);
    if (pieces) pieces->describe();
    newline();
  }
  newline();
  return Status::ok;
}

/// Prints the table of estimates; values only when there are no covariances.
void gm_coeff(const UserFunction& function, const Estimates& estimates, const NumberFormat& format) {
  constexpr std::string_view name_heading = "Parameter";
  // The column fits the longest name but never gets narrower than its heading: if no name exceeds
  // 4 characters it is 9 wide, and a name of 4 is followed by 5 extra blanks.
  const Index name_width = std::max(function.FNMLen(), std::ssize(name_heading));
  const auto print_label = [&](std::string_view index, std::string_view name) {
    printf1("%3s  %s  ", index, name);
    prnchar(' ', name_width - std::ssize(name));
  };

  print_label("Idx", name_heading);
  print_coefficient_headings(format, "Value", "Value/E");
  newline();
  // The 7 characters are the index of 3, the two blanks before the name and the two after it, as
  // `print_label` sets them.
  print_rule(std::ssize(std::string_view("Idx    ")) + name_width + coefficient_columns_width(format));
  for (Index k = 0; k < function.FNArgN(); ++k) {
    print_label(std::to_string(k + 1), function.FNArgDef[k]);
    if (estimates.covariance) {
      print_coefficient_columns(format, estimates.Par[k], estimates.standard_error(k));
    } else {
      results().number(format, estimates.Par[k]);
    }
    newline();
  }
  if (is_usable(estimates.LConv)) newline();
}

/// The function's value for each case, summed over its pieces if it has any; nothing where that fails.
Array<std::optional<double>> case_values(const UserFunction& function, const UnitSource* pieces,
                                         std::span<const double> arguments) {
  FunctionEvaluator evaluator = evaluator_of(function, pieces);
  const EvalContext context = pieces ? pieces->context() : EvalContext();
  Array<double> unit_values(pieces ? pieces->size() : data_matrix.NOC);
  // One pass computes all units. Only if it reports a failure is each unit evaluated again by
  // itself, to find the cases concerned.
  const bool some_fail = static_cast<bool>(evaluator.get_unit_values(arguments, unit_values));

  // Sums start at 0, so a case to which no piece belongs gets 0 and not an error.
  Array<std::optional<double>> values(data_matrix.NOC, 0.0);
  for (Index unit = 0; unit < std::ssize(unit_values); ++unit) {
    std::optional<double>& sum = values[context.case_of(unit)];
    if (some_fail) {
      const FunctionValue alone = evaluator.get_fival(arguments, unit);
      // One failing piece empties the whole case, and later pieces cannot refill it: pieces of
      // 1.5, an error and 2.0 give nothing, not 3.5.
      if (failed(alone.error)) sum.reset();
      unit_values[unit] = alone.value;
    }
    if (sum) *sum += unit_values[unit];
  }
  return values;
}

/// Writes the file of pres=.
void gm_pres(const ParameterStore& pm, const NumberFormat& format,
             std::span<const std::optional<double>> values) {
  Writer& out = *pm.PMResFd;
  for (Index i = 0; i < std::ssize(values); ++i) {
    out.print("%6d ", i + 1);
    // A case without a value keeps its numbered line, with a word in place of the value and the
    // variables, so the file has one line per case.
    if (values[i]) {
      out.number(format, *values[i]);
      for (const VariableId id : pm.PMVIdx) out.number(variable(id).record_format(), get_data(id, i));
    } else {
      out.write("error");
    }
    out.newline();
  }
  if (failed(pm.PMResFd->check())) return;
  printf1("Residuals written to: %s\n", pm.PMResFd->name());
}

Status estimate_user_model(Command& command, const UserModelKind& kind) {
  const ParameterStore* pm = command.parm(Rhs::function, Need::required);
  if (!pm) return Status::failed;
  // A copy, because the flag below may be changed while the stored parameters are constant.
  UserFunction function = *pm->function;
  if (kind.pieces) function.FVFlg = true;  // summed even if it names no variable
  if (failed(introduce(function, kind.pieces))) return Status::failed;

  EstimationOptions options = set_mldef(*pm, kind.estimation);
  // This comes after `set_mldef` and so overrides the command's choice. Covariances need a
  // function that is summed over data and more cases than arguments: 5 arguments with 5 cases get
  // none, with 6 they can.
  if (!function.FVFlg || function.FNArgN() >= data_matrix.NOC) options.CCTyp = CovarianceType::none;
  UserModelFunction model(evaluator_of(function, kind.pieces), function.FNArgN(), kind.protocol_title);
  // The callbacks hold references to local variables, so they are valid only during this call.
  const ModelSteps steps{
      .print_start = [&](std::span<const double> start) { static_cast<void>(prn_fsval(function, {start})); },
      .print_table = [&](const Estimates& estimates) { gm_coeff(function, estimates, pm->PMTFmt); }};
  const auto estimates = run_estimation(*pm, model, options, steps);
  // Without usable estimates the command fails here, before any residuals are computed.
  if (!estimates || !is_usable(estimates->LConv)) return Status::failed;

  // A function of the parameters alone has no values per case.
  if (pm->PMResFd && function.FVFlg) {
    gm_pres(*pm, pm->PMFmt.or_default(12, 4), case_values(function, kind.pieces, estimates->Par));
  }
  return Status::ok;
}

Status user_model_command(Command& command, std::string_view title, const UserModelKind& kind) {
  // The check comes first, so a refused command prints no title.
  if (!command.check_cmd(Echo::word_only)) return Status::failed;
  print_title(title);
  return estimate_user_model(command, kind);
}

}  // namespace

Status fml(Command& command) {
  return user_model_command(command, "ML estimation of user-defined model.",
                            {EstimationKind::maximum_likelihood, "User-defined log-likelihood."});
}

Status fmin(Command& command) {
  return user_model_command(command, "Function minimization.",
                            {EstimationKind::minimisation, "General function minimization."});
}

Status freg(Command& command) {
  return user_model_command(command, "Nonlinear regression.",
                            {EstimationKind::regression, "Nonlinear regression."});
}

Status estimate_user_rate_model(Command& command, UnitSource& pieces) {
  // The address of a reference is never null, so this model is always summed over its pieces.
  return estimate_user_model(command,
                             {EstimationKind::maximum_likelihood, "User-defined rate model.", &pieces});
}

}  // namespace zub
