/*
 * Prints and writes what surrounds a model's own table of estimates. `prot_init` opens the
 * protocol with the starting values before the search. Afterwards `deliver_results` writes the
 * files and result matrices, `prn_mlres` explains how the search ended, and `prn_ml1res` gives the
 * first and final values. `prn_delivered` names a file by asking its writer whether it failed, so
 * it must come after `deliver_results`.
 */
#include "estimate/reports.h"

#include "base/output.h"
#include "base/tables.h"
#include "command/parameters.h"
#include "numeric/integration/settings.h"
#include "numeric/problem_counters.h"

namespace zub {
namespace {

/// The rise of a log likelihood that one more Newton step must not promise after convergence. The stopping
/// tests are absolute: when parameters differ much in size, they may pass far from the maximum.
constexpr double doubtful_rise = 0.01;

bool is_likelihood(EstimationKind kind) { return kind == EstimationKind::maximum_likelihood; }

// Convergence that was reached has no problem and gives an empty text; `prn_mlres` asks only in
// the other cases.
std::string problem_text(Convergence outcome, EstimationKind kind) {
  switch (outcome) {
    using enum Convergence;
    case reached: break;
    case no_improvement:
      return is_likelihood(kind) ? "cannot increase log likelihood." : "cannot decrease function.";
    case iteration_limit: return "reached max number of iterations.";
    case endless_fall:
      // The algorithms minimise the scaled function, so an endless fall is a log likelihood that
      // keeps rising, and the wording turns with the kind of estimation.
      return formatted(
          "reached max number of pattern moves (%d) at one step length, not of iterations: the %s.",
          most_pattern_moves, is_likelihood(kind) ? "log likelihood kept rising" : "function kept falling");
    case not_positive_definite: return "final hessian (or outer product) not positive definite.";
    case step_search_failed: return "step size search failed.";
    case no_eigenvalues: return "cannot calculate eigenvalues and vectors of the hessian.";
    case no_descent: return "search vector is no descent direction.";
    case step_search_limit: return "exceeded max iterations in step size search.";
  }
  return {};
}

// An absent measure prints nothing. The newline comes first, so the caller must end the last line
// itself.
void print_measure(std::string_view label, std::optional<double> value) {
  if (value) printf1("\n%s: %lg", label, *value);
}

void warn_if_doubtful(const EstimationState& state) {
  // A promised rise of 0.05 gives the warning; one of exactly 0.01, or none computed, does not.
  if (state.LConv == Convergence::reached && state.newton_rise && *state.newton_rise > doubtful_rise) {
    printf1("Warning: convergence is doubtful: a Newton step would still raise the log likelihood by %g.\n\n",
            *state.newton_rise);
  }
}

/// Newton II follows a direction in which the function falls, where one is clear; a flat one it cannot.
void warn_of_indefinite_end(const EstimationOptions& options, const EstimationState& state) {
  // The caller must have tested that `indefinite_end` is set, since it is dereferenced without a
  // check.
  const bool likelihood = is_likelihood(options.kind);
  if (*state.indefinite_end == Indefiniteness::singular) {
    printf1(
        "Warning: the Hessian is singular where the search ended: a parameter may not be identified, or the "
        "%s.\n",
        likelihood ? "log likelihood has no maximum" : "function has no minimum");
  } else if (options.MINA == Minimiser::newton) {
    // A maximum needs a negative definite Hessian and a minimum a positive definite one, so the
    // word follows the kind. Under Newton (II) an end that is not singular prints nothing.
    printf1("Warning: the Hessian is not %s definite where the search ended; mina=6 may converge.\n",
            likelihood ? "negative" : "positive");
  }
}

void write_parameters(Writer& out, const NumberFormat& format, const Estimates& estimates) {
  for (Index k = 0; k < std::ssize(estimates.Par); ++k) {
    out.number(format, estimates.Par[k]);
    // A standard error that is missing becomes 0, so that each line keeps its two columns. Without
    // covariances the file has the values alone.
    if (estimates.covariance) out.number(format, estimates.standard_error(k).value_or(0));
    out.newline();
  }
}

}  // namespace

void prot_init(const ParameterStore& pm, const ModelFunction& model, std::span<const double> start) {
  if (!pm.PMProtFd) return;
  printf1("Protocol will be written to: %s\n", pm.PMProtFd->name());
  Writer& out = *pm.PMProtFd;
  model.write_protocol_title(out);
  out.print("Number of model parameters: %d\nStarting values.\n", start.size());
  for (Index k = 0; k < std::ssize(start); ++k) out.print("%3d  %s\n", k + 1, pm.PMPFmt(start[k]));
  out.newline();
  model.write_protocol_layout(out);
}

void deliver_results(const ParameterStore& pm, EstimationState& state) {
  if (pm.PMPPFd) write_parameters(*pm.PMPPFd, pm.PMTFmt, state);
  if (pm.PMCovFd && state.covariance) mprd(*pm.PMCovFd, state.covariance->full(), pm.PMMFmt);

  pm.results.mp_putlog(state.FMax);
  // The gradients are moved, not copied, so `state.unit_gradients` must not be read after this
  // line.
  pm.results.mp_putgrad(std::move(state.unit_gradients));
  pm.results.mp_putpar(state.Par);
  // The full matrix is built only on request, because it takes space for n by n values.
  if (pm.results.is_requested(ResultKind::mpcov)) {
    const Index n = std::ssize(state.Par);
    // Without covariances the requested matrix still gets its shape: three parameters give 3 by 3
    // zeros.
    pm.results.mp_putcov(state.covariance ? state.covariance->full() : Matrix(n, n));
  }
}

void prn_mlres(const EstimationOptions& options, const EstimationState& state) {
  const bool converged = state.LConv == Convergence::reached;
  // The names bind by position and must keep the order of the fields in `EvaluationCounts`.
  const auto& [NumF, NumFG, NumFH] = state.counts;
  printf1("\nConvergence %sreached in %d iterations.\n", converged ? "" : "not ", state.Iter);
  printf1("Number of function evaluations: %d (%d,%d)\n", NumF, NumFG, NumFH);
  ni_info();
  if (!converged) printf1("\nProblem: %s\n", problem_text(state.LConv, options.kind));
  // Only a Newton search that did not converge is explained by its last Hessian; the test of
  // `indefinite_end` also guards the dereference inside.
  if (!converged && is_newton(options.MINA) && state.indefinite_end) warn_of_indefinite_end(options, state);

  const FinalMeasures& measures = state.measures;
  print_measure(is_likelihood(options.kind) ? "Maximum of log likelihood" : "Minimum of function",
                state.FMax);
  print_measure("Variance of final function values", measures.CValV);
  // The remaining measures describe a final point, so they are left out when the outcome is not
  // usable.
  if (is_usable(state.LConv)) {
    if (measures.CValG != 0.0) print_measure("Norm of final gradient vector", measures.CValG);
    print_measure("Last absolute change of function value", measures.CValF);
    print_measure("Last relative change in parameters", measures.CValP);
    print_measure("Final scaled gradient", measures.TOLSGF);
    print_measure("Final scaled parameter change", measures.TOLSPF);
  }
  // Ends the line that the last measure left open, so that the warnings start on a line of their
  // own.
  printf1("\n\n");
  warn_if_doubtful(state);
  prn_npflg();
}

void prn_ml1res(const ParameterStore& pm, EstimationKind kind, const Estimates& estimates) {
  const std::string_view name = is_likelihood(kind) ? "Log likelihood" : "Function";
  printf1("%s (starting values): %s\n", name, pm.PMTFmt(estimates.FMax1));
  printf1("%s (final estimates): %s\n\n", name, pm.PMTFmt(estimates.FMax));
  prn_delivered(pm, estimates);
}

void prn_delivered(const ParameterStore& pm, const Estimates& estimates) {
  // A file is named only once it is written; a failed one has said so, and fails the command.
  const bool wrote_parameters = pm.PMPPFd && !failed(pm.PMPPFd->check());
  // A requested covariance file stays unnamed when there were no covariances, since nothing was
  // written to it.
  const bool wrote_covariance = pm.PMCovFd && estimates.covariance && !failed(pm.PMCovFd->check());
  if (wrote_parameters) printf1("Parameter estimates written to: %s\n", pm.PMPPFd->name());
  if (wrote_covariance) printf1("Covariance matrix written to: %s\n", pm.PMCovFd->name());
  if (wrote_parameters || wrote_covariance) newline();
  pm.results.mp_info();
}

}  // namespace zub
