// conj: part-worths of a conjoint analysis. Each case is a profile, ranked by the first variable and
// described by the categories of the others ("dimensions"). The fitted utility D β of a profile, D its
// row of category indicators, is to follow the rank order monotonically.

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "base/conversion.h"
#include "base/output.h"
#include "command/command.h"
#include "command/finite_values.h"
#include "models/commands.h"
#include "numeric/isotonic.h"
#include "numeric/linalg/lsei.h"
#include "numeric/pattern_counter.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// The profiles in ascending order of their ranks, with their design matrix.
struct ConjointDesign {
  VariableList dimensions;            ///< the variable of each dimension
  Array<Array<CategoryValue>> CJCat;  ///< the categories of each dimension, ascending
  bool constant = true;               ///< column 0 is the constant; otherwise every category has a column
  Array<int> AcR;                     ///< the dimension of each indicator column, from 0
  Array<CategoryValue> AcS;           ///< and its category
  Array<double> CJR;                  ///< the sorted ranks
  Grid<CategoryValue> AcN;            ///< a row per sorted profile: its category in each dimension
  Matrix CJDMat;                      ///< a row per sorted profile: the constant and the indicators, 0 or 1
  double CJRMean = 0, CJRSD = 0;      ///< mean and standard deviation (divisor N) of the ranks

  Index N() const { return CJR.size(); }
  Index M() const { return CJDMat.cols(); }
};

struct MeanAndDeviation {
  double mean = 0, sd = 0;
};

MeanAndDeviation mean_and_deviation(std::span<const double> values) {
  const double n = static_cast<double>(values.size());
  double sum = 0, squares = 0;
  for (const double v : values) sum += v;
  const double mean = sum / n;
  for (const double v : values) squares += (v - mean) * (v - mean);
  return {mean, squares > 0 ? std::sqrt(squares / n) : 0};
}

/// Brings `values` to the mean and standard deviation of the ranks.
void rescale_to_ranks(const ConjointDesign& design, std::span<double> values) {
  const MeanAndDeviation own = mean_and_deviation(values);
  for (double& v : values) {
    const double z = own.sd > 0 ? (v - own.mean) / own.sd : v - own.mean;
    v = design.CJRMean + design.CJRSD * z;
  }
}

void pad_name(std::string_view name) {
  printf1("%s ", name);
  prnchar(' ', variable_table.VNameLen - std::ssize(name));
}

/// Reads the ranks and the categories, prints the table of dimensions, and builds the design matrix.
std::optional<ConjointDesign> conj_dmat(const ParameterStore& pm, const IntegerFormat& integer) {
  if (failed(refuse_nonfinite(pm.PMVIdx))) return std::nullopt;
  const Index NOC = data_matrix.NOC;
  ConjointDesign design;
  design.dimensions.assign(pm.PMVIdx.begin() + 1, pm.PMVIdx.end());
  design.constant = pm.PMNI != 1;
  const Array<double> ranks = get_column(pm.PMVIdx[0]);
  const MeanAndDeviation rank_moments = mean_and_deviation(ranks);
  design.CJRMean = rank_moments.mean;
  design.CJRSD = rank_moments.sd;

  printf1("Dimension  Variable ");
  prnchar(' ', variable_table.VNameLen - 8);
  printf1("  Categories\n");
  const Index D = std::ssize(design.dimensions);
  Grid<CategoryValue> categories(NOC, D);
  for (Index d = 0; d < D; ++d) {
    Array<double> column = get_column(design.dimensions[d]);
    if (failed(refuse_noncategorical(design.dimensions[d], column))) return std::nullopt;
    const CategoryTable table = count_values(column);
    if (table.size() < 1) return fail("Error: can't sort dimension %d.\n", d + 1);
    Array<CategoryValue>& cats = design.CJCat.emplace_back(table.size());
    for (Index k = 0; k < table.size(); ++k) cats[k] = table.cats(k, 0);
    for (Index c = 0; c < NOC; ++c) categories(c, d) = saturated_int<CategoryValue>(column[c]);
    printf1("%6d      ", d + 1);
    pad_name(variable(design.dimensions[d]).VName);
    printf1("  %3d : ", table.size());
    for (const CategoryValue cat : cats) printf1("%s", integer(cat));
    newline();
  }
  newline();

  // The indicator columns: every category but the first of each dimension, or with ni=1 every category.
  for (Index d = 0; d < D; ++d) {
    for (Index k = design.constant ? 1 : 0; k < std::ssize(design.CJCat[d]); ++k) {
      design.AcR.push_back(static_cast<int>(d));
      design.AcS.push_back(design.CJCat[d][k]);
    }
  }
  printf1("Indicator variables for design matrix:\n\n");
  printf1("Idx  Dimension  Variable  ");
  prnchar(' ', variable_table.VNameLen - 8);
  printf1("  Category\n");
  for (Index j = 0; j < std::ssize(design.AcR); ++j) {
    printf1("%3d  %6d      ", j + 1, design.AcR[j] + 1);
    pad_name(variable(design.dimensions[design.AcR[j]]).VName);
    printf1("%7d\n", design.AcS[j]);
  }
  newline();

  const Order order = sortdp(ranks);
  const Index M = std::ssize(design.AcR) + design.constant;
  design.CJR.resize(NOC);
  design.AcN = Grid<CategoryValue>(NOC, D);
  design.CJDMat = Matrix(NOC, M);
  for (Index i = 0; i < NOC; ++i) {
    const Index c = order[i];
    design.CJR[i] = ranks[c];
    for (Index d = 0; d < D; ++d) design.AcN(i, d) = categories(c, d);
    if (design.constant) design.CJDMat(i, 0) = 1;
    for (Index j = 0; j < std::ssize(design.AcR); ++j) {
      if (categories(c, design.AcR[j]) == design.AcS[j]) design.CJDMat(i, j + design.constant) = 1;
    }
  }
  return design;
}

void write_design(OutputFile& out, const ConjointDesign& design, const IntegerFormat& integer) {
  for (Index i = 0; i < design.N(); ++i) {
    for (const double cell : design.CJDMat.row(i)) out.integer(integer, static_cast<std::int64_t>(cell));
    out.print("  %lg\n", design.CJR[i]);
  }
  if (failed(out.check())) return;
  printf1("Design matrix written to: %s\n\n", out.name());
}

/// The solution of one least-squares problem.
struct ConjointFit {
  Array<double> beta;
  double residual_norm = 0;
  Index rank = 0;
};

std::optional<ConjointFit> solve(const LseiSystem& system) {
  LseiSolution solution = lsei(system);
  if (solution.code != LseiCode::solved)
    return fail("LSEI error return: %d\n", static_cast<int>(solution.code));
  return ConjointFit{std::move(solution.x), solution.rnorml, solution.kranka};
}

/// Algorithm 1: the coefficients and a non-decreasing transformation y of the ranks, with y_i = δ_1 + ... +
/// δ_i, δ_1 = 0, δ_i >= 0 and mean 1, that minimise Σ (D_i β - y_i)^2.
std::optional<ConjointFit> conj_ls(const ConjointDesign& design, Array<double>& estimated) {
  const Index N = design.N(), M = design.M();
  LseiSystem system{Matrix(2 * N + 2, N + M + 1), 2, N};
  const Index rhs = N + M;
  for (Index i = 0; i < N; ++i) system.w(0, M + i) = static_cast<double>(N - i) / static_cast<double>(N);
  system.w(0, rhs) = 1;
  system.w(1, M) = 1;
  for (Index i = 0; i < N; ++i) {
    const Index row = 2 + i;
    for (Index j = 0; j < M; ++j) system.w(row, j) = design.CJDMat(i, j);
    for (Index t = 0; t <= i; ++t) system.w(row, M + t) = -1;
    system.w(2 + N + i, M + i) = 1;
  }
  std::optional<ConjointFit> fit = solve(system);
  if (!fit) return std::nullopt;
  estimated.assign(N, 0);
  double y = 0;
  for (Index i = 0; i < N; ++i) estimated[i] = (y += fit->beta[M + i]);
  fit->beta.resize(M);
  rescale_to_ranks(design, estimated);
  return fit;
}

struct IterationOutcome {
  ConjointFit fit;
  int iterations = 0;
  double stress = 0;
  double change = 0;
};

/// `conj_upd`: the fitted values become the new target, with tied ranks averaged when asked, made
/// non-decreasing and brought to the ranks' moments.
void conj_upd(const ConjointDesign& design, bool preserve_ties, std::span<double> target) {
  const Index N = design.N();
  if (preserve_ties) {
    for (Index first = 0; first < N;) {
      Index end = first + 1;
      while (end < N && std::abs(design.CJR[end] - design.CJR[first]) <= EPSI1) ++end;
      double sum = 0;
      for (Index i = first; i < end; ++i) sum += target[i];
      for (Index i = first; i < end; ++i) target[i] = sum / static_cast<double>(end - first);
      first = end;
    }
  }
  isotonic_regression(target, EPSI1);
  rescale_to_ranks(design, target);
}

/// Without a constant, the part-worths of each dimension sum to 0: one equality per dimension.
Index sums_to_zero(const ConjointDesign& design) {
  return design.constant ? 0 : std::ssize(design.dimensions);
}

/// The least-squares fit of the coefficients to `target`, the part-worths of each dimension summing to 0
/// when there is no constant.
std::optional<ConjointFit> fit_to(const ConjointDesign& design, std::span<const double> target) {
  const Index N = design.N(), M = design.M(), me = sums_to_zero(design);
  LseiSystem system{Matrix(me + N, M + 1), me, 0};
  for (Index j = 0; j < std::ssize(design.AcR) && me > 0; ++j) system.w(design.AcR[j], j) = 1;
  for (Index i = 0; i < N; ++i) {
    for (Index j = 0; j < M; ++j) system.w(me + i, j) = design.CJDMat(i, j);
    system.w(me + i, M) = target[i];
  }
  return solve(system);
}

/// Whether the profiles fix every part-worth; they do not where the indicators of one dimension are sums
/// of those of others, as when two dimensions always agree. Says so where not.
Status check_determined(const ConjointDesign& design) {
  const std::optional<ConjointFit> fit = fit_to(design, design.CJR);
  if (!fit) return Status::failed;
  if (fit->rank < design.M() - sums_to_zero(design)) {
    printf1("Warning: design matrix is rank deficient; the part-worths are not determined.\n\n");
  }
  return Status::ok;
}

/// Algorithm 2: alternates the least-squares fit of the coefficients to a target with the update of the
/// target from the fitted values.
std::optional<IterationOutcome> conj_it(const ConjointDesign& design, const ParameterStore& pm, int mxit,
                                        double tolf, double tolsp, Array<double>& target,
                                        Array<double>& fitted) {
  const Index N = design.N(), M = design.M();
  const bool trace = output_level() <= OutputLevel::progress_only;
  if (trace) printfe("\n  Iter    Function Value        Par Change    Norm of Residuals\n");

  target = design.CJR;
  Array<double> previous(M, 0.0);
  IterationOutcome outcome;
  for (int k = 0;; ++k) {
    std::optional<ConjointFit> fit = fit_to(design, target);
    if (!fit) return std::nullopt;

    fitted.resize(N);
    for (Index i = 0; i < N; ++i) {
      double sum = 0;
      for (Index j = 0; j < M; ++j) sum += design.CJDMat(i, j) * fit->beta[j];
      fitted[i] = sum;
    }
    // Without a constant the part-worths sum to 0, and so nearly does the fit, while the target keeps the
    // ranks' mean. The fit is compared with the target at that mean, where a fit with a constant lies.
    if (!design.constant) {
      const double shift = design.CJRMean - mean_and_deviation(fitted).mean;
      for (double& value : fitted) value += shift;
    }
    std::ranges::copy(fitted, target.begin());
    conj_upd(design, pm.PMOPT == 1, target);

    const MeanAndDeviation moments = mean_and_deviation(fitted);
    double discrepancy = 0, spread = 0;
    for (Index i = 0; i < N; ++i) {
      discrepancy += (target[i] - fitted[i]) * (target[i] - fitted[i]);
      spread += (fitted[i] - moments.mean) * (fitted[i] - moments.mean);
    }
    double stress = spread > 0 ? discrepancy / spread : discrepancy;
    if (stress > 0) stress = std::sqrt(stress);
    double change = 0;
    for (Index j = 0; j < M; ++j) {
      change = std::max(change, std::abs(fit->beta[j] - previous[j]) / std::max(std::abs(fit->beta[j]), 1.0));
    }
    previous = fit->beta;
    if (trace) printfe("  %3d  %20.13e %17.10e %17.10e\n", k, stress, change, fit->residual_norm);
    outcome = {std::move(*fit), k, stress, change};
    if (stress <= tolf || change <= tolsp || k >= mxit) return outcome;
  }
}

void conj_prn(const ConjointDesign& design, std::span<const double> beta, const NumberFormat& format) {
  const int name_width = variable_table.VNameLen;
  printf1("Idx  Dimension  Variable  ");
  prnchar(' ', name_width - 8);
  printf1("  Category  Coefficient\n");
  if (design.constant) {
    printf1("%3d       -      Const ", 0);
    prnchar(' ', name_width - 5);
    printf1("       -    %s\n", format(beta[0]));
  }
  for (Index j = 0; j < std::ssize(design.AcR); ++j) {
    printf1("%3d  %6d      ", j + 1, design.AcR[j] + 1);
    pad_name(variable(design.dimensions[design.AcR[j]]).VName);
    printf1("  %6d    %s\n", design.AcS[j], format(beta[j + design.constant]));
  }
  newline();
}

void conj_pm(const ConjointDesign& design, std::span<const double> estimated,
             std::span<const double> projected, const NumberFormat& format) {
  printf1("                                        Mean       Std.Dev");
  const auto row = [&](std::string_view label, MeanAndDeviation moments) {
    printf1("\n%s%s%s", label, format(moments.mean), format(moments.sd));
  };
  row("Original rank order                 ", {design.CJRMean, design.CJRSD});
  row("Estimated rank order                ", mean_and_deviation(estimated));
  row("Projection of estimated rank order  ", mean_and_deviation(projected));
  newline();
}

void write_results(OutputFile& out, const ConjointDesign& design, std::span<const double> target,
                   std::span<const double> fitted, const NumberFormat& format, const IntegerFormat& integer) {
  for (Index i = 0; i < design.N(); ++i) {
    out.print("%4d ", i + 1);
    for (const CategoryValue cat : design.AcN.row(i)) out.integer(integer, cat);
    out.number(format, design.CJR[i]);
    out.number(format, target[i]);
    out.number(format, fitted[i]);
    out.newline();
  }
  if (failed(out.check())) return;
  printf1("Estimation results written to: %s\n\n", out.name());
}

}  // namespace

Status conj(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Conjoint analysis.");
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);
  const ParameterStore* pm = command.parm(Rhs::variables, Need::required);
  if (!pm) return Status::failed;
  if (std::ssize(pm->PMVIdx) < 2) return fail("Error: need at least two variables on right-hand side.\n");
  const IntegerFormat integer = pm->PMNFmt.given ? IntegerFormat(pm->PMNFmt) : makenfmt(2);
  const NumberFormat& table_format = pm->PMTFmt;
  printf1("\nRank order variable: %s\n", variable(pm->PMVIdx[0]).VName);

  const std::optional<ConjointDesign> design = conj_dmat(*pm, integer);
  if (!design) return Status::failed;
  if (pm->PMTabFd) write_design(*pm->PMTabFd, *design, integer);
  if (failed(check_determined(*design))) return Status::failed;

  if (pm->PMALG != 2) {
    printf1("Algorithm 1.\n");
    printf1("Number of parameters: %d\n\n", design->M());
    Array<double> estimated;
    const std::optional<ConjointFit> fit = conj_ls(*design, estimated);
    if (!fit) return Status::failed;
    printf1("Final norm of least squares residuals: %lg\n", fit->residual_norm);
    printf1("Rank of least squares matrix: %d\n\n", fit->rank);
    conj_prn(*design, fit->beta, table_format);
    conj_pm(*design, estimated, estimated, table_format);
    return Status::ok;
  }

  const int mxit = pm->MxIter.value_or(50);
  const double tolf = pm->TOLF.value_or(1e-6), tolsp = pm->TOLSP.value_or(1e-6);
  printf1("Algorithm 2.\n");
  printf1("Handling ties: %spreserved.\n", pm->PMOPT == 1 ? "" : "not ");
  printf1("Max number of iterations: %d\n", mxit);
  printf1("Tolerance for stress: %lg\n", tolf);
  printf1("Tolerance for parameter change: %lg\n", tolsp);
  printf1("Number of parameters: %d\n\n", design->M());
  Array<double> target, fitted;
  const std::optional<IterationOutcome> outcome = conj_it(*design, *pm, mxit, tolf, tolsp, target, fitted);
  if (!outcome) return Status::failed;
  printf1("Performed %d iterations.\n", outcome->iterations);
  printf1("Final stress: %lg\n", outcome->stress);
  printf1("Final parameter change: %lg\n", outcome->change);
  printf1("Final norm of least squares residuals: %lg\n", outcome->fit.residual_norm);
  printf1("Rank of design matrix: %d\n\n", outcome->fit.rank);
  conj_prn(*design, outcome->fit.beta, table_format);
  if (pm->PMResFd) write_results(*pm->PMResFd, *design, target, fitted, pm->PMFmt.or_default(8, 4), integer);
  conj_pm(*design, fitted, target, table_format);
  return Status::ok;
}

}  // namespace zub
