#pragma once

// The parametric laws of the transition rate. A law says only its mathematics: given the linear predictors A,
// B, C of its terms, the logarithm of the rate r(t) and the cumulated rate H(t). Likelihood, derivatives,
// gamma mixture, residuals and rate tables all follow from that (see law_frame.cpp).
//
// A law states either `at(t, ...)`, cumulating from 0 to t > 0, or, where the difference H(t) - H(s) has a
// better form of its own, `over(s, t, ...)`. `Real`, the type of the results, is double for tables and a
// dual number for estimation; each term comes as a dual number with its own slope alone, so that the
// formulas skip the derivatives known to be 0. The times are moments, which carry their logarithms (see
// moment.h).

#include <cmath>

#include "events/rate/parametric/law_functions.h"
#include "events/rate/parametric/moment.h"

namespace zub::events {

template <class Real>
struct RateAt {
  Real log_rate;
  Real cumulated;
};

/// For laws that start from a distribution of durations: r = f / S and H = -ln S.
template <class Real>
RateAt<Real> from_distribution(const auto& log_density, const auto& log_survivor) {
  return {.log_rate = log_density - log_survivor, .cumulated = -log_survivor};
}

/// r(t) = a, with a = exp(A).
struct Exponential {
  static constexpr int terms = 1;

  template <class Real>
  static RateAt<Real> over(double s, double t, const auto& A) {
    return {.log_rate = A, .cumulated = (t - s) * strict_exp(A)};
  }
};

/// r(t) = b exp(c t), with b = exp(B) and c = C.
struct Gompertz {
  static constexpr int terms = 2;

  template <class Real>
  static RateAt<Real> over(double s, double t, const auto& B, const auto& C) {
    const auto mean_growth = exponential_moment(0, C * (t - s));
    return {.log_rate = B + C * t, .cumulated = (t - s) * strict_exp(B + C * s) * mean_growth};
  }
};

/// r(t) = a + b exp(c t): the sum of the two laws above.
struct GompertzMakeham {
  static constexpr int terms = 3;

  template <class Real>
  static RateAt<Real> over(double s, double t, const auto& A, const auto& B, const auto& C) {
    const RateAt<Real> ageing = Gompertz::over<Real>(s, t, B, C);
    return {.log_rate = A + log_one_plus_exp(ageing.log_rate - A),
            .cumulated = (t - s) * strict_exp(A) + ageing.cumulated};
  }
};

/// r(t) = b a^b t^(b-1), with a = exp(A) and b = exp(B).
struct Weibull {
  static constexpr int terms = 2;

  template <class Real>
  static RateAt<Real> at(const Moment& t, const auto& A, const auto& B) {
    const double log_t = rlog(t);
    const auto log_cumulated = strict_exp(B) * (A + log_t);
    return {.log_rate = B + log_cumulated - log_t, .cumulated = strict_exp(log_cumulated)};
  }
};

/// r(t) = a t exp(-t / b), with a = exp(A) and b = exp(B). The rate is highest at t = b.
struct Sickle {
  static constexpr int terms = 2;

  template <class Real>
  static RateAt<Real> at(const Moment& t, const auto& A, const auto& B) {
    const auto decay = -t * strict_exp(-B);
    return {.log_rate = A + rlog(t) + decay,
            .cumulated = t * t * strict_exp(A) * exponential_moment(1, decay)};
  }
};

/// The survivor function is 1 / (1 + (a t)^b), with a = exp(A) and b = exp(B).
struct LogLogistic {
  static constexpr int terms = 2;

  template <class Real>
  static RateAt<Real> at(const Moment& t, const auto& A, const auto& B) {
    const double log_t = rlog(t);
    const auto log_odds = strict_exp(B) * (A + log_t);
    const auto cumulated = log_one_plus_exp(log_odds);
    return {.log_rate = B + log_odds - log_t - cumulated, .cumulated = cumulated};
  }
};

/// The log-logistic rate times c / a, with c = exp(C): its level is free of its timing (Brüderl and Diekmann
/// 1995).
struct ScaledLogLogistic {
  static constexpr int terms = 3;

  template <class Real>
  static RateAt<Real> at(const Moment& t, const auto& A, const auto& B, const auto& C) {
    const RateAt<Real> plain = LogLogistic::at<Real>(t, A, B);
    return {.log_rate = plain.log_rate + C - A, .cumulated = plain.cumulated * strict_exp(C - A)};
  }
};

/// The logarithm of the duration is normal, with mean A and standard deviation exp(B).
struct LogNormal {
  static constexpr int terms = 2;

  template <class Real>
  static RateAt<Real> at(const auto& t, const auto& A, const auto& B) {
    const auto log_t = rlog(t);
    const auto z = (log_t - A) * strict_exp(-B);
    return from_distribution<Real>(log_normal_density(z) - B - log_t, log_normal_tail(z));
  }
};

/// The log-normal law on a clock that starts at time c = exp(C).
struct ShiftedLogNormal {
  static constexpr int terms = 3;

  /// What the clock shows for an ending time that it has not reached.
  static constexpr double earliest_end = 0.01;

  template <class Real>
  static RateAt<Real> over(double s, double t, const auto& A, const auto& B, const auto& C) {
    const auto shift = strict_exp(C);
    auto end = t - shift;
    // Before the clock starts it shows the same time whatever the shift, so that time has no derivatives.
    if (value_of(end) <= 0) end = decltype(end)(earliest_end);
    RateAt<Real> rate = LogNormal::at<Real>(end, A, B);
    if (s > value_of(shift)) rate.cumulated = rate.cumulated - LogNormal::at<Real>(s - shift, A, B).cumulated;
    return rate;
  }
};

/// With w = (ln t - A) / exp(B) for the duration t, k exp(w / sqrt(k)) is a gamma variable of shape k. The
/// shape is not estimated: 1 gives the Weibull law, and large values approach the log-normal law.
struct GeneralizedGamma {
  static constexpr int terms = 2;

  double k;
  double log_gamma;  ///< ln Gamma(k)

  template <class Real>
  RateAt<Real> at(const Moment& t, const auto& A, const auto& B) const {
    const double log_t = rlog(t);
    const double log_k = rlog(k);
    const auto log_y = (log_t - A) * strict_exp(-B) / std::sqrt(k) + log_k;
    const auto log_density = k * log_y - strict_exp(log_y) - B - (log_gamma + log_k / 2 + log_t);
    return from_distribution<Real>(log_density, log_gamma_tail(log_y, k, log_gamma));
  }
};

/// The duration is the time that a Brownian motion with drift A and diffusion exp(B) takes to get from 0
/// to 1.
struct InverseGaussian {
  static constexpr int terms = 2;

  template <class Real>
  static RateAt<Real> at(const Moment& t, const auto& A, const auto& B) {
    const auto precision = strict_exp(-B) / std::sqrt(t);
    const auto z1 = (A * t - 1) * precision;
    const auto z2 = (A * t + 1) * precision;
    // The survivors are the paths that are below 1 at time t, less those of them that have been above it.
    const auto log_below = log_normal_tail(z1);
    const auto log_returned = 2 * t * A * precision * precision + log_normal_tail(z2);
    return from_distribution<Real>(log_normal_density(z1) - B - 1.5 * rlog(t),
                                   log_below + log_one_minus_exp(log_returned - log_below));
  }
};

}  // namespace zub::events
