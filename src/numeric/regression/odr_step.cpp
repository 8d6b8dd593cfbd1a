#include "numeric/regression/odr_step.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "numeric/linalg/qr.h"
#include "numeric/linalg/triangular.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

/// The errors in x of one observation, for given alpha. With E_j = w^2 + alpha tt_j^2, g the derivatives by
/// x and c_j = w^2 delta_j, the best t for a parameter step s is t_j = -(c_j + w^2 g_j q)/E_j, where
/// q = (eps + fjb s - h)/M, h = sum g_j c_j/E_j and M = 1 + w^2 sum g_j^2/E_j. What is left for s is a row of
/// least squares, sqrt(w^2/M) (fjb s + eps - h).
struct Elimination {
  double m = 1;  ///< M
  double h = 0;
};

/// `didts`: divides by E_ij = w_i^2 + alpha tt_ij^2; 0 where E is 0, an observation without weight.
double didts(double wsq, double alpha, double tt, double v) {
  const double e = wsq + alpha * tt * tt;
  return e > 0 ? v / e : 0;
}

Elimination eliminate(const OdrLinearisation& lin, double alpha, Index i) {
  Elimination result;
  if (!lin.fjd) return result;
  const double wsq = lin.wsq[i];
  for (Index j = 0; j < lin.fjd->cols(); ++j) {
    const double g = (*lin.fjd)(i, j);
    const double tt = (*lin.tt)(i, j);
    result.m += wsq * g * didts(wsq, alpha, tt, g);
    result.h += g * didts(wsq, alpha, tt, wsq * (*lin.delta)(i, j));
  }
  return result;
}

/// The triangular factor of the reduced problem in the columns `order[0..rank)`, with the rows
/// sqrt(alpha) ssf_k below the observations.
QrDecomposition factor(const OdrLinearisation& lin, double alpha, std::span<const double> row_scale,
                       std::span<const Index> order, Index rank) {
  const Index n = lin.fjb.rows();
  const Index rows = alpha > 0 ? n + rank : n;
  Matrix columns(rank, rows);
  for (Index c = 0; c < rank; ++c) {
    std::span<double> column = columns.row(c);
    for (Index i = 0; i < n; ++i) column[i] = row_scale[i] * lin.fjb(i, order[c]);
    if (alpha > 0) column[n + c] = std::sqrt(alpha) * lin.ssf[order[c]];
  }
  return qr_of_columns(std::move(columns), ColumnPivoting::none);
}

/// The errors in x that follow from the parameter step, and the two lengths of the whole step.
void complete_step(const OdrLinearisation& lin, std::span<const Elimination> eliminated, OdrStep& step) {
  const Index n = lin.fjb.rows();
  const Index p = lin.fjb.cols();
  const Index m = lin.fjd ? lin.fjd->cols() : 0;
  const double alpha = step.alpha;
  double scaled_sq = 0;
  for (Index k = 0; k < p; ++k) scaled_sq += std::pow(lin.ssf[k] * step.s[k], 2);
  double linear_sq = 0;
  for (Index i = 0; i < n; ++i) {
    const double wsq = lin.wsq[i];
    double change = ddot(lin.fjb.row(i), step.s);
    if (lin.fjd) {
      const double q = (lin.eps[i] + change - eliminated[i].h) / eliminated[i].m;
      for (Index j = 0; j < m; ++j) {
        const double tt = (*lin.tt)(i, j);
        const double t = -didts(wsq, alpha, tt, wsq * ((*lin.delta)(i, j) + (*lin.fjd)(i, j) * q));
        step.t(i, j) = t;
        change += (*lin.fjd)(i, j) * t;
        scaled_sq += std::pow(tt * t, 2);
        linear_sq += wsq * t * t;
      }
    }
    linear_sq += wsq * change * change;
  }
  step.pnorm = std::sqrt(scaled_sq);
  step.linear_norm = std::sqrt(linear_sq);
}

}  // namespace

OdrStep dodstp(const OdrLinearisation& lin, double alpha) {
  const Index n = lin.fjb.rows();
  const Index p = lin.fjb.cols();
  const Index m = lin.fjd ? lin.fjd->cols() : 0;

  Array<Elimination> eliminated(n);
  Array<double> row_scale(n);
  for (Index i = 0; i < n; ++i) {
    eliminated[i] = eliminate(lin, alpha, i);
    row_scale[i] = std::sqrt(lin.wsq[i] / eliminated[i].m);
  }

  // A column whose removal leaves a triangle of acceptable condition goes to the end and takes no step.
  Array<Index> order(p);
  std::iota(order.begin(), order.end(), 0);
  Index rank = p;
  QrDecomposition qr = factor(lin, alpha, row_scale, order, rank);
  OdrStep step{.s = Array<double>(p), .t = Matrix(n, m), .alpha = alpha, .rcond = 1};
  while (rank > 0) {
    ConditionEstimate condition = dtrco(qr.r(), Triangle::upper, rank);
    step.rcond = condition.rcond;
    if (condition.rcond > lin.eta && std::isfinite(condition.rcond)) break;
    const Index weakest = idamax(condition.z);
    std::rotate(order.begin() + weakest, order.begin() + weakest + 1, order.begin() + rank);
    --rank;
    qr = factor(lin, alpha, row_scale, order, rank);
  }
  step.rank_deficiency = p - rank;

  Array<double> rhs(alpha > 0 ? n + rank : n);
  for (Index i = 0; i < n; ++i) rhs[i] = -row_scale[i] * (lin.eps[i] - eliminated[i].h);
  if (rank > 0) {
    qr.apply_qt(rhs);
    std::span<double> solution = std::span(rhs).first(rank);
    if (dtrsl(qr.columns, Triangle::lower, solution, Transpose::yes) == 0) {
      for (Index c = 0; c < rank; ++c) step.s[order[c]] = solution[c];
    }
  }

  complete_step(lin, eliminated, step);
  if (step.pnorm == 0) return step;

  // d|Dz|/d alpha = -v'H^-1 v / |Dz| for v = D^2 z and H = J'J + alpha D^2. The block of delta in H is
  // diagonal plus rank one for each observation, so the Schur complement of it is the reduced R'R.
  double quadratic = 0;
  Array<double> reduced(p);
  for (Index k = 0; k < p; ++k) reduced[k] = lin.ssf[k] * lin.ssf[k] * step.s[k];
  for (Index i = 0; i < n && lin.fjd; ++i) {
    const double wsq = lin.wsq[i];
    double g_v = 0;  // g'E^-1 v
    for (Index j = 0; j < m; ++j) {
      const double tt = (*lin.tt)(i, j);
      const double v = tt * tt * step.t(i, j);
      g_v += (*lin.fjd)(i, j) * didts(wsq, alpha, tt, v);
      quadratic += v * didts(wsq, alpha, tt, v);
    }
    quadratic -= wsq * g_v * g_v / eliminated[i].m;
    daxpy(-wsq * g_v / eliminated[i].m, lin.fjb.row(i), reduced);
  }
  Array<double> y(rank);
  for (Index c = 0; c < rank; ++c) y[c] = reduced[order[c]];
  if (rank > 0 && dtrsl(qr.columns, Triangle::lower, y) == 0) quadratic += ddot(y, y);
  step.dphi = -quadratic / step.pnorm;
  return step;
}

OdrTrustStep dodlm(const OdrLinearisation& lin, double& tau, double& alpha, double gradient_norm) {
  OdrTrustStep result{.step = dodstp(lin, 0), .passes = 1};
  if (tau < 0) tau = std::abs(tau) * result.step.pnorm;
  const double phi0 = result.step.pnorm - tau;
  if (phi0 <= 0.1 * tau) {
    alpha = 0;
    return result;
  }

  double upper = gradient_norm / tau;
  double lower = 0;
  if (result.step.rank_deficiency == 0 && result.step.dphi < 0) lower = -phi0 / result.step.dphi;
  if (upper <= 0) upper = std::max(lower, 1.0) * 1000;
  const auto restart = [&] { return std::max(0.001 * upper, std::sqrt(lower * upper)); };
  if (!(alpha > lower && alpha < upper)) alpha = restart();

  for (int tries = 0; tries < 10; ++tries) {
    if (!(alpha > lower && alpha < upper)) alpha = restart();
    result.step = dodstp(lin, alpha);
    ++result.passes;
    const double phi = result.step.pnorm - tau;
    if (std::abs(phi) <= 0.1 * tau || result.step.dphi >= 0) break;
    if (phi < 0) upper = alpha;
    lower = std::max(lower, alpha - phi / result.step.dphi);
    alpha -= (phi / result.step.dphi) * (result.step.pnorm / tau);
  }
  return result;
}

}  // namespace zub
