// glm: generalized linear models, fitted by iteratively re-weighted least squares under the linear
// constraints of lsecon= and lsicon=.

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/constants.h"
#include "base/messages.h"
#include "base/tables.h"
#include "command/opening.h"
#include "command/protocol.h"
#include "command/start_values.h"
#include "data/description.h"
#include "models/coefficient_table.h"
#include "models/commands.h"
#include "models/glm/families.h"
#include "models/linear/constraints.h"
#include "models/regression_data.h"
#include "numeric/guarded.h"
#include "numeric/linalg/lsei.h"
#include "store/cases.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// The default limit of iterations, of mxit=.
constexpr int default_iterations = 20;

/// What glm has read.
struct GlmModel {
  ModelVariableList list;
  Intercept intercept = Intercept::yes;
  Distribution distribution = Distribution::normal;
  LinkFunction link{LinkCode::identity};
  LinearConstraints constraints;
  int MxIter = default_iterations;
  double TOLSP = 1e-6;               ///< of the scaled change of the coefficients
  bool from_responses = false;       ///< the first pass takes each response as its expected value
  Array<double> start;               ///< the coefficients of the first pass
  std::optional<VariableId> trials;  ///< the numbers of trials of a binomial response (yw=)
};

/// The cases, gathered once.
struct GlmData {
  Matrix X;              ///< the design, with the constant 1 first when there is an intercept
  Array<double> y;       ///< the responses
  Array<double> trials;  ///< the numbers of trials of yw=; empty without
  Array<double> w;       ///< the raw case weights; empty without

  Index noc() const { return std::ssize(y); }
  /// The cases of positive weight: only they count in the degrees of freedom.
  Index observations() const { return weighted_cases(w, noc()); }
  double trials_of(Index i) const { return trials.empty() ? 1 : trials[i]; }
  double weight_of(Index i) const { return w.empty() ? 1 : w[i]; }
};

/// One case in one pass.
struct CaseTerms {
  double eta = 0;  ///< the linear predictor
  double m = 0;    ///< the expected value, n mu
  double d = 0;    ///< the derivative of the link, divided by n
  double s = 0;    ///< the root of the iteration weight
};

/// How the iteration ended (`glm_it`).
enum class IterationEnd { covariance, no_covariance, failed, limit };

struct GlmFit {
  Array<double> b;
  Array<double> b_final_pass;  ///< the coefficients that the last pass began with
  int GLMIT = 0;               ///< the iteration of the last successful convergence test, from 0
  double GLMPC = 0;            ///< the scaled change of the coefficients in the last iteration
  Index GLMRK = 0;             ///< the rank of the least-squares matrix at convergence
  Matrix covariance;
  IterationEnd end = IterationEnd::failed;
};

double linear_predictor(const GlmData& data, Index i, std::span<const double> b) {
  double eta = 0;
  const std::span<const double> row = data.X.row(i);
  for (Index j = 0; j < std::ssize(b); ++j) eta += row[j] * b[j];
  return eta;
}

/// Whether `m`, a mean per trial, is one that the link and the variance function admit.
bool admissible_mean(const GlmModel& model, double mu, double n) {
  const LinkValue g = model.link.predictor(mu);
  const LinkValue d = model.link.derivative(mu);
  return g.ok && d.ok && std::isfinite(g.value) && std::isfinite(d.value) && d.value != 0 &&
         variance_function(model.distribution, n * mu, n) > 0;
}

/// Whether `mu` of a binomial model with a link onto 0..1 is a probability of numerically 0 or 1.
bool at_probability_bound(const GlmModel& model, double mu) {
  const LinkCode link = model.link.code();
  return model.distribution == Distribution::binomial &&
         (link == LinkCode::logit || link == LinkCode::probit || link == LinkCode::complementary_log_log) &&
         (mu <= 0 || mu >= 1);
}

/// The cases that the coefficients `b` fit with a probability of numerically 0 or 1.
Index cases_at_probability_bound(const GlmModel& model, const GlmData& data, std::span<const double> b) {
  Index count = 0;
  for (Index i = 0; i < data.noc(); ++i) {
    const LinkValue mean = model.link.mean(linear_predictor(data, i, b));
    if (mean.ok && at_probability_bound(model, mean.value)) ++count;
  }
  return count;
}

Failure response_error(Index i, double y, double n) {
  return fail("Error in case %d: y = %lg, count = %lg\n", i + 1, y, n);
}

/// Checks each response against its distribution and its number of trials.
Status check_responses(const GlmModel& model, const GlmData& data) {
  for (Index i = 0; i < data.noc(); ++i) {
    const double y = data.y[i], n = data.trials_of(i);
    if (model.distribution == Distribution::binomial) {
      if (y < 0 || n < 1 || y > n) return response_error(i, y, n);
    } else if (!admits_response(model.distribution, y)) {
      return response_error(i, y, n);
    }
    if (data.weight_of(i) < 0) return fail("Error: found negative weight in case %d.\n", i + 1);
  }
  return Status::ok;
}

/// The terms of case `i` at the predictor `eta`, or with `given_mean` at that mean per trial.
std::optional<CaseTerms> case_terms(const GlmModel& model, const GlmData& data, Index i, double eta,
                                    std::optional<double> given_mean) {
  CaseTerms t;
  double mu = 0;
  if (given_mean) {
    mu = *given_mean;
    eta = model.link.predictor(mu).value;
  } else {
    const LinkValue mean = model.link.mean(eta);
    if (!mean.ok) {
      printf1("Error: cannot find mue corresponding to eta = %lg [dx=%lg]\n", eta, mean.dx);
      if (failed(mean.error)) prn_emsg2(mean.error);
      if (model.link.code() == LinkCode::user) printf1("Check link function and range for mue.\n");
      return std::nullopt;
    }
    mu = mean.value;
  }
  const double n = data.trials_of(i);
  t.eta = eta;
  t.m = n * mu;
  // Where a probability rounds to 0 or 1, the weight d²V of its case has gone to infinity: the case
  // carries no weight, as in the limit, and its row stays zero.
  if (!given_mean && at_probability_bound(model, mu)) return t;
  const LinkValue d = model.link.derivative(mu);
  if (!d.ok) {
    printf1("Error: cannot evaluate link function, or derivative, with mue = %lg (case %d)\n", mu, i + 1);
    if (failed(d.error)) prn_emsg2(d.error);
    return std::nullopt;
  }
  t.d = d.value / n;
  const double w = data.weight_of(i);
  const double v = t.d * t.d * variance_function(model.distribution, t.m, n);
  if (w > 0) {
    if (!(v > 0) || !std::isfinite(v)) return fail("Error: cannot calculate weight in case %d\n", i + 1);
    t.s = std::sqrt(w / v);
  }
  return t;
}

/// The expected values of the first pass when it starts from the responses: each response where the link
/// and the variance admit it, else the mean response; none where that is not admitted either.
Array<double> means_from_responses(const GlmModel& model, const GlmData& data) {
  double sum = 0, trials = 0;
  for (Index i = 0; i < data.noc(); ++i) {
    sum += data.y[i];
    trials += data.trials_of(i);
  }
  const double overall = trials > 0 ? sum / trials : 0;
  Array<double> means(data.noc(), std::nan(""));
  for (Index i = 0; i < data.noc(); ++i) {
    const double n = data.trials_of(i);
    if (admissible_mean(model, data.y[i] / n, n)) {
      means[i] = data.y[i] / n;
    } else if (admissible_mean(model, overall, n)) {
      means[i] = overall;
    }
  }
  return means;
}

struct Progress {
  bool shown = false;

  void show(int iteration, double change) {
    if (!shows_progress()) return;
    if (!std::exchange(shown, true)) printfe("\n  Iter    Function Value\n");
    printfe("  %3d  %20.13e\n", iteration, change);
  }
};

/// Fills the rows of the cases, from `first_row` of `w` on, with the weighted working response of the
/// coefficients `b`, starting from `given_means` where they are given and not NaN. Returns the sum of the
/// weights, or nothing where a case has no admissible terms.
std::optional<double> fill_case_rows(const GlmModel& model, const GlmData& data, std::span<const double> b,
                                     std::span<const double> given_means, Matrix& w, Index first_row) {
  const Index p = std::ssize(b);
  double weight_sum = 0;
  for (Index i = 0; i < data.noc(); ++i) {
    const std::optional<double> given =
        !given_means.empty() && !std::isnan(given_means[i]) ? std::optional(given_means[i]) : std::nullopt;
    const std::optional<CaseTerms> t = case_terms(model, data, i, linear_predictor(data, i, b), given);
    if (!t) return std::nullopt;
    weight_sum += data.weight_of(i);
    const std::span<double> row = w.row(first_row + i);
    const std::span<const double> x = data.X.row(i);
    for (Index j = 0; j < p; ++j) row[j] = t->s * x[j];
    row[p] = t->s * (t->eta + (data.y[i] - t->m) * t->d);
  }
  return weight_sum;
}

/// Whether a pass gave coefficients to go on with; says why not.
bool usable(const LseiSolution& solution, Index p) {
  switch (solution.code) {
    case LseiCode::solved: break;
    case LseiCode::contradictory_equalities:
      printf1("Equality constraints are contradictory.\nCalculated a least squares solution.\n");
      break;
    default:
      printf1("Error: cannot solve least squares problem (%d)\n", static_cast<int>(solution.code));
      if (solution.code == LseiCode::incompatible_inequalities) {
        printf1("Inequality constraints are incompatible.\n");
      } else if (solution.code == LseiCode::contradictory_and_incompatible) {
        printf1("Equality and inequality constraints are contradictory.\n");
      }
      return false;
  }
  if (solution.kranka != p - solution.kranke) {
    printf1("Error: rank of least squares data matrix: %d\n", solution.kranka);
    return false;
  }
  return true;
}

void protocol_pass(const Protocol& protocol, const LseiSolution& solution, bool equalities,
                   const GlmFit& fit) {
  protocol.print("Rank of least squares data matrix: %d\n", solution.kranka);
  protocol.print("Norm of least squares residuals: %lg\n", solution.rnorml);
  if (equalities) {
    protocol.print("Rank of equality constraints: %d\n", solution.kranke);
    protocol.print("Norm of residuals of equality constraints: %lg\n", solution.rnorme);
  }
  protocol.prvec("\nParameter vector", fit.b);
  protocol.prval("Scaled parameter change", fit.GLMPC);
}

/// The iteration (`glm_it`). Every pass solves one weighted least-squares problem; after convergence one
/// more pass computes the covariance matrix.
GlmFit glm_it(const GlmModel& model, const GlmData& data, const Protocol& protocol) {
  const Index p = coefficient_count(model.list, model.intercept);
  const Index noc = data.noc(), observations = data.observations();
  const Index neq = model.constraints.equalities.rows(), nineq = model.constraints.inequalities.rows();
  GlmFit fit{model.start};
  const Array<double> first_means =
      model.from_responses ? means_from_responses(model, data) : Array<double>();
  LseiSystem system{Matrix(neq + noc + nineq, p + 1), neq, nineq, noc - observations};
  for (Index r = 0; r < neq; ++r)
    std::ranges::copy(model.constraints.equalities.row(r), system.w.row(r).begin());
  for (Index r = 0; r < nineq; ++r) {
    std::ranges::copy(model.constraints.inequalities.row(r), system.w.row(neq + noc + r).begin());
  }
  bool covariance_pass = false;
  Progress progress;
  for (int it = 0; it <= model.MxIter; ++it) {
    const bool from_responses = it == 0 && model.from_responses;
    fit.b_final_pass = fit.b;
    const std::span<const double> given =
        from_responses ? std::span<const double>(first_means) : std::span<const double>();
    const std::optional<double> weight_sum = fill_case_rows(model, data, fit.b, given, system.w, neq);
    if (!weight_sum) return fit;
    if (*weight_sum < EPSI1) {
      printf1("Error: sum of weights is almost zero.\n");
      return fit;
    }

    protocol.print("\nIteration %d\n", it);
    LseiSolution solution = lsei(system, covariance_pass ? LseiCovariance::yes : LseiCovariance::no);
    if (!usable(solution, p)) return fit;
    fit.GLMPC = 0;
    for (Index j = 0; j < p; ++j) {
      fit.GLMPC =
          std::max(fit.GLMPC, std::abs(solution.x[j] - fit.b[j]) / std::max(std::abs(solution.x[j]), 1.0));
    }
    fit.b = solution.x;
    progress.show(it, fit.GLMPC);
    protocol_pass(protocol, solution, neq > 0, fit);

    if (from_responses || fit.GLMPC > model.TOLSP) continue;
    fit.GLMIT = it;
    fit.GLMRK = solution.kranka;
    const bool no_covariance =
        nineq > 0 || solution.kranka >= observations || std::abs(solution.rnorme + solution.rnorml) < EPSI1;
    if (no_covariance) {
      fit.end = IterationEnd::no_covariance;
      return fit;
    }
    if (!covariance_pass) {
      covariance_pass = true;
      continue;
    }
    if (solution.rnorml < EPSI) {
      fit.end = IterationEnd::no_covariance;
      return fit;
    }
    fit.covariance = std::move(solution.covariance);
    if (model.distribution != Distribution::normal) {
      // lsei includes the residual variance; the other distributions have a scale of 1.
      const double factor =
          static_cast<double>(observations - solution.kranka) / (solution.rnorml * solution.rnorml);
      for (double& element : fit.covariance.values()) element *= factor;
    }
    fit.end = IterationEnd::covariance;
    return fit;
  }
  fit.end = IterationEnd::limit;
  return fit;
}

/// Writes the data and estimated values of each case as the last pass saw them, with their description.
void write_estimates(const ParameterStore& pm, const GlmModel& model, const GlmData& data,
                     std::span<const double> b, const NumberFormat& format) {
  OutputFile& out = *pm.PMResFd;
  const Index p = std::ssize(b);
  for (Index i = 0; i < data.noc(); ++i) {
    const std::optional<CaseTerms> t = case_terms(model, data, i, linear_predictor(data, i, b), std::nullopt);
    if (!t) return;
    out.print("%6d ", i + 1);
    for (const double value : {data.y[i], t->m, t->eta}) out.number(format, value);
    for (Index j = 0; j < p; ++j) out.number(format, t->s == 0 ? 0 : data.X(i, j));
    out.number(format, data.weight_of(i));
    out.number(format, t->s * t->s);
    out.newline();
  }
  if (!failed(out.check())) printf1("Data and estimated values written to: %s\n", out.name());
  if (pm.PMZUBFd) {
    DescriptionWriter d(*pm.PMZUBFd, out.name(), data.noc(), "glm");
    d.set_style(ColumnStyle::two_places);
    const int width = variable_table.VNameLen;
    d.column(padded_name("Case", width) + "[6.0]");
    const auto entry = [&](std::string_view name) {
      d.column(padded_name(name, width) + formatted("[%d.%d]", format.width, format.decimals));
    };
    entry(variable(model.list.y()).VName);
    entry("Mue");
    entry("Eta");
    if (model.intercept == Intercept::yes) entry("Int");
    for (int h = 0; h < model.list.NPX; ++h) entry(variable(model.list.x(h)).VName);
    entry("Weight");
    entry("WWeight");
    d.finish();
  }
  newline();
}

/// The deviance and the scale statistics with the final coefficients (`glm_dev`).
Status glm_dev(const ParameterStore& pm, const GlmModel& model, const GlmData& data, const GlmFit& fit,
               Index dof) {
  double deviance = 0, pearson = 0, weight_sum = 0;
  for (Index i = 0; i < data.noc(); ++i) {
    const LinkValue mean = model.link.mean(linear_predictor(data, i, fit.b));
    if (!mean.ok)
      return fail("Error: cannot find mue corresponding to eta = %lg [dx=%lg]\n",
                  linear_predictor(data, i, fit.b), mean.dx);
    const double y = data.y[i], n = data.trials_of(i), w = data.weight_of(i), m = n * mean.value;
    weight_sum += w;
    double term = 0;
    switch (model.distribution) {
      case Distribution::normal: term = (y - m) * (y - m); break;
      case Distribution::binomial:
        if (y > 0) term += 2 * y * rlog(y / m);
        if (n - y > 0 && n - m > 0) term += 2 * (n - y) * rlog((n - y) / (n - m));
        break;
      case Distribution::poisson: term = 2 * ((y > 0 ? y * rlog(y / m) : 0) - (y - m)); break;
      case Distribution::gamma: term = 2 * ((y - m) / m - rlog(y / m)); break;
      case Distribution::inverse_gaussian: term = (y - m) * (y - m) / (y * m * m); break;
    }
    deviance += w * term;
    const double v = variance_function(model.distribution, m, n);
    if (v > 0) pearson += w * (y - m) * (y - m) / v;
  }
  if (weight_sum < EPSI1) return fail("Error: sum of weights is almost zero.\n");
  printf1("\nRank of data matrix: %d\n", fit.GLMRK);
  printf1("Degrees of freedom: %d\n", dof);
  constexpr int label_width = 31;
  prn_sfmt("Deviance", label_width, pm.PMTFmt, deviance);
  if (model.distribution == Distribution::normal) {
    prn_sfmt("Pearson statistic", label_width, pm.PMTFmt, deviance);
    prn_sfmt("ML-based scaling factor", label_width, pm.PMTFmt, deviance / weight_sum);
    prn_sfmt("Deviance-based scaling factor", label_width, pm.PMTFmt,
             dof > 0 ? deviance / static_cast<double>(dof) : 0);
  } else {
    if (model.distribution != Distribution::binomial)
      prn_sfmt("Pearson statistic", label_width, pm.PMTFmt, pearson);
    prn_sfmt("Fixed scaling factor", label_width, pm.PMTFmt, 1);
  }
  return Status::ok;
}

/// Prints the distribution and the link, and checks a user link (`prn_glmd`).
std::optional<LinkFunction> prn_glmd(const ParameterStore& pm, Distribution distribution) {
  printf1("Distribution: %s.\n", name_of(distribution));
  if (!pm.function) {
    const LinkCode code = link_of(pm.PMLINK, distribution);
    printf1("Link function: %s.\n\n", name_of(code));
    return LinkFunction(code);
  }
  printf1("Link function: user-defined.\n");
  if (pm.function->FNArgN() != 1) return fail("Error: link function must have exactly one argument.\n");
  if (pm.function->FVFlg) return fail("Error: link function must not refer to data matrix variables.\n");
  const double lower = pm.PMXYFlg ? pm.PMX : 0, upper = pm.PMXYFlg ? pm.PMY : 1;
  if (!(upper > lower)) return fail("Error in definition of range for mue.\n");
  printf1("Domain of link function: (%lg,%lg)\n\n", lower, upper);
  return LinkFunction(*pm.function, lower, upper, pm.TOLF.value_or(1e-12));
}

GlmData gather(const GlmModel& model) {
  GlmData data;
  const Index noc = data_matrix.NOC;
  const Index p = coefficient_count(model.list, model.intercept);
  const Index first = model.intercept == Intercept::yes ? 1 : 0;
  data.X = Matrix(noc, p);
  if (first == 1) {
    for (Index i = 0; i < noc; ++i) data.X(i, 0) = 1;
  }
  for (int h = 0; h < model.list.NPX; ++h) data.X.set_column(first + h, get_column(model.list.x(h)));
  data.y = get_column(model.list.y());
  if (model.trials) data.trials = get_column(*model.trials);
  if (case_weights.WIVar) data.w = get_column(*case_weights.WIVar);
  return data;
}

/// The model of the parameters, printed as it is read.
std::optional<GlmModel> read_model(const ParameterStore& pm) {
  GlmModel model;
  model.distribution = distribution_of(pm.PMD);
  std::optional<LinkFunction> link = prn_glmd(pm, model.distribution);
  if (!link) return std::nullopt;
  model.link = std::move(*link);

  if (pm.PMVIdx.empty()) return fail("Error: no variables.\n");
  std::optional<ModelVariableList> list = check_nvar(pm, false);
  if (!list) return std::nullopt;
  model.list = std::move(*list);
  prn_nwvar(model.list, false);
  model.intercept = read_intercept(pm, model.list);
  const Index p = coefficient_count(model.list, model.intercept);
  if (p == 0) return fail("Error: no model parameters.\n");

  if (pm.PMYWVar) {
    printf1("Variable used to define proportions: %s", variable(*pm.PMYWVar).VName);
    if (model.distribution == Distribution::binomial) {
      model.trials = pm.PMYWVar;
    } else {
      printf1(" (will be ignored)");
    }
    printf1("\n\n");
  }
  model.MxIter = pm.MxIter.value_or(default_iterations);
  model.TOLSP = pm.TOLSP.value_or(1e-6);

  printf1("Estimation with iteratively re-weighted least squares.\n");
  if (case_weights.WIVar) printf1("Using weights defined by: %s\n", variable(*case_weights.WIVar).VName);
  printf1("Number of model parameters: %d\n", p);
  if (!pm.linear_constraints.empty()) {
    newline();
    std::optional<LinearConstraints> constraints =
        p_con(pm.linear_constraints, pm.PMNI ? 1 : 0, model.list.NPX);
    if (!constraints) return std::nullopt;
    model.constraints = std::move(*constraints);
    printf1("Equality constraints: %d\n", model.constraints.equalities.rows());
    printf1("Inequality constraints: %d\n\n", model.constraints.inequalities.rows());
  }
  if (model.constraints.equalities.rows() + data_matrix.NOC < p + 1) {
    return fail("Error: need at least %d cases.\n", p + 1);
  }
  printf1("Maximum number of iterations: %d\n", model.MxIter);
  printf1("Tolerance for scaled parameter change: %lg\n", model.TOLSP);
  std::optional<StartValues> start = get_dsv(pm, p);
  if (!start) return std::nullopt;
  model.start = std::move(start->values);
  model.from_responses =
      !start->DSVFlg && model.distribution != Distribution::binomial && model.link.code() != LinkCode::user;
  return model;
}

Status fit_and_report(const ParameterStore& pm) {
  if (pm.PMNW != 1) return fail("Error: glm command requires cross-section data (nw=1).\n");
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  newline();
  const std::optional<GlmModel> read = read_model(pm);
  if (!read) return Status::failed;
  const GlmModel& model = *read;
  if (failed(refuse_nonfinite(model.list, {model.trials, case_weights.WIVar}))) return Status::failed;
  const Index p = coefficient_count(model.list, model.intercept);

  const Protocol protocol(pm);
  if (protocol) {
    printf1("Protocol will be written to: %s\n", pm.PMProtFd->name());
    protocol.print("Generalized linear model.\nNumber of model parameters: %d\n\nStarting values.\n", p);
    protocol.line(model.start);
    protocol.print("\n\n");
  }
  newline();

  const GlmData data = gather(model);
  if (failed(check_responses(model, data))) return Status::failed;
  GlmFit fit = glm_it(model, data, protocol);
  if (fit.end == IterationEnd::limit)
    return fail("Convergence not reached.\nExceeded maximum number of iterations.\n");
  if (fit.end == IterationEnd::failed) return Status::failed;
  if (pm.PMResFd) {
    // The file shows the pass after convergence, which began with these coefficients.
    write_estimates(pm, model, data, fit.end == IterationEnd::covariance ? fit.b_final_pass : fit.b, format);
  }

  printf1("Convergence reached in %d iterations.\n", fit.GLMIT);
  printf1("Final scaled parameter change: %lg\n", fit.GLMPC);
  if (const Index certain = cases_at_probability_bound(model, data, fit.b); certain > 0) {
    printf1("Warning: cases fitted with a probability of numerically 0 or 1, without weight: %d\n", certain);
  }
  Index dof = std::max<Index>(0, data.observations() - fit.GLMRK);
  if (failed(glm_dev(pm, model, data, fit, dof))) return Status::failed;
  Array<double> variances;
  if (fit.end == IterationEnd::no_covariance) {
    dof = 0;
  } else {
    for (Index j = 0; j < p; ++j) variances.push_back(fit.covariance(j, j));
  }
  prn1_coeff(pm, model.list, fit.b, variances, model.intercept, dof, Dispersion::variances);
  newline();
  if (fit.end == IterationEnd::covariance && pm.PMCovFd) {
    prn_data(*pm.PMCovFd, fit.covariance, pm.PMMFmt);
    if (failed(pm.PMCovFd->check())) return Status::failed;
    p_wmsg(Written::covariance_matrix, pm.PMCovFd->name());
  }
  return Status::ok;
}

/// The list behind '=' when it names only variables, which glm takes as v=, not as a function.
std::optional<std::string_view> variables_behind_equals(std::string_view arguments) {
  Scanner scan(arguments);
  if (scan.peek() == '(' && !scan.group()) return std::nullopt;
  if (!scan.accept('=')) return std::nullopt;
  const std::string_view list = scan.rest();
  do {
    if (!get_vidx(scan.name())) return std::nullopt;
  } while (scan.accept(','));
  return scan.at_end() ? std::optional(list) : std::nullopt;
}

}  // namespace

Status glm(Command& command) {
  const Status status =
      run_on_data(command, {"Generalized linear models.", Need::optional, Rhs::function}, fit_and_report);
  const std::optional<std::string_view> list = variables_behind_equals(command.arguments());
  if (failed(status) && list) {
    printf1("glm takes its variables as v=, such as glm(v=%s); after '=' it takes a link function.\n", *list);
  }
  return status;
}

}  // namespace zub
