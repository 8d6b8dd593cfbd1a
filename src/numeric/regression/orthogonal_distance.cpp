/*
 * Fits a nonlinear model by weighted least squares, with errors in y alone or in x as well, by a
 * trust region method. The problem is checked first, then the starting point is evaluated and the
 * noise level settled, then dodmn iterates, and standard errors come last from fresh Jacobians at
 * the final point. Each iteration linearises once at point_ and tries steps from dodlm until one
 * is accepted or a test ends the fit. Model evaluations overwrite the free entries of full_b_, so
 * point_.b holds the current parameters and dunpac must run before full_b_ is read.
 */
#include "numeric/regression/orthogonal_distance.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/cholesky.h"
#include "numeric/linalg/qr.h"
#include "numeric/linalg/vectors.h"
#include "numeric/regression/odr_step.h"

namespace zub {
namespace {

/// The default scale factors of a set of values (one column of x, or the parameters): 1 when all are 0;
/// otherwise 1/|v| when the nonzero magnitudes span a power of ten or more, else 1/max|v|; and 10/min|v| for
/// a value of 0.
template <class Get, class Put>
void default_scale(Index count, Get value, Put put) {
  double largest = 0;
  double smallest = 0;
  for (Index k = 0; k < count; ++k) {
    const double v = std::abs(value(k));
    if (v == 0) continue;
    largest = std::max(largest, v);
    smallest = smallest == 0 ? v : std::min(smallest, v);
  }
  // For values 2, 0 and 50 the logarithms differ by about 1.4, so the factors are 1/2, 10/2 = 5
  // and 1/50. For 2, 0 and 5 they differ by about 0.4, and the factors are 1/5, 5 and 1/5.
  const bool wide = largest > 0 && std::log10(largest) - std::log10(smallest) >= 1;
  for (Index k = 0; k < count; ++k) {
    const double v = std::abs(value(k));
    if (largest == 0) {
      put(k, 1.0);
    } else if (v == 0) {
      put(k, 10 / smallest);
    } else {
      put(k, wide ? 1 / v : 1 / largest);
    }
  }
}

/// `dsclb`: scale factors of the parameters.
Array<double> dsclb(std::span<const double> b) {
  Array<double> ssf(b.size());
  default_scale(
      std::ssize(b), [&](Index k) { return b[k]; }, [&](Index k, double f) { ssf[k] = f; });
  return ssf;
}

/// `dscld`: scale factors of delta, column by column of x.
Matrix dscld(const Matrix& x) {
  Matrix tt(x.rows(), x.cols());
  for (Index j = 0; j < x.cols(); ++j) {
    default_scale(
        x.rows(), [&](Index i) { return x(i, j); }, [&](Index i, double f) { tt(i, j) = f; });
  }
  return tt;
}

/// `dsetn`: the observation for the estimate of the noise: the first whose explanatory values are all
/// nonzero, otherwise the first.
Index dsetn(const Matrix& x) {
  for (Index i = 0; i < x.rows(); ++i) {
    const auto row = x.row(i);
    if (std::none_of(row.begin(), row.end(), [](double v) { return v == 0; })) return i;
  }
  return 0;
}

/// A point of the iteration: the free parameters, delta, and the errors there.
struct Point {
  Array<double> b;  ///< the free parameters
  Matrix delta;     ///< empty in ordinary least squares
  Array<double> f;
  Array<double> eps;
  double norm = 0;  ///< root of the weighted sum of squares of eps and delta
};

/// A trial step for the present radius, with the reductions of the sum of squares that it achieves and that
/// the linear model predicts.
struct Trial {
  OdrStep step;
  Point point;
  bool evaluated = false;
  double tnorm = 0;
  double actred = 0;
  double prered = 0;
  double dirder = 0;  ///< the directional derivative of the linear model
  double ratio = 0;
};

// Holds the state of one fit and serves for a single run, which moves the result out. Problem,
// model and observer are referred to, not copied, and must outlive it.
class Fit {
 public:
  Fit(const OdrProblem& problem, OdrModel& model, std::span<const double> b, OdrObserver* observer)
      : problem_(problem),
        model_(model),
        observer_(observer),
        n_(problem.x.rows()),
        m_(problem.ODRTyp == OdrType::orthogonal_distance ? problem.x.cols() : 0),
        full_b_(b.begin(), b.end()) {
    // With no flags at all every parameter is free; otherwise there must be one flag for each.
    // Flags true, false, true give the positions 0 and 2, so entry 1 of a packed array belongs to
    // parameter 2.
    for (Index k = 0; k < std::ssize(b); ++k) {
      if (problem.free.empty() || problem.free[k]) free_.push_back(k);
    }
    // A run that ends without estimates returns these starting values.
    fit_.b = full_b_;
  }

  OdrFit run();

 private:
  OdrResult check() const;
  OdrResult initialise();
  OdrResult dodmn();
  double scaled_gradient_sq(const Matrix& fjb, const Matrix& fjd) const;
  Trial try_step(const OdrLinearisation& lin, double& tau, double& alpha, double gradient_sq, int& passes);
  void finish_covariance();

  /// `dpack`, `dunpac`: between the free parameters and all of them.
  Array<double> dpack(std::span<const double> full) const;
  void dunpac(std::span<const double> packed);

  /// `devfun`: the errors at `point`; false when the model cannot be evaluated there.
  bool devfun(Point& point);
  /// `devjac`: the unweighted Jacobians at `point`.
  bool devjac(const Point& point, Matrix& fjb, Matrix* fjd);
  /// `djacfd`: the same by forward differences.
  bool djacfd(const Point& point, Matrix& fjb, Matrix* fjd);
  /// `detaf`: the noise level of the model's values, from five values near the start.
  bool detaf(const Point& point);

  double scaled_norm(const Point& point) const;
  Matrix x_plus(const Matrix& delta) const;
  bool values_at(std::span<const double> free_b, const Matrix& xd, std::span<double> f);

  const OdrProblem& problem_;
  OdrModel& model_;
  OdrObserver* observer_;
  Index n_;  ///< observations
  Index m_;  ///< explanatory variables that have errors: 0 in ordinary least squares
  Array<Index> free_;
  Array<double> full_b_;
  Array<double> wsq_;  ///< the squared weights
  Array<double> ssf_;  ///< scale factors of the free parameters
  Matrix tt_;          ///< scale factors of delta
  double sstol_ = 0;
  double partol_ = 0;
  double taufac_ = 0;
  double eta_ = 0;  ///< noise level of the model's values
  int neta_ = 0;    ///< its good digits
  Point point_;
  OdrFit fit_;
};

Array<double> Fit::dpack(std::span<const double> full) const {
  Array<double> packed(free_.size());
  for (Index k = 0; k < std::ssize(free_); ++k) packed[k] = full[free_[k]];
  return packed;
}

// Fixed parameters are not touched, so they keep their starting values throughout the fit.
void Fit::dunpac(std::span<const double> packed) {
  for (Index k = 0; k < std::ssize(free_); ++k) full_b_[free_[k]] = packed[k];
}

Matrix Fit::x_plus(const Matrix& delta) const {
  Matrix xd = problem_.x;
  if (m_ > 0) daxpy(1, delta.values(), xd.values());
  return xd;
}

// Counts the evaluation even when it fails, and treats a value that is not finite like a refusal
// by the model, so callers have one kind of failure to handle.
bool Fit::values_at(std::span<const double> free_b, const Matrix& xd, std::span<double> f) {
  dunpac(free_b);
  ++fit_.ODRNF;
  return model_.values(full_b_, xd, f) && all_finite(f);
}

// Needs b and delta of the point and fills in f, eps and norm. After a failure the norm has no
// meaning, which is why try_step puts another value in its place.
bool Fit::devfun(Point& point) {
  point.f.resize(n_);
  if (!values_at(point.b, x_plus(point.delta), point.f)) return false;
  point.eps.resize(n_);
  double sum = 0;
  for (Index i = 0; i < n_; ++i) {
    point.eps[i] = point.f[i] - problem_.y[i];
    double squares = point.eps[i] * point.eps[i];
    if (m_ > 0) squares += ddot(point.delta.row(i), point.delta.row(i));
    sum += wsq_[i] * squares;
  }
  point.norm = std::sqrt(sum);
  return std::isfinite(point.norm);
}

// The model delivers derivatives by all parameters, from which the columns of the free ones are
// copied; differences are formed for the free ones only. ODRNFJ counts just the model's own
// derivatives, while the evaluations of djacfd go into ODRNF.
bool Fit::devjac(const Point& point, Matrix& fjb, Matrix* fjd) {
  if (!model_.has_derivatives()) return djacfd(point, fjb, fjd);
  dunpac(point.b);
  Matrix all(n_, std::ssize(full_b_));
  ++fit_.ODRNFJ;
  if (!model_.derivatives(full_b_, x_plus(point.delta), all, fjd)) return false;
  for (Index i = 0; i < n_; ++i) {
    for (Index k = 0; k < std::ssize(free_); ++k) fjb(i, k) = all(i, free_[k]);
  }
  return all_finite(fjb.values()) && (!fjd || all_finite(fjd->values()));
}

bool Fit::djacfd(const Point& point, Matrix& fjb, Matrix* fjd) {
  // Half of the good digits go into the step, a balance between the curvature of the model and the
  // noise in its values: 12 digits give 1e-6.
  const double relative_step = std::pow(10.0, -neta_ / 2.0);
  const auto step_of = [&](double value, double scale) {
    // The lower bound 1/|scale| keeps the step from vanishing for a value of 0, which would make
    // the quotient a division by zero.
    const double step = relative_step * fsign(std::max(std::abs(value), 1 / std::abs(scale)), value);
    return (value + step) - value;  // exactly representable
  };
  Array<double> f(n_);
  Array<double> b = point.b;
  Matrix xd = x_plus(point.delta);
  for (Index k = 0; k < std::ssize(b); ++k) {
    const double h = step_of(b[k], ssf_[k]);
    b[k] = point.b[k] + h;
    if (!values_at(b, xd, f)) return false;
    for (Index i = 0; i < n_; ++i) fjb(i, k) = (f[i] - point.f[i]) / h;
    b[k] = point.b[k];
  }
  if (!fjd) return true;
  Array<double> steps(n_);
  for (Index j = 0; j < m_; ++j) {
    // All observations are shifted together, so a column of x costs one evaluation. This requires
    // that the i-th value of the model depends on no row of x but the i-th.
    for (Index i = 0; i < n_; ++i) {
      steps[i] = step_of(xd(i, j), tt_(i, j));
      xd(i, j) += steps[i];
    }
    const bool evaluated = values_at(point.b, xd, f);
    // The shift is undone before a failure is reported. Since step_of returned an exact
    // difference, the subtraction restores the old x without rounding error.
    for (Index i = 0; i < n_; ++i) {
      xd(i, j) -= steps[i];
      (*fjd)(i, j) = (f[i] - point.f[i]) / steps[i];
    }
    if (!evaluated) return false;
  }
  return true;
}

bool Fit::detaf(const Point& point) {
  const Index row = dsetn(problem_.x);
  const Matrix xd = x_plus(point.delta);
  double values[5];
  Array<double> b(point.b.size());
  Array<double> f(n_);
  const double step = std::sqrt(EPSI);
  // The parameters change by tiny relative amounts, over which a smooth model is almost linear; a
  // parameter of 0 does not move. The middle value is taken from the point, so devfun must have
  // succeeded there first.
  for (int j = -2; j <= 2; ++j) {
    for (Index k = 0; k < std::ssize(b); ++k) b[k] = point.b[k] * (1 + j * step);
    if (j == 0) {
      values[2] = point.f[row];
      continue;
    }
    if (!values_at(b, xd, f)) return false;
    values[j + 2] = f[row];
  }
  // The deviations from the straight line through the five values are noise.
  double a = 0;
  double slope = 0;
  for (int j = -2; j <= 2; ++j) {
    a += values[j + 2];
    slope += j * values[j + 2];
  }
  // The least squares line over j = -2 to 2 has the mean of the values as its intercept, and as
  // its slope the sum of j times value divided by 4 + 1 + 0 + 1 + 4 = 10.
  a *= 0.2;
  slope *= 0.1;
  const double middle = values[2] != 0 ? std::abs(values[2]) : 1;
  eta_ = EPSI;
  for (int j = -2; j <= 2; ++j) eta_ = std::max(eta_, std::abs(values[j + 2] - (a + j * slope)) / middle);
  // Truncation keeps only whole digits: a noise level of 3e-13 has a negative logarithm of about
  // 12.5 and counts as 12 digits.
  neta_ = static_cast<int>(-std::log10(eta_));
  return true;
}

double Fit::scaled_norm(const Point& point) const {
  double sum = 0;
  for (Index k = 0; k < std::ssize(point.b); ++k) sum += std::pow(ssf_[k] * point.b[k], 2);
  for (Index e = 0; e < point.delta.size(); ++e)
    sum += std::pow(tt_.values()[e] * point.delta.values()[e], 2);
  return std::sqrt(sum);
}

// Rejects unusable input before the model is called. As in initialise, squared_convergence merely
// means that the fit may go on. Observations of weight 0 determine nothing, so there must be at
// least as many positive weights as free parameters.
OdrResult Fit::check() const {
  if (n_ <= 0 || problem_.x.cols() <= 0 || full_b_.empty()) return OdrResult::bad_problem;
  const Index free = std::ssize(free_);
  if (free == 0 || free > n_) return OdrResult::bad_free_parameters;
  if (!problem_.weights.empty()) {
    const auto& w = problem_.weights;
    if (std::any_of(w.begin(), w.end(), [](double v) { return v < 0; })) return OdrResult::negative_weight;
    if (std::count_if(w.begin(), w.end(), [](double v) { return v > 0; }) < free)
      return OdrResult::bad_problem;
  }
  return OdrResult::squared_convergence;
}

OdrResult Fit::initialise() {
  // A tolerance below EPSI, 0 and negative ones included, selects the default: EPSI to the power
  // 1/2 for the sum of squares and 2/3 for the parameters.
  sstol_ = problem_.sstol < EPSI ? std::sqrt(EPSI) : problem_.sstol;
  partol_ = problem_.partol < EPSI ? std::cbrt(EPSI * EPSI) : problem_.partol;
  taufac_ = problem_.taufac <= 0 ? 1 : problem_.taufac;
  wsq_.assign(n_, 1.0);
  for (Index i = 0; i < std::ssize(problem_.weights); ++i)
    wsq_[i] = problem_.weights[i] * problem_.weights[i];
  // The scale is found over all parameters, fixed ones included, and packed afterwards, so a fixed
  // value can influence the factors of the free ones.
  ssf_ = dpack(dsclb(full_b_));
  if (m_ > 0) tt_ = dscld(problem_.x);

  point_.b = dpack(full_b_);
  if (m_ > 0) point_.delta = Matrix(n_, m_);
  // This has to follow the weights, which enter the norm, and precede the observer and detaf,
  // which read the errors and values found here.
  if (!devfun(point_)) return OdrResult::cannot_evaluate;

  if (observer_) {
    double eps_sum = 0;
    for (Index i = 0; i < n_; ++i) eps_sum += wsq_[i] * point_.eps[i] * point_.eps[i];
    observer_->started({.taufac = taufac_,
                        .weighted_eps = eps_sum,
                        .weighted_delta = 0,
                        .parameter_scale = ssf_,
                        .delta_scale = m_ > 0 ? &tt_ : nullptr});
  }

  const int machine_digits = static_cast<int>(-std::log10(EPSI));
  // A digit count outside this range is ignored, and detaf estimates the noise at the price of up
  // to four more evaluations.
  const bool given = problem_.ndigit >= 2 && problem_.ndigit <= machine_digits;
  if (given) {
    neta_ = problem_.ndigit;
    eta_ = std::pow(10.0, -neta_);
  } else if (!detaf(point_)) {
    if (observer_) observer_->accuracy(0, 0, false);
    return OdrResult::cannot_find_accuracy;
  }
  if (observer_) observer_->accuracy(neta_, eta_, true);
  return OdrResult::squared_convergence;
}

/// |D^-1 J'r|², the square of the scaled gradient of half the sum of squares at the present point.
double Fit::scaled_gradient_sq(const Matrix& fjb, const Matrix& fjd) const {
  double gradient_sq = 0;
  for (Index k = 0; k < fjb.cols(); ++k) {
    double g = 0;
    for (Index i = 0; i < n_; ++i) g += wsq_[i] * point_.eps[i] * fjb(i, k);
    gradient_sq += std::pow(g / ssf_[k], 2);
  }
  for (Index i = 0; i < n_; ++i) {
    for (Index j = 0; j < m_; ++j) {
      const double g = wsq_[i] * (point_.eps[i] * fjd(i, j) + point_.delta(i, j));
      gradient_sq += std::pow(g / tt_(i, j), 2);
    }
  }
  return gradient_sq;
}

/// Decides a step for the radius `tau` (which `dodlm` may change, as it may `alpha`), evaluates it and
/// rates it; `passes` receives the number of passes that the decision took.
Trial Fit::try_step(const OdrLinearisation& lin, double& tau, double& alpha, double gradient_sq,
                    int& passes) {
  OdrTrustStep decided = dodlm(lin, tau, alpha, std::sqrt(gradient_sq));
  passes = decided.passes;
  Trial trial{.step = std::move(decided.step)};
  trial.point.b = point_.b;
  daxpy(1, trial.step.s, trial.point.b);
  if (m_ > 0) {
    trial.point.delta = point_.delta;
    daxpy(1, trial.step.t.values(), trial.point.delta.values());
  }
  trial.evaluated = devfun(trial.point);
  const double norm = point_.norm;
  // A failed evaluation counts as a norm about 13.3 times the present one. That makes actred -1
  // below and leads dodmn to cut the radius by the factor 0.1.
  trial.tnorm = trial.evaluated ? trial.point.norm : norm / 0.075;
  // Reductions are expressed as fractions of the present sum of squares, so norm must not be 0;
  // dodmn ends the fit before that can happen. A trial norm of 0.9 times the present one gives
  // actred = 1 - 0.81 = 0.19.
  const double t1 = trial.step.linear_norm / norm;
  const double t2 = std::sqrt(alpha) * trial.step.pnorm / norm;
  trial.prered = t1 * t1 + t2 * t2 / 0.5;
  trial.dirder = -(t1 * t1 + t2 * t2);
  trial.actred = 0.1 * trial.tnorm < norm ? 1 - std::pow(trial.tnorm / norm, 2) : -1;
  trial.ratio = trial.prered == 0 ? 0 : trial.actred / trial.prered;
  return trial;
}

OdrResult Fit::dodmn() {
  if (point_.norm == 0) return OdrResult::squared_convergence;
  const Index p = std::ssize(free_);
  Matrix fjb(n_, p);
  Matrix fjd(n_, m_);
  // A negative radius makes the first call of dodlm replace it by taufac_ times the length of the
  // Gauss-Newton step, the first length that is known.
  double tau = -taufac_;
  double alpha = 0;

  for (;;) {
    if (fit_.ODRNIt >= problem_.ODRMXIt) return OdrResult::exceeded_iterations;
    ++fit_.ODRNIt;
    if (!devjac(point_, fjb, m_ > 0 ? &fjd : nullptr)) return OdrResult::cannot_evaluate_later;
    const OdrLinearisation lin{.fjb = fjb,
                               .fjd = m_ > 0 ? &fjd : nullptr,
                               .eps = point_.eps,
                               .delta = m_ > 0 ? &point_.delta : nullptr,
                               .wsq = wsq_,
                               .ssf = ssf_,
                               .tt = m_ > 0 ? &tt_ : nullptr,
                               .eta = eta_};

    const double gradient_sq = scaled_gradient_sq(fjb, fjd);

    Index trials = 0;  // rises twice for each trial; counted afresh in each iteration
    bool enlarging = false;
    Trial saved;

    for (;;) {
      // With ODRMXIt = 5 the counter stands at 1, 3 and 5 here for the first three trials, and at
      // 7 the search is over.
      const bool out_of_trials = ++trials > problem_.ODRMXIt;
      if (out_of_trials && !enlarging) return OdrResult::step_search_failed;
      ++trials;
      const double norm = point_.norm;
      int passes = 0;
      Trial trial;
      if (out_of_trials) {  // no trial is left for a larger radius: the step that qualified for it stands
        trial = std::move(saved);
        enlarging = false;
        // The enlargement had set tau to twice the length of the saved step, so halving returns to
        // that length. The ratio 0.5 lies between 0.25 and 0.75, which keeps the saved step from
        // being enlarged again.
        tau *= 0.5;
        alpha *= 2;
        trial.ratio = 0.5;
      } else {
        trial = try_step(lin, tau, alpha, gradient_sq, passes);
        if (enlarging) {  // a larger radius was tried; keep it only if it did better
          enlarging = false;
          if (trial.ratio < 0.0001 || trial.tnorm > saved.tnorm) {
            trial = std::move(saved);
            tau *= 0.5;
            alpha *= 2;
            trial.ratio = 0.5;
          }
        }
      }

      const double pnorm = trial.step.pnorm;
      if (trial.ratio < 0.25) {
        // Shrinks harder the more the sum of squares rose. With dirder = -0.2 and actred = -0.4
        // the factor is 0.5 * 0.2 / (0.2 + 0.2) = 0.25, so alpha becomes four times as large. The
        // factor stays within 0.1 and 0.5.
        double factor = trial.actred >= 0 ? 0.5 : 0.5 * trial.dirder / (trial.dirder + 0.5 * trial.actred);
        if (0.1 * trial.tnorm >= norm || factor < 0.1) factor = 0.1;
        tau = factor * std::min(tau, pnorm / 0.1);
        alpha /= factor;
      } else if (alpha == 0) {
        // Here alpha is 0, so the step was the full Gauss-Newton step. A larger radius would not
        // lengthen it, and no further trial is made.
        tau = pnorm / 0.5;
      } else if (trial.ratio >= 0.75 && passes <= 11) {
        tau = pnorm / 0.5;
        alpha *= 0.5;
        // The good step is set aside, not yet taken: point_ and the linearisation stay as they
        // are, so the trial at twice its length starts from the same place and the two norms can
        // be compared.
        saved = std::move(trial);
        enlarging = true;
        continue;
      }

      const bool accepted = trial.ratio >= 0.0001 && trial.evaluated;
      fit_.ODRRDef = trial.step.rank_deficiency;
      // The linearisation refers to the errors and delta of the old point_, so it must not be used
      // after this move. Each path from an accepted step leaves the inner loop.
      if (accepted) point_ = std::move(trial.point);

      // These tests apply to rejected steps too, so a fit can also end because the radius has
      // shrunk far enough. The bound on the ratio refuses convergence when the actual reduction is
      // more than twice the predicted one.
      const bool squared = point_.norm == 0 || (std::abs(trial.actred) <= sstol_ && trial.prered <= sstol_ &&
                                                0.5 * trial.ratio <= 1);
      const bool parameter = tau <= partol_ * scaled_norm(point_);
      if (observer_) {
        // The last evaluation left the trial's parameters in full_b_, and after a rejection those
        // are not the current ones.
        dunpac(point_.b);
        observer_->iterated({.ODRNIt = fit_.ODRNIt,
                             .ODRNF = fit_.ODRNF,
                             .ODRNFJ = fit_.ODRNFJ,
                             .b = full_b_,
                             .rcond = trial.step.rcond,
                             .norm = point_.norm});
      }
      if (squared && parameter) return OdrResult::both_convergences;
      if (squared) return OdrResult::squared_convergence;
      if (parameter) return OdrResult::parameter_convergence;
      if (accepted) break;
    }
  }
}

// Approximates the covariance matrix by s2 (J'J)^-1, J being the Jacobian of the free parameters
// after the errors in x are eliminated. It evaluates derivatives again because point_ has moved
// since the last ones.
void Fit::finish_covariance() {
  const Index p = std::ssize(free_);
  Matrix fjb(n_, p);
  Matrix fjd(n_, m_);
  if (!devjac(point_, fjb, m_ > 0 ? &fjd : nullptr)) {
    fit_.result = OdrResult::cannot_evaluate_later;
    return;
  }
  // Each row of the parameters' Jacobian, weighted and divided by sqrt(1 + sum_j fjd_ij^2).
  Index used = 0;
  Matrix columns(p, n_);
  for (Index i = 0; i < n_; ++i) {
    const double w = std::sqrt(wsq_[i]);
    double sq = 1;
    bool nonzero = false;
    for (Index j = 0; j < m_; ++j) {
      sq += fjd(i, j) * fjd(i, j);
      nonzero = nonzero || w * fjd(i, j) != 0;
    }
    for (Index k = 0; k < p; ++k) {
      // An error in x reaches y through the slope and adds to its variance. With one x and a
      // derivative of 2 the variance factor is 1 + 4 = 5, so the row is divided by sqrt(5).
      columns(k, i) = w * fjb(i, k) / std::sqrt(sq);
      nonzero = nonzero || w * fjb(i, k) != 0;
    }
    if (nonzero) ++used;
  }
  const QrDecomposition qr = qr_of_columns(std::move(columns), ColumnPivoting::none);
  // R'R equals J'J for these rows, so the triangular factor is enough for the inverse.
  const std::optional<Matrix> inverse = dpodi(qr.r());

  const double norm_sq = point_.norm * point_.norm;
  // Rows of zeros, such as those of weight 0, do not count as observations: 10 rows with one of
  // them zero and 3 free parameters leave 9 - 3 = 6 degrees of freedom. When none are left, s2 is
  // the undivided sum of squares.
  const Index df = used > p ? used - p : 0;
  const double s2 = df > 0 ? norm_sq / static_cast<double>(df) : norm_sq;
  fit_.standard_errors.assign(full_b_.size(), 0.0);
  bool usable = inverse.has_value();
  Matrix covariance(std::ssize(full_b_), std::ssize(full_b_));
  for (Index k = 0; usable && k < p; ++k) {
    // The result has a row and column for each parameter, and those of fixed parameters stay 0.
    for (Index l = 0; l < p; ++l) covariance(free_[k], free_[l]) = s2 * (*inverse)(k, l);
    const double variance = covariance(free_[k], free_[k]);
    // Written as a negation so that NaN is refused along with negative variances.
    if (!(variance >= 0) || !std::isfinite(variance)) usable = false;
  }
  if (!usable) {
    fit_.standard_errors.assign(full_b_.size(), 0.0);
    return;
  }
  for (Index k = 0; k < p; ++k) fit_.standard_errors[free_[k]] = std::sqrt(covariance(free_[k], free_[k]));
  fit_.covariance = std::move(covariance);
  fit_.ODRDf = df;
  fit_.ODRRVar = s2;
}

// Stops at the first stage that yields no estimates. The observer hears of the end only if the
// iteration was reached.
OdrFit Fit::run() {
  fit_.result = check();
  if (!has_estimates(fit_.result)) return std::move(fit_);
  fit_.result = initialise();
  if (!has_estimates(fit_.result)) return std::move(fit_);

  fit_.result = dodmn();
  if (observer_) observer_->ended(fit_.result);
  if (!has_estimates(fit_.result)) return std::move(fit_);

  // The last trial may have been rejected, so the accepted parameters are put back before they are
  // copied to the result.
  dunpac(point_.b);
  fit_.b = full_b_;
  fit_.fitted = point_.f;
  fit_.eps = point_.eps;
  if (m_ > 0) fit_.x_plus_delta = x_plus(point_.delta);
  for (Index i = 0; i < n_; ++i) {
    fit_.ODRWEps += wsq_[i] * point_.eps[i] * point_.eps[i];
    if (m_ > 0) fit_.ODRWDel += wsq_[i] * ddot(point_.delta.row(i), point_.delta.row(i));
  }
  // A step that had to leave out a column means that the data do not determine all free
  // parameters, and J'J would have no usable inverse.
  if (converged(fit_.result) && fit_.ODRRDef == 0) finish_covariance();
  return std::move(fit_);
}

}  // namespace

// The starting values are copied, so the caller's array is left unchanged and the estimates are
// found in the result.
OdrFit doddrv(const OdrProblem& problem, OdrModel& model, std::span<const double> b, OdrObserver* observer) {
  return Fit(problem, model, b, observer).run();
}

}  // namespace zub
