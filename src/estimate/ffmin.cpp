/*
 * Carries out one estimation: searches for the minimum in the free coordinates, translates it to
 * all parameters, and adds covariances and unit gradients where they are wanted and can be had.
 * ffmin resets the shared problem counters and integration flag, then runs an Estimation object,
 * whose run method passes the Minimum from the search to add_derivatives and gathers everything in
 * one EstimationState. Failed evaluations come back as empty optionals, and ffmin turns one from
 * run into the error message.
 */
#include "estimate/ffmin.h"

#include "base/messages.h"
#include "command/parameters.h"
#include "estimate/covariance.h"
#include "estimate/progress_table.h"
#include "numeric/integration/settings.h"
#include "numeric/problem_counters.h"

namespace zub {
namespace {

std::string outcome_message(Convergence outcome, ConvergenceCriterion criterion) {
  switch (outcome) {
    using enum Convergence;
    // Goes on to the line after the switch, which names the criterion.
    case reached: break;
    case no_improvement: return "Cannot increase log likelihood.";
    case iteration_limit: return "Exceeded max number of iterations.";
    case endless_fall:
      return formatted(
          "Exceeded max number of pattern moves (%d) at one step length: the function kept falling.",
          most_pattern_moves);
    case not_positive_definite: return "Final hessian or outer product not positive definite.";
    case step_search_failed: return "Step size search failed.";
    case no_eigenvalues: return "Cannot calculate eigenvalues and vectors of the hessian.";
    case no_descent: return "Search vector not in descent direction.";
    case step_search_limit: return "Exceeded max iterations in step size search.";
  }
  return formatted("Convergence reached with criterion %d.", static_cast<int>(criterion));
}

// Holds what one run shares between its steps. The options, constraints and parameter store are
// kept by reference, so they must outlive the object.
class Estimation {
 public:
  Estimation(const ParameterStore& pm, ModelFunction& model, const EstimationOptions& options,
             const ParameterConstraints& constraints)
      : pm_(pm),
        options_(options),
        constraints_(constraints),
        protocol_(pm),
        objective_(model, constraints, options.DScal, protocol_) {}

  std::optional<EstimationState> run() {
    protocol_.print("Function minimization with algorithm %d", static_cast<int>(options_.MINA));
    if (is_ces(options_.MINA)) protocol_.print(" [dopt=%d]", static_cast<int>(options_.TSDERIV));
    protocol_.print(".\n");
    // Without iterations the model is evaluated once at the start values, and there is no search.
    const auto minimum = options_.MxIter > 0 ? search() : stay_at_start();
    if (!minimum) return std::nullopt;
    protocol_.print("\n%s\n\n", outcome_message(minimum->LConv, options_.Crite));

    // The search works on free coordinates and on values multiplied by DScal; both are undone
    // here. With DScal = -1, a minimum of 120 stands for a log likelihood of -120.
    EstimationState state{{.Par = constraints_.ParC(minimum->Par),
                           .LConv = minimum->LConv,
                           .FMax = minimum->FMin / options_.DScal,
                           .FMax1 = objective_.FMax1()},
                          minimum->Iter};
    state.measures = minimum->measures;
    // Provisional: add_derivatives replaces it when the covariances come from the Hessian.
    state.indefinite_end = search_indefinite_end_;
    if (options_.CCTyp != CovarianceType::none && options_.MxIter > 0) add_derivatives(*minimum, state);
    // Taken after add_derivatives, which evaluates the model further through the same objective.
    state.counts = objective_.counts();

    protocol_.prvec("Parameter vector", state.Par);
    if (state.covariance) protocol_.prhess("Covariance matrix", *state.covariance);
    protocol_.print("\nEnd of algorithm.\n\n");
    return state;
  }

 private:
  std::optional<Minimum> search() {
    ProgressTable progress(options_.MINA, objective_.counts(), protocol_);
    auto minimum = minimise({objective_, options_, progress}, constraints_.start());
    if (minimum) progress.end_table();
    // The progress table ends with this method, so its last indefinite Hessian is analysed now and
    // the finding kept for run.
    if (progress.indefinite_end()) search_indefinite_end_ = indefiniteness(*progress.indefinite_end());
    return minimum;
  }

  std::optional<Minimum> stay_at_start() {
    const auto value = objective_.value_at(constraints_.start());
    if (!value) return std::nullopt;
    // Reported as iteration_limit, since no convergence was tested; Iter keeps its default.
    return Minimum{.Par = constraints_.start(), .FMin = *value, .LConv = Convergence::iteration_limit};
  }

  /// Adds the units' gradients and the covariances. If the model cannot be differentiated here, the estimates
  /// stand without them.
  void add_derivatives(const Minimum& minimum, EstimationState& state) {
    const bool wants_gradients = pm_.results.is_requested(ResultKind::mpgrad);
    if (!is_usable(state.LConv)) {
      // After an unusable outcome the requested gradient matrix is still delivered, from
      // zero_gradients, and no covariance is tried.
      if (wants_gradients) state.unit_gradients = objective_.zero_gradients(pm_.PM2VIdx);
      return;
    }

    protocol_.print("Covariance matrix calculation with ccov=%d\n\n", static_cast<int>(options_.CCTyp));
    if (wants_gradients) {
      auto gradients = objective_.unit_gradients(minimum.Par, pm_.PM2VIdx);
      // Returning early leaves LConv as the search set it, and run still delivers the estimates.
      if (!gradients) return;
      state.unit_gradients = std::move(*gradients);
    }

    const auto covariance = estimate_covariance(objective_, options_, minimum);
    if (!covariance) return;
    state.measures.CValG = covariance->CValG;
    state.newton_rise = covariance->newton_rise;
    // The inverse Hessian at the estimates says more than the search's last iteration.
    if (options_.CCTyp == CovarianceType::hessian) state.indefinite_end = covariance->indefinite;
    if (covariance->matrix) {
      // The matrix covers only the free coordinates; exphess widens it to all parameters. With
      // three parameters and one constraint, a 2 by 2 matrix becomes 3 by 3.
      state.covariance = constraints_.exphess(*covariance->matrix);
    } else {
      // The estimates stay, but their outcome changes. The protocol already holds the outcome of
      // the search itself, written by run before this step.
      state.LConv = Convergence::not_positive_definite;
    }
  }

  const ParameterStore& pm_;
  const EstimationOptions& options_;
  const ParameterConstraints& constraints_;
  // Must be declared before objective_, which is constructed with it.
  Protocol protocol_;
  ModelObjective objective_;
  std::optional<Indefiniteness> search_indefinite_end_;
};

}  // namespace

std::optional<EstimationState> ffmin(const ParameterStore& pm, ModelFunction& model,
                                     const EstimationOptions& options,
                                     const ParameterConstraints& constraints) {
  // Both settings live outside this function, so they are reset here lest an earlier estimation
  // show through in this one.
  clear_npflg();
  set_integration_used(false);
  try {
    if (auto state = Estimation(pm, model, options, constraints).run()) return state;
  } catch (const std::bad_alloc&) {
    return fail("\nError: insufficient memory for function minimization.\n");
  }
  // Reached only when run returned nothing; a lack of memory has its own message and returns from
  // the handler.
  printf1("\nError in function evaluation.\nCannot continue.\n");
  prn_npflg();
  return std::nullopt;
}

}  // namespace zub
