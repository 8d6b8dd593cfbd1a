// lsreg1: least squares with a right-censored dependent variable, the censored values replaced by their
// conditional expectations under the estimated residual distribution (Buckley and James, 1979).

#include <algorithm>
#include <cmath>

#include "command/finite_values.h"
#include "command/protocol.h"
#include "data/description.h"
#include "descr/censored/joint.h"
#include "descr/censored/marginal.h"
#include "descr/censored/sample.h"
#include "descr/commands.h"
#include "descr/common.h"
#include "numeric/linalg/scaled_least_squares.h"
#include "store/data_access.h"

namespace zub {
namespace {

using namespace censored;

/// How the expected residuals of the censored cases are estimated (opt=).
enum class Expectation { marginal = 1, self_consistency = 2, local_kaplan_meier = 3 };

struct Regressors {
  bool intercept = true;
  Matrix columns;  ///< one row for each column of X, the intercept first
};

// Builds X with one row per coefficient, so that row j belongs to beta[j] throughout. With two
// variables and an intercept there are three rows: row 0 holds ones and variable j goes to row j +
// 1. Without the intercept the shift is 0, since the flag itself is added as a number.
Regressors regressors(const ParameterStore& pm, Index n) {
  Regressors x{pm.PMNI == 0, {}};
  const Index p = std::ssize(pm.PMVIdx) + x.intercept;
  x.columns = Matrix(p, n);
  if (x.intercept) std::ranges::fill(x.columns.row(0), 1.0);
  for (Index j = 0; j < std::ssize(pm.PMVIdx); ++j) {
    read_column(pm.PMVIdx[j], 0, x.columns.row(j + x.intercept));
  }
  return x;
}

/// Predictions x'b and residuals yl - x'b (`ls1_res`).
struct Fit {
  Array<double> prediction, residual;
};

// The residuals are taken from the observed yl, not from the replaced values. For a censored case
// the residual is therefore a lower bound: yl = 5 with a prediction of 3 says that the true
// residual is at least 2.
Fit ls1_res(const Matrix& columns, std::span<const double> beta, std::span<const double> yl) {
  const Index n = std::ssize(yl);
  Fit fit{Array<double>(n, 0), Array<double>(n)};
  for (Index j = 0; j < columns.rows(); ++j) {
    const auto column = columns.row(j);
    for (Index i = 0; i < n; ++i) fit.prediction[i] += beta[j] * column[i];
  }
  for (Index i = 0; i < n; ++i) fit.residual[i] = yl[i] - fit.prediction[i];
  return fit;
}

/// `ls1_marg`: the expected residual of each censored case; the other cases get 0.
Array<double> ls1_marg(const CensoredSample& sample, std::span<const double> residuals) {
  // The residuals of all cases enter one common estimate, whatever group or dimension they belong
  // to. The exact cases are needed there too, and are set to 0 only afterwards.
  Array<char> exact(sample.cases());
  for (Index i = 0; i < sample.cases(); ++i) exact[i] = sample.GDFYTyp[i] != Observation::censored;
  Array<double> expected = km_expected_values(residuals, exact);
  for (Index i = 0; i < sample.cases(); ++i) {
    if (exact[i]) expected[i] = 0;
  }
  return expected;
}

/// `ls1_joint`: the same, pattern by pattern from the joint distribution of the residuals of the units.
std::optional<Array<double>> ls1_joint(const CensoredSample& sample, std::span<const double> residuals,
                                       Expectation method, const JointOptions& options, int mxitl) {
  // Starts from the residuals themselves, so that a case no estimator reaches keeps its own; the
  // loop at the end then clears the cases that are not censored.
  Array<double> expected(residuals.begin(), residuals.end());
  for (Index m = 0; m < std::ssize(sample.patterns); ++m) {
    const MarginalPattern& marginal = sample.patterns[m];
    // A pattern of type 1 holds exact data, so there is nothing to estimate.
    if (marginal.GDFMTyp == 1) continue;
    if (OutputFile* prot = options.protocol) {
      prot->print("\nCurrent marginal pattern: %d  Typ: %d\n", m + 1, marginal.GDFMTyp);
      prot->print("Number of units: %d  dimensions: %d\n", marginal.GDFMUCnt, marginal.size());
    }
    // The domain and the grid are made anew from the current residuals, since these move with the
    // coefficients in each iteration.
    const PatternSample units = gdf_cptr(sample, m, residuals);
    const std::optional<Domain> domain = gdf_domain(units, options, options.protocol, 0);
    if (!domain) return std::nullopt;
    JointResult result;
    if (method == Expectation::self_consistency) {
      const BoxGrid grid = gdf_getb(options.boxes, *domain, options.protocol);
      result = gdf_edf3m(units, *domain, grid, Report::expected, true, mxitl, options.tolerance, options);
    } else {
      std::optional<JointResult> local = gdf_edf4m(units, *domain, Report::expected, true, options);
      if (!local) return std::nullopt;
      result = std::move(*local);
    }
    // The cases and values of a pattern are parallel lists, running through the dimensions of one
    // unit after the other. The case number carries each result back to its place in the whole
    // sample.
    for (Index i = 0; i < std::ssize(units.cases); ++i) expected[units.cases[i]] = result.values[i];
  }
  for (Index i = 0; i < sample.cases(); ++i) {
    if (sample.GDFYTyp[i] != Observation::censored) expected[i] = 0;
  }
  return expected;
}

/// What the iterations need besides the data.
struct Settings {
  // The joint options hold a limit for iterations of their own, but here mxitl is what bounds the
  // inner iterations of the self-consistency method. It is not used by the other two.
  Expectation method;
  int mxit;     ///< mxit=
  double tolp;  ///< tolp=
  int mxitl;    ///< mxitl=
  JointOptions joint;
};

struct Estimates {
  Array<double> beta;    ///< the intercept first
  Index iterations = 0;  ///< at which the criterion fell below tolp=; mxit + 1 when it never did
  double criterion = 0;  ///< the last largest relative change
};

/// From least squares on the observed values: each censored value is replaced by its prediction and the
/// expected residual, and the coefficients refitted, until they stop changing.
std::optional<Estimates> buckley_james(const CensoredSample& sample, const Regressors& x,
                                       const ScaledLeastSquares& least_squares, const Settings& settings,
                                       const Protocol& protocol) {
  const Index n = sample.cases();
  // The start treats the censored values as if they were exact. The iteration count is preset to
  // mxit + 1 and replaced only when the criterion is met.
  Estimates result{least_squares.solve(sample.yl), Index{settings.mxit} + 1, 0};
  Array<double>& beta = result.beta;
  protocol.print("Regression with censored data.\n");
  protocol.prvec("Initial parameters", beta);
  Array<double> y_star(n);
  for (Index t = 1; t <= settings.mxit; ++t) {
    const Fit fit = ls1_res(x.columns, beta, sample.yl);
    std::optional<Array<double>> expected;
    if (settings.method == Expectation::marginal) {
      expected = ls1_marg(sample, fit.residual);
    } else {
      expected = ls1_joint(sample, fit.residual, settings.method, settings.joint, settings.mxitl);
      if (!expected) return std::nullopt;
    }
    for (Index i = 0; i < n; ++i) {
      // An exact case keeps its observed value in every iteration. A censored one with a
      // prediction of 3 and an expected residual of 2.5 enters the next fit as 5.5. It is computed
      // from the observed data each time, not from the last replacement.
      y_star[i] =
          sample.GDFYTyp[i] == Observation::censored ? fit.prediction[i] + (*expected)[i] : sample.yl[i];
    }
    // X stays the same throughout, so one least-squares object serves all iterations and only the
    // right-hand side changes.
    const Array<double> next = least_squares.solve(y_star);
    result.criterion = 0;
    for (Index j = 0; j < std::ssize(beta); ++j) {
      // The change relative to the new coefficient, itself signed: a negative one divides by 1.
      result.criterion = std::max(result.criterion, std::abs(next[j] - beta[j]) / std::max(next[j], 1.0));
    }
    beta = next;
    protocol.print("\nIteration: %d\n", t);
    protocol.prvec("Current parameters", beta);
    protocol.prval("Criterion", result.criterion);
    // Progress goes to standard error and is flushed at once, so that it can be followed while a
    // long run goes on.
    if (output_level() < OutputLevel::results_only) {
      printfe("Iteration%3d  Crit: %20.13e\n", t, result.criterion);
      standard_error().flush();
    }
    if (result.criterion < settings.tolp) {
      result.iterations = t;
      break;
    }
  }
  return result;
}

void write_residuals(const ParameterStore& pm, const CensoredSample& sample, const Regressors& x,
                     const Fit& fit) {
  // The caller has made sure that the output file exists, and the option checks that cen is given;
  // both are used here without a test.
  OutputFile& out = *pm.PMResFd;
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  const Array<double> yh = pm.PMYH ? get_column(*pm.PMYH) : Array<double>();
  const Array<double> cen = get_column(*pm.PMCEN);
  for (Index i = 0; i < sample.cases(); ++i) {
    out.print("%6d ", i + 1);
    out.number(format, sample.yl[i]);
    if (pm.PMYH) out.number(format, yh[i]);
    // The order of the fields in this loop must agree with the column calls of the description
    // below, including the optional yh and intercept.
    out.numbers(format, std::array{cen[i], fit.prediction[i], fit.residual[i]});
    for (Index j = 0; j < x.columns.rows(); ++j) out.number(format, x.columns(j, i));
    out.newline();
  }
  // The file is checked before it is announced or described, so a failed write gets no
  // description.
  if (failed(out.check())) return;
  printf1("Data and residuals written to: %s\n", out.name());
  if (!pm.PMZUBFd) return;
  DescriptionWriter description(*pm.PMZUBFd, out.name(), sample.cases(), "lsreg1");
  description.set_style(ColumnStyle::two_places);
  const std::string part = format_part(format);
  description.column("CASE [6.0]");
  description.column("YL   " + part);
  if (pm.PMYH) description.column("YH   " + part);
  description.column("CEN  " + part);
  description.column("YPRED" + part);
  description.column("RES  " + part);
  if (x.intercept) description.column("INT  " + part);
  for (const VariableId id : pm.PMVIdx) description.column(std::string(variable(id).VName) + " " + part);
  description.finish();
}

Status fit_censored_regression(const ParameterStore& pm) {
  // Values outside 1 to 3 are moved to the nearer end, so opt=7 runs as 3 and the cast yields a
  // known method. At least one iteration is done whatever mxit says.
  const auto method = static_cast<Expectation>(std::clamp(pm.PMOPT, 1, 3));
  const int mxit = std::max(pm.MxIter.value_or(20), 1);
  const double tolp = pm.TOLP.value_or(0.001);
  const int mxitl = std::max(pm.MxIt1.value_or(10), 1);
  const JointOptions options = joint_options(pm);
  newline();
  // Without both, X would have no rows and there would be no coefficient to estimate.
  if (pm.PMNI != 0 && pm.PMVIdx.empty()) return fail("Error: need intercept or independent variables.\n");
  if (!pm.PMYL || !pm.PMCEN) return fail("Error: need both, yl and cen parameters.\n");

  std::optional<CensoredSample> sample = gdf_dcheck(pm);
  if (!sample) return Status::failed;
  VariableList used = pm.PMVIdx;
  used.insert(used.end(), {*pm.PMYL, *pm.PMCEN});
  // Missing or infinite values in the variables of the model are refused before any of them enters
  // the least squares.
  if (failed(refuse_nonfinite(used))) return Status::failed;
  if (pm.PMVIdx.empty()) {
    printf1("No independent variables.\n");
  } else {
    printf1("Indep. variables: %s", variable(pm.PMVIdx[0]).VName);
    for (Index j = 1; j < std::ssize(pm.PMVIdx); ++j) printf1(",%s", variable(pm.PMVIdx[j]).VName);
    newline();
  }
  newline();
  if (sample->GDFNINT > 0) {
    // The estimators know only exact and right-censored values.
    printf1("Warning: interval cases are taken at their lower bound.\n");
    // This comes before gdf_gcheck and the estimators, so that they meet the former interval cases
    // as exact ones. GDFNINT keeps the original number.
    std::ranges::replace(sample->GDFYTyp, Observation::interval, Observation::exact);
  }
  if (failed(gdf_gcheck(pm, *sample))) return Status::failed;
  if (method == Expectation::marginal) {
    printf1("Option 1: marginal estimation");
  } else {
    printf1("Option %d: joint estimation (method %d)", static_cast<int>(method),
            static_cast<int>(method) - 1);
  }
  printf1(" of conditional expectations.\n");
  // The joint methods work on units with several dimensions, which can be told apart only by the
  // groups.
  if (method != Expectation::marginal && !sample->GDFGRP) return fail("Error: grp parameter required.\n");
  printf1("Max number of iterations: %d\n", mxit);
  printf1("Tolerance for convergence: %lg\n", tolp);

  const Index n = sample->cases();
  const Regressors x = regressors(pm, n);
  const ScaledLeastSquares least_squares(x.columns);
  // A rank below the number of rows would leave the coefficients undetermined, for instance when a
  // regressor is constant beside the intercept.
  if (!least_squares.full_rank()) {
    return fail("Error: X matrix is rank deficient, rank = %d\n", least_squares.rank());
  }
  const std::optional<Estimates> estimates =
      buckley_james(*sample, x, least_squares, {method, mxit, tolp, mxitl, options}, Protocol(pm));
  if (!estimates) return Status::failed;
  printf1("\nFinished after %d iterations.\n", estimates->iterations);
  printf1("Final maximal parameter change: %lg\n\n", estimates->criterion);
  const Array<double>& beta = estimates->beta;

  if (pm.PMPPFd) {
    // One coefficient a line, in the order of the rows of X, so the intercept comes first if there
    // is one.
    for (const double b : beta) {
      pm.PMPPFd->number(pm.PMTFmt, b);
      pm.PMPPFd->newline();
    }
    if (failed(pm.PMPPFd->check())) return Status::failed;
    printf1("Parameter estimates written to: %s\n", pm.PMPPFd->name());
  }
  if (pm.PMResFd) {
    // Computed once more from the final coefficients, as the residuals inside the iterations
    // belong to the coefficients before the last update.
    write_residuals(pm, *sample, x, ls1_res(x.columns, beta, sample->yl));
  } else {
    pm.PMZUBFd.skip();  // it describes the file of pres=
  }
  return Status::ok;
}

}  // namespace

Status lsreg1(Command& command) {
  return descr::run_on_data(command, {"Regression with censored data.", Need::optional, Rhs::variables},
                            fit_censored_regression);
}

}  // namespace zub
