// int and niset: numerical integration of a user-defined function, and the choice of the method.

#include "expr/function/function_evaluator.h"
#include "function/commands.h"
#include "numeric/integration/settings.h"

namespace zub {
namespace {

// One evaluator serves all calls of the integrand. The point x is passed as a list of one
// argument, which is why z_int insists on a function of exactly one. An evaluation error becomes
// an empty value.
std::optional<Quadrature> integral_of(const UserFunction& function, double a, double b) {
  FunctionEvaluator evaluator(function);
  const auto integrand = [&](double x) -> std::optional<double> {
    const FunctionValue result = evaluator.get_flval({&x, 1});
    if (failed(result.error)) return std::nullopt;
    return result.value;
  };
  return integrate(integrand, a, b);
}

}  // namespace

Status z_int(Command& command) {
  if (!command.check_cmd(Echo::word_only)) return Status::failed;
  print_title("Numerical integration.");
  const ParameterStore* pm = command.parm(Rhs::function, Need::required);
  if (!pm) return Status::failed;
  const UserFunction& function = *pm->function;
  if (function.ntype3 > 0) return fail(Message::episode_variables_refused);
  if (function.FNArgN() != 1) return fail("Error: function should contain exactly one argument.\n");
  printf1("Function argument: %s\n", function.FNArgDef.front());
  // The interval must have a positive length: 2 to 2 is refused, and so is a limit that is not a
  // number, because the negated comparison is then true.
  if (!pm->PMXYFlg || !(pm->PMY > pm->PMX)) return fail("Error: need a valid integration interval.\n");
  printf1("Integration interval: %lg -- %lg\n", pm->PMX, pm->PMY);
  prn_int();
  const IntegrationSettings& settings = integration_settings();
  if (settings.NINTMETH == IntegrationMethod::qng) printf1("Absolute error: %12.5e\n", settings.NINTAERR);

  const auto integral = integral_of(function, pm->PMX, pm->PMY);
  // Only a missing result is a failure. An integral that did not converge is still printed, with a
  // remark, and the command succeeds.
  if (!integral) return fail("Error in function evaluation.\n");
  printf1("Approximation: %s%s\n", pm->PMFmt(integral->value),
          integral->converged ? "" : " (not successful)");
  printf1("Number of function calls: %d\n", integral->calls);
  return Status::ok;
}

Status niset(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::integer, Need::required);
  if (!pm) return Status::failed;
  // The conversion accepts integers that match no enumerator, so the range is checked before the
  // settings are stored. That check relies on qng being the first method and qsimp the last.
  const IntegrationMethod method{pm->PMRHSI};
  // A relative goal of 0 therefore passes for QNG alone.
  const bool has_goal = method == IntegrationMethod::qng || pm->PMRERR > 0;  // only QNG has an absolute one
  if (method < IntegrationMethod::qng || method > IntegrationMethod::qsimp || !has_goal)
    return fail(Message::syntax);
  set_integration_settings({method, pm->PMRERR, pm->PMAERR});
  print_integration_settings();
  return Status::ok;
}

}  // namespace zub
