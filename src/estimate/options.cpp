/*
 * Settles the options of an estimation and prints them. `set_mldef` lays the command's parameters
 * over the defaults and notes which of the iteration limit, criterion and scale were given. After
 * the model has imposed its own choices, `set_mlopt` derives the rest from the algorithm, so it
 * must run after the last change to `MINA` or `TSDERIV`. `ml_init` then prints the settled
 * options.
 */
#include "estimate/options.h"

#include "base/output.h"
#include "command/parameters.h"

namespace zub {
namespace {

// An option that was not given keeps its default. The cast lets a plain number set an enumeration.
template <class Option, class Given>
void take(Option& option, const std::optional<Given>& given) {
  if (given) option = static_cast<Option>(*given);
}

// The CES algorithms depend on the derivatives they get: 200 iterations with values only, 100 with
// gradients and 20 with second derivatives. The other algorithms ignore `TSDERIV`: Newton gets 20
// and the rest 100.
int default_iterations(const EstimationOptions& options) {
  if (is_newton(options.MINA)) return 20;
  if (!is_ces(options.MINA) || options.TSDERIV == EvaluationLevel::gradient) return 100;
  return options.TSDERIV == EvaluationLevel::value ? 200 : 20;
}

// Only the Newton algorithms keep the criterion that was set. The others have one fixed test,
// which replaces whatever the command gave; conjugate gradients and BFGS end at the gradient norm.
ConvergenceCriterion criterion(const EstimationOptions& options) {
  if (is_newton(options.MINA)) return options.Crite;
  if (is_ces(options.MINA)) return ConvergenceCriterion::scaled_gradient_or_step;
  if (options.MINA == Minimiser::direct_search) return ConvergenceCriterion::step_length;
  if (options.MINA == Minimiser::simplex) return ConvergenceCriterion::simplex_variance;
  return ConvergenceCriterion::gradient_norm;
}

std::string_view title(EstimationKind kind) {
  if (kind == EstimationKind::maximum_likelihood) return "Maximum likelihood estimation.";
  return kind == EstimationKind::minimisation ? "Function minimization." : "Nonlinear regression.";
}

std::string algorithm_name(const EstimationOptions& options) {
  const int dopt = static_cast<int>(options.TSDERIV);
  switch (options.MINA) {
    case Minimiser::direct_search: return "Direct Search";
    case Minimiser::simplex: return "Simplex";
    case Minimiser::conjugate_gradients: return "conjugate gradients";
    case Minimiser::bfgs: return "BFGS";
    // Newton (I) leaves the switch for the return below it, so that the function returns a name on
    // every path.
    case Minimiser::newton: break;
    case Minimiser::newton_curvature: return "Newton (II)";
    case Minimiser::quadratic_model: return formatted("CES (quadratic model [%d])", dopt);
    case Minimiser::tensor_model: return formatted("CES (tensor model [%d])", dopt);
  }
  return "Newton (I)";
}

void print_criterion(const EstimationOptions& options) {
  printf1("Convergence criterion: %d\n", static_cast<int>(options.Crite));
  switch (options.Crite) {
    using enum ConvergenceCriterion;
    case gradient_norm: return printf1("Tolerance for norm of final gradient: %lg\n", options.TOLG);
    case function_change: return printf1("Tolerance for change in function value: %lg\n", options.TOLF);
    case parameter_change: return printf1("Tolerance for change in parameters: %lg\n", options.TOLP);
    case simplex_variance: return printf1("Tolerance for variance of function values: %lg\n", options.TOLV);
    case step_length: return printf1("Minimum value of step length: %lg\n", options.TOLS);
    // The only case with two tolerances, since either test can end the search.
    case scaled_gradient_or_step:
      printf1("Tolerance for scaled gradient: %lg\n", options.TOLSG);
      printf1("Tolerance for scaled parameter change: %lg\n", options.TOLSP);
  }
}

}  // namespace

EstimationOptions set_mldef(const ParameterStore& pm, EstimationKind kind) {
  EstimationOptions options;
  options.kind = kind;
  take(options.MINA, pm.MINA);
  take(options.CCTyp, pm.CCTyp);
  take(options.Crite, pm.Crite);
  take(options.MxIter, pm.MxIter);
  take(options.MxIt1, pm.MxIt1);
  take(options.STFlg, pm.STFlg);
  take(options.TOLG, pm.TOLG);
  take(options.TOLF, pm.TOLF);
  take(options.TOLP, pm.TOLP);
  take(options.TOLV, pm.TOLV);
  take(options.TOLS, pm.TOLS);
  take(options.TOLSG, pm.TOLSG);
  take(options.TOLSP, pm.TOLSP);
  take(options.SMin, pm.SMin);
  take(options.AMue, pm.AMue);
  take(options.SRed, pm.SRed);
  take(options.SLen, pm.SLen);
  take(options.DScal, pm.DScal);
  // The flags are needed because a given value may equal the default, and the option alone would
  // not show that the user chose it.
  options.CritFlg = pm.Crite.has_value();
  options.MxItFlg = pm.MxIter.has_value();
  options.DScalFlg = pm.DScal.has_value();
  options.PMNDIGIT = pm.PMNDIGIT;
  // Any other `PMDOPT` leaves the default level in place.
  if (pm.PMDOPT == 0 || pm.PMDOPT == 1) options.TSDERIV = static_cast<EvaluationLevel>(pm.PMDOPT);
  return options;
}

void set_mlopt(EstimationOptions& options) {
  options.Crite = criterion(options);
  // A limit from the command stands, whatever the algorithm.
  if (!options.MxItFlg) options.MxIter = default_iterations(options);
  // The default scale of -1 suits a log likelihood: minimising its negative maximises it. For a
  // function to be minimised it would turn the search round, so zero and negative factors become
  // 1, while a positive one such as 0.5 stays.
  if (options.kind != EstimationKind::maximum_likelihood && options.DScal <= 0) options.DScal = 1;
}

void ml_init(const EstimationOptions& options, Index NParm) {
  const Minimiser algorithm = options.MINA;
  printf1("%s\nAlgorithm %d: %s\n\n", title(options.kind), static_cast<int>(algorithm),
          algorithm_name(options));
  printf1("Number of model parameters: %d\n", NParm);
  if (options.CCTyp != CovarianceType::none) {
    printf1("Type of covariance matrix: %d\n", static_cast<int>(options.CCTyp));
  }
  printf1("Maximum number of iterations: %d\n", options.MxIter);
  // Algorithms that use values only work with a step length, while the gradient methods other than
  // CES have a smallest step size. CES prints neither.
  if (needs_values_only(algorithm)) printf1("Starting value of step length: %lg\n", options.SLen);
  if (algorithm == Minimiser::direct_search) printf1("Step length reduction factor: %lg\n", options.SRed);
  print_criterion(options);
  if (is_newton(algorithm)) printf1("Mue of Armijo condition: %lg\n", options.AMue);
  if (!needs_values_only(algorithm) && !is_ces(algorithm))
    printf1("Minimum of step size value: %lg\n", options.SMin);
  printf1("Scaling factor: %lg\n\n", options.DScal);
}

}  // namespace zub
