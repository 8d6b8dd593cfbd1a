// lsreg: linear least squares, weighted, under linear equalities and inequalities and dummy groups.

#include <cmath>
#include <optional>

#include "base/constants.h"
#include "base/messages.h"
#include "command/opening.h"
#include "data/description.h"
#include "models/coefficient_table.h"
#include "models/commands.h"
#include "models/linear/constraints.h"
#include "models/linear/dummy_groups.h"
#include "models/regression_data.h"
#include "numeric/distributions.h"
#include "numeric/linalg/lsei.h"
#include "store/cases.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// What lsreg has read: the model, its constraints and its cases.
struct LeastSquaresProblem {
  // check_nvar sets its per-wave counts, and the column order of the system follows it: the
  // constant if there is one, the regressors as listed, then the response.
  ModelVariableList list;
  Intercept intercept = Intercept::yes;
  // Its rows are me equalities, ma cases and mg inequalities, in that order. Code that wants case
  // i must therefore read row me + i.
  LseiSystem system;               ///< the data rows weighted by the root of their case weight
  Array<double> y;                 ///< the responses, unweighted
  Array<double> weights;           ///< the values of w=; empty without
  std::vector<DummyGroup> groups;  ///< of dgrp=

  // Taken from the system, so this holds only once read_problem has stored it. Until then the
  // count has to come from the list and the intercept.
  Index p() const { return system.n(); }
  Index noc() const { return system.ma(); }
  /// The cases of positive weight: only they count in the degrees of freedom.
  Index observations() const { return noc() - system.weightless; }
  // It doubles as the number of constant columns and does not need the system, so fill_data_rows
  // can use it while the problem is still being built.
  Index first_regressor() const { return intercept == Intercept::yes ? 1 : 0; }
};

/// The fit and its statistics.
struct LeastSquaresFit {
  LseiSolution solution;
  bool deficient = false;  ///< the data do not determine the coefficients
  // fit_least_squares sets this once before solving and afterwards only clears it. A true value
  // therefore implies that lsei was asked for the matrix.
  bool covflag = false;    ///< the covariance matrix exists
  // Once fit_least_squares returns, this is positive exactly when covflag is true, so either can
  // guard a division by it.
  Index dof = 0;
  double ssr = 0;
  double var = 0;  ///< of the residuals; 0 without degrees of freedom
  // Left empty when the statistic is not computed or comes out negative.
  std::optional<double> r2, adjusted, f_statistic;
  Matrix covariance;        ///< classical or heteroscedasticity-consistent
  Array<double> variances;  ///< its diagonal; empty without
};

/// The sum of the squared deviations of the responses from their weighted mean, with their weights.
double total_sum_of_squares(const LeastSquaresProblem& problem) {
  // Missing weights count as 1, which turns the weighted sums below into the plain mean and sum of
  // squares.
  const auto weight_of = [&](Index i) { return problem.weights.empty() ? 1.0 : problem.weights[i]; };
  double weight_sum = 0, weighted_sum = 0;
  for (Index i = 0; i < problem.noc(); ++i) {
    weight_sum += weight_of(i);
    weighted_sum += weight_of(i) * problem.y[i];
  }
  // Catches an empty data matrix and weights that are all zero before the division. The 0 returned
  // makes fit_least_squares leave out the correlation and F statistics.
  if (!(weight_sum > 0)) return 0;
  const double mean = weighted_sum / weight_sum;
  double tss = 0;
  // A second pass is needed because the mean must be known first. Responses 1 and 4 with weights 2
  // and 1 have mean 6/3 = 2 and give 2*1 + 1*4 = 6.
  for (Index i = 0; i < problem.noc(); ++i)
    tss += weight_of(i) * (problem.y[i] - mean) * (problem.y[i] - mean);
  return tss;
}

/// White's covariance (X'X)^-1 M (X'X)^-1, with M the sum of u^2 x x' over the cases and u their residuals.
/// The data rows are unweighted here: s=1 admits no weights.
Matrix white_covariance(const LeastSquaresProblem& problem, const LeastSquaresFit& fit) {
  const Index p = problem.p();
  const Matrix& w = problem.system.w;
  Matrix middle(p, p);
  for (Index i = 0; i < problem.noc(); ++i) {
    const std::span<const double> row = w.row(problem.system.me + i);
    // Starts from the response in the last column and takes off the prediction term by term. This
    // is the plain residual only because the row carries no weight factor.
    double u = row[p];
    for (Index j = 0; j < p; ++j) u -= row[j] * fit.solution.x[j];
    for (Index j = 0; j < p; ++j) {
      const double uxj = u * u * row[j];
      // M is symmetric, so only the lower triangle is summed over the cases. The upper one is
      // mirrored once after the loop, which saves nearly half the work per case.
      for (Index k = 0; k <= j; ++k) middle(j, k) += uxj * row[k];
    }
  }
  for (Index j = 0; j < p; ++j) {
    for (Index k = 0; k < j; ++k) middle(k, j) = middle(j, k);
  }
  // K = var (X'X)^-1, so K M K / var^2 = (X'X)^-1 M (X'X)^-1.
  const Matrix& k = fit.solution.covariance;
  Matrix km(p, p), result(p, p);
  for (Index i = 0; i < p; ++i) {
    for (Index j = 0; j < p; ++j) {
      double sum = 0;
      for (Index l = 0; l < p; ++l) sum += k(i, l) * middle(l, j);
      km(i, j) = sum;
    }
  }
  for (Index i = 0; i < p; ++i) {
    for (Index j = 0; j < p; ++j) {
      double sum = 0;
      for (Index l = 0; l < p; ++l) sum += km(i, l) * k(l, j);
      // Each of the two factors K brings in var once, hence the square. The caller must have ruled
      // out a variance near zero, as lsreg_ncov does.
      result(i, j) = sum / (fit.var * fit.var);
    }
  }
  return result;
}

/// Writes a row [f x, f y] per case into `rows`, f the root of the case's weight. The cases go in batches
/// whose columns stay in the cache while their rows are filled.
void fill_data_rows(const ModelVariableList& list, const LeastSquaresProblem& problem,
                    std::span<double> rows) {
  constexpr Index batch = 1024;
  // problem.p() cannot be used here, because the system is stored only after these rows are
  // filled. The stride has one column more than there are coefficients, for the response.
  const Index noc = std::ssize(problem.y), p = list.NPX + problem.first_regressor(), stride = p + 1;
  Matrix columns(list.NPX, batch);
  Array<double> factors(batch, 1.0);
  for (Index first = 0; first < noc; first += batch) {
    // The last batch may be shorter: 2500 cases are read as 1024, 1024 and 452.
    const Index count = std::min(batch, noc - first);
    for (int h = 0; h < list.NPX; ++h) read_column(list.x(h), first, columns.row(h).first(count));
    for (Index k = 0; k < count; ++k) {
      // Without weights the factors keep their initial 1. The root is used because squaring a
      // residual of the scaled row brings back the full weight: weight 4 scales the row by 2 and
      // its squared residual by 4.
      if (!problem.weights.empty()) factors[k] = std::sqrt(problem.weights[first + k]);
      const std::span<double> row = rows.subspan((first + k) * stride, stride);
      if (problem.intercept == Intercept::yes) row[0] = factors[k];
      for (int h = 0; h < list.NPX; ++h) row[problem.first_regressor() + h] = factors[k] * columns(h, k);
      row[p] = factors[k] * problem.y[first + k];
    }
  }
}

/// Reads the model and its constraints and builds the weighted system.
std::optional<LeastSquaresProblem> read_problem(const ParameterStore& pm) {
  if (pm.PMNW != 1) return fail("Error: lsreg command requires cross-section data (nw=1).\n");
  std::optional<ModelVariableList> list = check_nvar(pm, false);
  if (!list) return std::nullopt;
  prn_nwvar(*list, false);
  LeastSquaresProblem problem{*list, read_intercept(pm, *list)};
  const Index p = coefficient_count(*list, problem.intercept);
  if (p == 0) return fail("Error: no model parameters.\n");

  if (!pm.dummy_groups.empty()) {
    if (pm.PMWVar) return fail("Error: dgrp option not compatible with case weights.\n");
    std::optional<std::vector<DummyGroup>> groups = lsreg_dgrp(pm.dummy_groups, *list);
    if (!groups) return std::nullopt;
    problem.groups = std::move(*groups);
  }
  // white_covariance takes residuals straight from the data rows and depends on this refusal.
  if (pm.PMS == 1 && pm.PMWVar) return fail("Error: s=1 option not compatible with case weights.\n");

  LinearConstraints constraints;
  if (!pm.linear_constraints.empty()) {
    std::optional<LinearConstraints> read = p_con(pm.linear_constraints, pm.PMNI ? 1 : 0, list->NPX);
    if (!read) return std::nullopt;
    constraints = std::move(*read);
  }
  const Index ncon = constraints.equalities.rows();
  // Each dummy group adds one equality, placed after those the user wrote.
  const Index neq = ncon + std::ssize(problem.groups);
  const Index nineq = constraints.inequalities.rows();
  const Index noc = data_matrix.NOC;

  printf1("Equality constraints: %d\n", neq);
  printf1("Inequality constraints: %d\n\n", nineq);
  printf1("Reading data. Cases: %d\n", noc);
  if (pm.selection.SVEFlg()) p_warn(Warning::selection_ignored);
  if (pm.PMWVar) printf1("Using weights defined by: %s\n", variable(*pm.PMWVar).VName);
  // Must come before the weights are used: the test for negative weights below would let a NaN
  // through, since NaN < 0 is false.
  if (failed(refuse_nonfinite(*list, {pm.PMWVar}))) return std::nullopt;

  // One row-major block holds the whole system, with the right-hand side in the last column. With
  // 2 equalities, 100 cases and 2 inequalities, rows 0-1 are equalities, 2-101 data and 102-103
  // inequalities.
  Matrix w(neq + noc + nineq, p + 1);
  for (Index r = 0; r < ncon; ++r) std::ranges::copy(constraints.equalities.row(r), w.row(r).begin());
  for (Index g = 0; g < std::ssize(problem.groups); ++g) {
    // Only the regressor columns are filled. The constant and the right-hand side stay zero, so
    // the row says that the share-weighted effects sum to zero.
    for (int h = 0; h < list->NPX; ++h)
      w(ncon + g, problem.first_regressor() + h) = problem.groups[g].DGRPW[h];
  }
  for (Index r = 0; r < nineq; ++r)
    std::ranges::copy(constraints.inequalities.row(r), w.row(neq + noc + r).begin());

  if (pm.PMWVar) {
    problem.weights = get_column(*pm.PMWVar);
    for (Index i = 0; i < noc; ++i) {
      // fill_data_rows takes the square root of each weight, so negative ones are refused here.
      // Zero is allowed; such a case gets a row of zeros.
      if (problem.weights[i] < 0) return fail("Error: found negative weight in case %d\n", i + 1);
    }
  }
  // The responses and weights have to be in place before fill_data_rows runs, since it reads both
  // from the problem and takes the number of cases from y.
  problem.y = get_column(list->y());
  fill_data_rows(*list, problem, w.values().subspan(neq * (p + 1), noc * (p + 1)));
  // The last value is the number of cases without weight, which observations() subtracts again.
  // The matrix is moved, so w must not be used after this line.
  problem.system = LseiSystem{std::move(w), neq, nineq, noc - weighted_cases(problem.weights, noc)};
  return problem;
}

/// Writes the data rows, and with dzub= their description.
void lsreg_pdat(const ParameterStore& pm, const LeastSquaresProblem& problem, const NumberFormat& format) {
  // These are the rows as the solver gets them, so with case weights the file holds scaled values,
  // the constant column included.
  const Matrix& w = problem.system.w;
  OutputFile& out = *pm.PMF1d;
  for (Index i = 0; i < problem.noc(); ++i) {
    out.numbers(format, w.row(problem.system.me + i));
    out.newline();
  }
  if (failed(out.check())) return;
  p_wmsg(Written::data, out.name());
  if (!pm.PMZUBFd) return;
  DescriptionWriter d(*pm.PMZUBFd, out.name(), problem.noc(), "lsreg");
  // Width 10 with 4 decimals gives [10.4].
  const std::string format_part = formatted("[%d.%d]", format.width, format.decimals);
  if (problem.intercept == Intercept::yes) {
    d.set_style(ColumnStyle::two_places);
    d.column("INTZ " + format_part);
    d.set_style(ColumnStyle::plain);
  }
  // The columns must be described in the order in which the rows were written: constant,
  // regressors, response.
  const auto describe = [&](VariableId id) {
    const Variable& v = variable(id);
    d.column(v.VName + " " + format_part + (v.VLabel.empty() ? "" : "(" + v.VLabel + ")"));
  };
  for (int h = 0; h < problem.list.NPX; ++h) describe(problem.list.x(h));
  describe(problem.list.y());
  d.finish();
}

/// Solves the system and derives the statistics; prints what the solver and the ranks say.
std::optional<LeastSquaresFit> fit_least_squares(const ParameterStore& pm,
                                                 const LeastSquaresProblem& problem) {
  const Index p = problem.p(), observations = problem.observations();
  const Index neq = problem.system.me, nineq = problem.system.mg;
  LeastSquaresFit fit;
  // A first decision from the counts alone, because lsei has to be told whether to compute the
  // matrix. The ranks it returns can still withdraw it below.
  fit.covflag = nineq == 0 && observations > p;
  if (!fit.covflag) printf1("Covariance matrix not calculated.\n");
  fit.solution = lsei(problem.system, fit.covflag ? LseiCovariance::yes : LseiCovariance::no);
  const LseiSolution& s = fit.solution;
  switch (s.code) {
    case LseiCode::solved: break;
    // The only irregular code that goes on: the solution then meets the equalities in the least
    // squares sense, and rnorme tells how far it misses them.
    case LseiCode::contradictory_equalities:
      printf1("Equality constraints are contradictory.\nCalculated a least squares solution.\n");
      break;
    case LseiCode::incompatible_inequalities: return fail("Inequality constraints are incompatible.\n");
    case LseiCode::contradictory_and_incompatible:
      return fail("Equality and inequality constraints are contradictory.\n");
    default: return fail("LSEI error return: %d\n", static_cast<int>(s.code));
  }

  // Independent equalities fix kranke directions, and the data must determine the rest. With 5
  // coefficients and 1 equality the reduced data matrix needs rank 4.
  fit.deficient = s.kranka != p - s.kranke;
  if (fit.deficient) {
    fit.covflag = false;
  } else {
    // Only the rank left to the data is used up: 100 observations and rank 4 leave 96.
    fit.dof = observations - s.kranka;
    if (fit.dof <= 0) {
      fit.dof = 0;
      fit.covflag = false;
    }
  }
  if (neq < p) printf1("Rank of %sleast squares data matrix: %d\n", neq > 0 ? "reduced " : "", s.kranka);
  if (fit.deficient) printf1("Warning: data matrix is rank deficient.\n");
  if (neq < p) printf1("Norm of least squares residuals: %lg\n", s.rnorml);
  pm.results.mp_putlog(s.rnorml);
  pm.results.mp_putpar(s.x);
  if (neq > 0) {
    printf1("Rank of equality constraints: %d\n", s.kranke);
    if (s.kranke != neq) printf1("Warning: equality constraints not linear independent.\n");
    printf1("Norm of residuals of equality constraints: %lg\n", s.rnorme);
  }
  newline();

  // An exact fit leaves no residual spread from which to estimate a variance, so the covariance
  // matrix is dropped and the degrees of freedom become 0 below.
  if (std::abs(s.rnorme + s.rnorml) < EPSI1) fit.covflag = false;
  if (fit.covflag) {
    printf1("Degrees of freedom: %d\n", fit.dof);
  } else {
    fit.dof = 0;
  }
  fit.ssr = s.rnorml * s.rnorml;
  printf1("Sum of squared residuals: %lg\n", fit.ssr);
  if (fit.dof > 0) {
    fit.var = fit.ssr / static_cast<double>(fit.dof);
    printf1("Variance of residuals: %lg\n", fit.var);
  }

  const double tss = total_sum_of_squares(problem);
  if (tss > 0 && nineq == 0 && fit.dof > 0) {
    const double r2 = (tss - fit.ssr) / tss;
    // The deviations are taken from the mean even without an intercept, and constraints can worsen
    // the fit, so ssr may exceed tss. The negative value is then not reported.
    if (r2 >= 0) {
      fit.r2 = r2;
      printf1("Squared multiple correlation: %lg\n", r2);
    }
    if (problem.intercept == Intercept::yes) {
      // With r2 = 0.5, 101 observations and 96 degrees of freedom this is 1 - 0.5 * 100/96, about
      // 0.479.
      const double adjusted =
          1 - (1 - r2) * static_cast<double>(observations - 1) / static_cast<double>(fit.dof);
      if (adjusted >= 0) {
        fit.adjusted = adjusted;
        printf1("Adjusted: %lg\n", adjusted);
      }
    }
    // p > 1 and r2 < 1 keep both divisors below from being zero. With r2 = 0.5, p = 5 and 96
    // degrees of freedom, F = (0.5/4) / (0.5/96) = 24.
    if (neq == 0 && !fit.deficient && p > 1 && r2 > 0 && r2 < 1) {
      const double f = (r2 / static_cast<double>(p - 1)) / ((1 - r2) / static_cast<double>(fit.dof));
      if (f > 0) {
        fit.f_statistic = f;
        printf1("F-statistic: %lg\n", f);
        printf1("Level of significance: %lg\n", cdff(f, p - 1, fit.dof));
      }
    }
  }
  return fit;
}

/// Writes the residual file: the data, the prediction and the residual of each case, and where the
/// covariance matrix exists the leverage, the standard deviation and the standardised residual.
void lsreg_res(const ParameterStore& pm, const LeastSquaresProblem& problem, const LeastSquaresFit& fit) {
  OutputFile& out = *pm.PMResFd;
  const NumberFormat& format = pm.PMMFmt;
  const ModelVariableList& list = problem.list;
  int c = 1;
  out.print("# residuals created by lsreg command.\n# c%-3d : case number\n", c++);
  if (problem.intercept == Intercept::yes) out.print("# c%-3d : constant one\n", c++);
  for (int h = 0; h < list.NPX; ++h) out.print("# c%-3d : %s\n", c++, variable(list.x(h)).VName);
  out.print("# c%-3d : %s (dependent)\n", c++, variable(list.y()).VName);
  out.print("# c%-3d : predicted\n", c++);
  out.print("# c%-3d : residual\n", c++);
  // This column and the next two are announced and written in every case, so the layout does not
  // depend on whether the covariance matrix exists.
  out.print("# c%-3d : leverage\n", c++);
  out.print("# c%-3d : std. dev. residual\n", c++);
  out.print("# c%-3d : stand. residual\n", c++);
  if (pm.PMWVar) out.print("# c%-3d : case weights (%s)\n", c++, variable(*pm.PMWVar).VName);
  out.newline();

  const Index p = problem.p();
  const Index first = problem.first_regressor();
  // The design is read again because the system's rows are scaled by the weights, while
  // predictions and residuals are wanted in the units of the response.
  Matrix x(problem.noc(), p);
  if (first == 1) {
    for (Index i = 0; i < problem.noc(); ++i) x(i, 0) = 1;
  }
  for (int h = 0; h < list.NPX; ++h) x.set_column(first + h, get_column(list.x(h)));
  const Array<double>& y = problem.y;
  const Matrix& k = fit.solution.covariance;
  for (Index i = 0; i < problem.noc(); ++i) {
    const std::span<const double> row = x.row(i);
    double predicted = 0;
    for (Index j = 0; j < p; ++j) predicted += row[j] * fit.solution.x[j];
    const double residual = y[i] - predicted;
    const double weight = problem.weights.empty() ? 1 : problem.weights[i];
    // -1 marks a value that could not be computed. Leverage can be present while the other two
    // stay at -1, when the spread is not positive.
    double leverage = -1, deviation = -1, standardised = -1;
    if (fit.covflag && fit.var >= EPSI1 && weight > 0) {
      double q = 0;
      for (Index j = 0; j < p; ++j) {
        double sum = 0;
        for (Index l = 0; l < p; ++l) sum += k(j, l) * row[l];
        q += row[j] * sum;
      }
      if (q > 0) {
        leverage = weight * q / fit.var;
        // The variance of this case's residual. With var 4, weight 2 and q = 1 the leverage is
        // 2*1/4 = 0.5 and the spread 4/2 - 1 = 1.
        const double spread = fit.var / weight - q;
        if (spread > 0) {
          deviation = std::sqrt(spread);
          standardised = residual / deviation;
        }
      }
    }
    out.print("%6d ", i + 1);
    out.numbers(format, row);
    for (const double value : {y[i], predicted, residual, leverage, deviation, standardised}) {
      out.number(format, value);
    }
    if (pm.PMWVar) out.number(format, weight);
    out.newline();
  }
  if (failed(out.check())) return;
  printf1("\nResiduals written to: %s\n", out.name());
}

/// The covariance matrix of the estimates: classical, or with s=1 White's.
std::optional<Matrix> lsreg_ncov(const ParameterStore& pm, const LeastSquaresProblem& problem,
                                 const LeastSquaresFit& fit) {
  // The classical matrix is already scaled by the residual variance and is passed on as the solver
  // gave it.
  if (pm.PMS != 1) return fit.solution.covariance;
  printf1("Calculating White's covariance matrix.\n");
  if (fit.var < EPSI1) return fail("Error: variance of residuals almost zero.\n");
  return white_covariance(problem, fit);
}

// Order matters little for the numbers but not for the output: the residual file comes first and
// uses the solver's classical matrix for its leverages, even with s=1. It is also kept when
// White's matrix is then refused.
Status report(const ParameterStore& pm, const LeastSquaresProblem& problem, LeastSquaresFit& fit) {
  if (pm.PMResFd) lsreg_res(pm, problem, fit);
  if (fit.covflag) {
    std::optional<Matrix> covariance = lsreg_ncov(pm, problem, fit);
    if (!covariance) return Status::failed;
    fit.covariance = std::move(*covariance);
    pm.results.mp_putcov(fit.covariance);
    if (pm.PMCovFd) {
      prn_data(*pm.PMCovFd, fit.covariance, pm.PMMFmt);
      if (failed(pm.PMCovFd->check())) return Status::failed;
      p_wmsg(Written::covariance_matrix, pm.PMCovFd->name());
    }
    // Stays empty in the other branch, which is how prn1_coeff gets to know that there are no
    // variances.
    for (Index i = 0; i < problem.p(); ++i) fit.variances.push_back(fit.covariance(i, i));
  } else {
    pm.PMCovFd.skip();
  }
  prn1_coeff(pm, problem.list, fit.solution.x, fit.variances, problem.intercept, fit.dof,
             Dispersion::variances);
  if (!problem.groups.empty() && fit.covflag && fit.dof > 0) {
    lsreg_d1grp(problem.groups, fit.solution.x, fit.variances, problem.first_regressor(), pm.PMTFmt);
  }
  pm.results.mp_info();
  return Status::ok;
}

// Reads, optionally writes the data, solves and reports; a failure in reading or solving ends the
// run before any coefficient is printed.
Status fit_and_report(const ParameterStore& pm) {
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  newline();
  const std::optional<LeastSquaresProblem> problem = read_problem(pm);
  if (!problem) return Status::failed;
  if (pm.PMF1d) {
    lsreg_pdat(pm, *problem, format);
  } else {
    pm.PMZUBFd.skip();  // it describes the file of df=
  }
  newline();
  std::optional<LeastSquaresFit> fit = fit_least_squares(pm, *problem);
  if (!fit) return Status::failed;
  return report(pm, *problem, *fit);
}

}  // namespace

// Cases cannot be selected here; read_problem warns that a selection is ignored and uses all cases
// of the data matrix.
Status lsreg(Command& command) {
  return run_on_data(command, {.title = "Least squares regression.", .sel = Sel::handler_warns},
                     fit_and_report);
}

}  // namespace zub
