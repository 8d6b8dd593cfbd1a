#include "descr/loglinear/fitting.h"

#include <cmath>

#include "base/constants.h"
#include "numeric/guarded.h"
#include "numeric/linalg/cholesky.h"

namespace zub::loglinear {
namespace {

/// The relative size below which what is left of a column, after the constant and the columns before it,
/// counts as nothing.
constexpr double alias_tolerance = 1e-9;

/// Σ w_j x_j x_j' - (Σ w_j) x̄ x̄' over the kept columns, from the non-zero entries of the rows; x̄ receives the
/// weighted means of all columns.
Matrix centred_moments(const Design& design, std::span<const double> weights, std::span<const int> kept_of,
                       Index kept, Array<double>& means) {
  Matrix h(kept, kept);
  means.assign(design.columns, 0);
  double total = 0;
  for (Index cell = 0; cell < design.cells(); ++cell) {
    const double w = weights[cell];
    if (w == 0) continue;
    total += w;
    for (Index e = design.row_start[cell]; e < design.row_start[cell + 1]; ++e) {
      const int a = design.entry_column[e];
      means[a] += w * design.entry_value[e];
      const int ka = kept_of[a];
      if (ka < 0) continue;
      const double wa = w * design.entry_value[e];
      for (Index f = design.row_start[cell]; f < design.row_start[cell + 1]; ++f) {
        const int kb = kept_of[design.entry_column[f]];
        if (kb >= 0 && kb <= ka) h(ka, kb) += wa * design.entry_value[f];
      }
    }
  }
  if (total > 0) {
    for (double& mean : means) mean /= total;
  }
  for (Index a = 0; a < design.columns; ++a) {
    if (kept_of[a] < 0) continue;
    for (Index b = 0; b <= a; ++b) {
      if (kept_of[b] < 0) continue;
      h(kept_of[a], kept_of[b]) -= total * means[a] * means[b];
    }
  }
  return h;
}

/// Marks the columns that depend on the constant and the columns before them, by an LDL' decomposition of
/// the centred moments taken in column order.
Array<char> aliased_columns(const Design& design, std::span<const double> unit_weights) {
  const Index P = design.columns;
  Array<int> all(P);
  for (Index j = 0; j < P; ++j) all[j] = static_cast<int>(j);
  Array<double> means;
  const Matrix g = centred_moments(design, unit_weights, all, P, means);
  Array<char> aliased(P, 0);
  Matrix l(P, P);  // multipliers times pivots: l(i, k) = d_k L_ik
  Array<double> d(P, 0);
  for (Index i = 0; i < P; ++i) {
    for (Index k = 0; k < i; ++k) {
      if (aliased[k]) continue;
      double value = g(i, k);
      for (Index j = 0; j < k; ++j) {
        if (!aliased[j]) value -= l(i, j) * l(k, j) / d[j];
      }
      l(i, k) = value;
    }
    double pivot = g(i, i);
    for (Index k = 0; k < i; ++k) {
      if (!aliased[k]) pivot -= l(i, k) * l(i, k) / d[k];
    }
    if (!(pivot > alias_tolerance * g(i, i)) || !(g(i, i) > 0)) {
      aliased[i] = 1;
    } else {
      d[i] = pivot;
    }
  }
  return aliased;
}

/// η_j = x_j' β from the non-zero entries of row `cell`.
double linear_predictor(const Design& design, std::span<const double> beta, Index cell) {
  double eta = 0;
  for (Index e = design.row_start[cell]; e < design.row_start[cell + 1]; ++e) {
    eta += design.entry_value[e] * beta[design.entry_column[e]];
  }
  return eta;
}

/// X², over the cells with a fitted value above `tau`.
double pearson_statistic(std::span<const double> f, std::span<const double> m, double tau) {
  double X2 = 0;
  for (Index j = 0; j < std::ssize(f); ++j) {
    if (m[j] > tau) X2 += (f[j] - m[j]) * (f[j] - m[j]) / m[j];
  }
  return X2;
}

/// G², over the cells with a count and a fitted value above `tau`.
double likelihood_ratio_statistic(std::span<const double> f, std::span<const double> m, double tau) {
  double G2 = 0;
  for (Index j = 0; j < std::ssize(f); ++j) {
    if (m[j] > tau && f[j] > tau) G2 += 2 * f[j] * std::log(f[j] / m[j]);
  }
  return G2;
}

/// The residual of each cell divided by its standard error; 0 where the variance is not above `tau`.
/// q_j = (x_j - x̄)' V (x_j - x̄) comes from the non-zero entries, with V x̄ once.
Array<double> standardized_residuals(const Design& design, const Matrix& covariance,
                                     std::span<const double> means, std::span<const double> f,
                                     std::span<const double> m, double tau) {
  const Index N = std::ssize(m), P = design.columns;
  double total = 0;
  for (const double value : m) total += value;
  Array<double> v_mean(P, 0);
  double mean_v_mean = 0;
  for (Index a = 0; a < P; ++a) {
    for (Index b = 0; b < P; ++b) v_mean[a] += covariance(a, b) * means[b];
    mean_v_mean += means[a] * v_mean[a];
  }
  Array<double> residuals(N, 0);
  for (Index j = 0; j < N; ++j) {
    double q = mean_v_mean;
    for (Index e = design.row_start[j]; e < design.row_start[j + 1]; ++e) {
      const int a = design.entry_column[e];
      const double xa = design.entry_value[e];
      q -= 2 * xa * v_mean[a];
      for (Index h = design.row_start[j]; h < design.row_start[j + 1]; ++h) {
        q += xa * design.entry_value[h] * covariance(a, design.entry_column[h]);
      }
    }
    double v = m[j] * (1 - q * m[j]);
    if (total > tau) v -= m[j] * m[j] / total;
    residuals[j] = v > tau ? (f[j] - m[j]) / std::sqrt(v) : 0;
  }
  return residuals;
}

/// The counts of the cells and the values that the iteration starts from.
struct Cells {
  Array<double> f;              ///< the counts
  Array<double> m;              ///< the fitted values
  Array<double> y;              ///< their logarithms, less those of the scale
  Array<char> structural_zero;  ///< per cell: its scale is 0, so it is fitted as 0
  Index structural_zeros = 0;
};

Cells starting_cells(const ContingencyTable& table) {
  const Index N = table.NCTab();
  Cells cells{Array<double>(N), Array<double>(N), Array<double>(N), Array<char>(N, 0)};
  for (Index j = 0; j < N; ++j) {
    cells.f[j] = static_cast<double>(table.CTFreq[j]);
    cells.m[j] = cells.f[j] + 0.5;
    cells.y[j] = std::log(cells.m[j]);
    if (table.has_scale()) {
      if (table.CTSCAL[j] > EPSI1) {
        cells.y[j] -= std::log(table.CTSCAL[j]);
      } else {
        cells.structural_zero[j] = 1;
        cells.m[j] = 0;
        ++cells.structural_zeros;
      }
    }
  }
  return cells;
}

/// The columns that are not aliased, in order.
struct KeptColumns {
  Array<int> place;  ///< per column: its place among the kept ones; -1 for an aliased one
  Array<Index> columns;
};

KeptColumns kept_columns_of(std::span<const char> aliased) {
  KeptColumns kept{Array<int>(aliased.size(), -1), {}};
  for (Index a = 0; a < std::ssize(aliased); ++a) {
    if (aliased[a]) continue;
    kept.place[a] = static_cast<int>(std::ssize(kept.columns));
    kept.columns.push_back(a);
  }
  return kept;
}

/// Scales the fitted values so that, over the cells that are not structural zeros, they sum to the counts.
void scale_to_counts(Cells& cells, double tau) {
  double F = 0, fitted_total = 0;
  for (Index j = 0; j < std::ssize(cells.f); ++j) {
    if (cells.structural_zero[j]) continue;
    F += cells.f[j];
    fitted_total += cells.m[j];
  }
  const double factor = fitted_total > tau ? F / fitted_total : 0;
  for (double& value : cells.m) value *= factor;
}

/// Sets the linear predictors and fitted values of the cells from `beta`; returns the largest change of a
/// linear predictor.
double update_cells(Cells& cells, const ContingencyTable& table, const Design& design,
                    std::span<const double> beta) {
  double change = 0;
  for (Index j = 0; j < std::ssize(cells.y); ++j) {
    const double eta = linear_predictor(design, beta, j);
    change = std::max(change, std::abs(eta - cells.y[j]));
    cells.y[j] = eta;
    cells.m[j] = cells.structural_zero[j] ? 0 : rexp(eta) * (table.has_scale() ? table.CTSCAL[j] : 1.0);
  }
  return change;
}

/// g = X'(f - m) over the cells with a fitted value above `tau`.
void residual_gradient(const Cells& cells, const Design& design, double tau, std::span<double> g) {
  std::ranges::fill(g, 0);
  for (Index j = 0; j < std::ssize(cells.f); ++j) {
    if (!(cells.m[j] > tau)) continue;
    for (Index e = design.row_start[j]; e < design.row_start[j + 1]; ++e) {
      g[design.entry_column[e]] += design.entry_value[e] * (cells.f[j] - cells.m[j]);
    }
  }
}

}  // namespace

LoglinFit logl_fit(const ContingencyTable& table, const Design& design, const FitOptions& options) {
  const Index N = table.NCTab(), P = design.columns;
  const double tau = options.tolerance;
  LoglinFit fit;
  Cells cells = starting_cells(table);
  const Array<double>& f = cells.f;
  Array<double>& m = cells.m;
  Array<double>& y = cells.y;
  const Array<char>& structural_zero = cells.structural_zero;
  fit.df = N - 1 - cells.structural_zeros;
  Array<double> unit_weights(N);
  for (Index j = 0; j < N; ++j) unit_weights[j] = structural_zero[j] ? 0 : 1;
  fit.aliased = aliased_columns(design, unit_weights);
  const KeptColumns kept = kept_columns_of(fit.aliased);
  const Array<int>& kept_of = kept.place;
  const Array<Index>& kept_columns = kept.columns;
  const Index K = std::ssize(kept_columns);

  double M = 0, my = 0;
  for (Index j = 0; j < N; ++j) {
    M += m[j];
    my += m[j] * y[j];
  }
  if (M > tau) {
    for (double& value : y) value -= my / M;
  }
  fit.beta.assign(P, 0);
  Array<double> g(P, 0);
  for (Index j = 0; j < N; ++j) {
    for (Index e = design.row_start[j]; e < design.row_start[j + 1]; ++e) {
      g[design.entry_column[e]] += design.entry_value[e] * m[j] * y[j];
    }
  }
  double delta = DBLMAX;
  Matrix inverse(K, K);
  Array<double> means(P, 0);
  const auto finish = [&](Index t) {
    fit.iterations = t;
    fit.df -= K;
  };

  for (Index t = 1;; ++t) {
    if (t > options.mxit) {
      finish(t);
      break;
    }
    Array<double> next_means;
    inverse = centred_moments(design, m, kept_of, K, next_means);
    means = std::move(next_means);
    // The rank that counts was decided above; the sweep only passes over pivots that are numerically 0.
    [[maybe_unused]] const Index rank = syminv(inverse);
    if (delta < tau) {
      finish(t);
      break;
    }
    for (Index a = 0; a < K; ++a) {
      double step = 0;
      for (Index b = 0; b < K; ++b) step += inverse(a, b) * g[kept_columns[b]];
      fit.beta[kept_columns[a]] += step;
    }
    const double change = update_cells(cells, table, design, fit.beta);
    if (t >= 2) delta = change;
    scale_to_counts(cells, tau);
    if (P == 0) {
      fit.iterations = t;
      break;
    }
    residual_gradient(cells, design, tau, g);
  }
  fit.fitted = m;
  fit.covariance = Matrix(P, P);
  for (Index a = 0; a < K; ++a) {
    for (Index b = 0; b < K; ++b) fit.covariance(kept_columns[a], kept_columns[b]) = inverse(a, b);
  }

  fit.X2 = pearson_statistic(f, m, tau);
  fit.G2 = likelihood_ratio_statistic(f, m, tau);

  // The constant, from the first cell that is not a structural zero.
  for (Index j = 0; j < N; ++j) {
    if (structural_zero[j]) continue;
    fit.constant =
        rlog(m[j] / (table.has_scale() ? table.CTSCAL[j] : 1.0)) - linear_predictor(design, fit.beta, j);
    break;
  }

  fit.residuals = standardized_residuals(design, fit.covariance, means, f, m, tau);
  return fit;
}

}  // namespace zub::loglinear
