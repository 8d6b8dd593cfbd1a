// l1reg: the regression that minimises the sum of absolute deviations, with standard errors from the
// spread of its residuals.

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/constants.h"
#include "base/messages.h"
#include "command/opening.h"
#include "models/coefficient_table.h"
#include "models/commands.h"
#include "numeric/l1_regression.h"
#include "numeric/linalg/least_squares.h"
#include "store/cases.h"

namespace zub {
namespace {

/// The scale of the residuals of an L1 fit.
struct Tau {
  double tau = 0;
  double rlo = 0, rhi = 0;  ///< the residuals that it comes from
};

/// tau = (r(k2) - r(k1)) sqrt(m) / 4 from the ordered non-zero residuals r(1) .. r(m), with
/// k1,2 = (m + 1)/2 -+ sqrt(m) rounded (McKean and Schrader 1987). The zero residuals lie between the
/// negative and the positive ones and are stepped over.
std::optional<Tau> tau_of(Array<double> residuals, Index zero_count) {
  std::sort(residuals.begin(), residuals.end());
  const Index m = std::ssize(residuals) - zero_count;
  if (m <= 1) return std::nullopt;
  const double c = static_cast<double>(m + 1) / 2;
  const double root = std::sqrt(static_cast<double>(m));
  const Index k1 = std::max<Index>(1, static_cast<Index>(c - root + 0.5));
  const Index k2 = std::min<Index>(m, static_cast<Index>(c + root + 0.5));
  Tau tau{0, residuals[k1 - 1], residuals[k2 + zero_count - 1]};
  tau.tau = (tau.rhi - tau.rlo) * root * 0.25;
  return tau;
}

/// Writes the residual file: the number among the selected cases, the design row, the response, the
/// prediction and the residual.
void l1reg_res(const ParameterStore& pm, const ModelVariableList& list, Intercept intercept,
               const RegressionDataBlock& data, std::span<const double> residuals) {
  OutputFile& out = *pm.PMResFd;
  int c = 1;
  out.print("# residuals created by l1reg command.\n# c%-3d : case number\n", c++);
  if (intercept == Intercept::yes) out.print("# c%-3d : constant one\n", c++);
  for (int h = 0; h < list.NPX; ++h) out.print("# c%-3d : %s\n", c++, variable(list.x(h)).VName);
  out.print("# c%-3d : %s (dependent)\n", c++, variable(list.y()).VName);
  out.print("# c%-3d : predicted\n", c++);
  out.print("# c%-3d : residual\n\n", c++);
  for (Index k = 0; k < std::ssize(data.y); ++k) {
    out.print("%6d ", k + 1);
    out.numbers(pm.PMMFmt, data.X.row(k));
    out.number(pm.PMMFmt, data.y[k]);
    out.number(pm.PMMFmt, data.y[k] - residuals[k]);
    out.number(pm.PMMFmt, residuals[k]);
    out.newline();
  }
  if (failed(out.check())) return;
  printf1("\nResiduals written to: %s\n", out.name());
}

Status fit_and_report(const ParameterStore& pm) {
  if (pm.PMNW != 1) return fail("Error: l1reg command requires cross-section data (nw=1).\n");
  newline();
  const std::optional<ModelVariableList> list = check_nvar(pm, false);
  if (!list) return Status::failed;
  prn_nwvar(*list, false);
  const Intercept intercept = read_intercept(pm, *list);
  const Index p = coefficient_count(*list, intercept);
  if (p == 0) return fail("Error: no model parameters.\n");

  const RegressionDataBlock data = getdxy(*list, intercept, pm.selection, true);
  const Index n = std::ssize(data.y);
  if (n == 0) return Status::failed;
  if (failed(refuse_nonfinite(*list, {}, data.cases))) return Status::failed;
  if (pm.PMF1d) {
    prn1_data(*pm.PMF1d, data.y, data.X, pm.PMFmt);
    if (failed(pm.PMF1d->check())) return Status::failed;
    p_wmsg(Written::data, pm.PMF1d->name());
  }
  if (n < p) return fail(Message::fewer_cases_than_variables);
  newline();

  const L1Fit fit = l1regf(data.X, data.y);
  if (fit.rank != p) {
    return fail("Rank of data matrix  %d\nLess than full rank. No regression performed.\n", fit.rank);
  }
  switch (fit.outcome) {
    case L1Outcome::unique: printf1("Solution is unique\n"); break;
    case L1Outcome::possibly_not_unique: printf1("Solution is possibly not unique\n"); break;
    case L1Outcome::stopped_by_rounding: printf1("Terminated prematurely due to rounding errors\n"); break;
  }
  printf1("Rank of data matrix: %d\n", fit.rank);
  printf1("Sum of absolute deviations: %lg\n", fit.sad);
  pm.results.mp_putlog(fit.sad);
  pm.results.mp_putpar(fit.coefficients);

  Array<double> residuals(n);
  Index zero_count = 0;
  for (Index k = 0; k < n; ++k) {
    double predicted = 0;
    for (Index j = 0; j < p; ++j) predicted += data.X(k, j) * fit.coefficients[j];
    residuals[k] = data.y[k] - predicted;
    if (std::abs(residuals[k]) <= EPSI1) ++zero_count;
  }
  if (pm.PMResFd) l1reg_res(pm, *list, intercept, data, residuals);

  Array<double> variances;
  Index dof = 0;
  if (n > p) {
    printf1("Number of non-zero residuals: %d\n", n - zero_count);
    const std::optional<Tau> tau = tau_of(residuals, zero_count);
    if (tau && tau->tau > 0) {
      printf1("\nTau: %s [calculated from residuals: %lg,%lg]\n", pm.PMTFmt(tau->tau), tau->rlo, tau->rhi);
      const CompleteOrthogonalFactors factors = lhhfti(data.X, EPSI1);
      printf1("Pseudorank of data matrix: %d\n", factors.rank());
      printf1("Norm of least squares residuals: %s\n", pm.PMTFmt(factors.solve(data.y).rnorm));
      printf1("\nDegrees of freedom: %d\n", n - p);
      // Below full rank the generalised inverse is no covariance matrix, and nothing is written.
      if (factors.rank() == p) {
        const Matrix unscaled = factors.unscaled_covariance();
        pm.results.mp_putcov(unscaled);
        if (pm.PMCovFd) {
          prn_data(*pm.PMCovFd, unscaled, pm.PMMFmt);
          if (failed(pm.PMCovFd->check())) return Status::failed;
          printf1("Unscaled covariance matrix written to: %s\n", pm.PMCovFd->name());
        }
        for (Index j = 0; j < p; ++j) variances.push_back(tau->tau * tau->tau * unscaled(j, j));
        dof = n - p;
      }
    }
  }
  if (variances.empty()) pm.PMCovFd.skip();  // there is no covariance matrix
  prn1_coeff(pm, *list, fit.coefficients, variances, intercept, dof, Dispersion::variances);
  pm.results.mp_info();
  return Status::ok;
}

}  // namespace

Status l1reg(Command& command) {
  return run_on_data(command, {.title = "L1-norm regression.", .sel = Sel::applied}, fit_and_report);
}

}  // namespace zub
