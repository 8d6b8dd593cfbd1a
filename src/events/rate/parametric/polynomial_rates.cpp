// The rates that hold a polynomial P(t) in time, besides a = exp(A).

#include <map>
#include <tuple>

#include "events/rate/parametric/rate_function.h"
#include "events/rate/parametric/time_polynomial.h"
#include "numeric/integration/settings.h"

namespace zub::events {
namespace {

/// Model 4: r(t) = a + P(t). Nothing keeps this rate positive.
class AdditivePolynomial final : public RateFunction {
 public:
  explicit AdditivePolynomial(int degree)
      : degree_(degree), by_rate_(degree + 1), by_cumulated_(degree + 1) {}

  void add_unit(const Unit& unit, UnitSums& sums) override {
    const Stretch piece = expand(unit);
    sums.add_value((unit.event ? rlog(piece.rate) : 0) - piece.cumulated);
    if (!sums.wants_slopes()) return;

    // A rate below the smallest that the logarithm takes gives the same value for all parameters.
    const double share = unit.event && piece.rate >= rlog_limit ? 1 / piece.rate : 0;
    const auto slope = [&](Index k) { return share * by_rate_[k] - by_cumulated_[k]; };
    for (Index k = 0; k <= degree_; ++k) sums.add_slope(power_range(unit, k), slope(k));
    if (!sums.wants_curvatures()) return;

    // The rate is linear in the coefficients. Only a = exp(A) has a second derivative, equal to its first.
    add_power_curvatures(sums, unit, degree_, [&](Index k, Index l) {
      return (k == 0 ? slope(0) : 0) - share * by_rate_[k] * share * by_rate_[l];
    });
  }

  std::optional<Stretch> over_piece(const Unit& unit) override { return expand(unit); }

 private:
  /// The rate over the unit's piece; leaves its derivatives in `by_rate_` and `by_cumulated_`.
  Stretch expand(const Unit& unit) {
    by_rate_[0] = strict_exp(unit.predictor(power_range(unit, 0)));
    by_cumulated_[0] = by_rate_[0] * (unit.tf - unit.ts);
    Stretch piece{unit.ts, unit.tf, by_rate_[0], by_cumulated_[0]};

    double start_power = 1;
    double end_power = 1;
    for (Index k = 1; k <= degree_; ++k) {
      start_power *= unit.ts;
      end_power *= unit.tf;
      by_rate_[k] = end_power;
      by_cumulated_[k] = (end_power * unit.tf - start_power * unit.ts) / static_cast<double>(k + 1);
      const double coefficient = unit.predictor(power_range(unit, k));
      piece.rate += coefficient * by_rate_[k];
      piece.cumulated += coefficient * by_cumulated_[k];
    }
    return piece;
  }

  Index degree_;
  Array<double> by_rate_;       ///< the derivatives of the last piece's rate by the powers
  Array<double> by_cumulated_;  ///< and those of its cumulated rate
};

/// Model 5: r(t) = a exp(P(t)). The cumulated rate and its derivatives are a times the moments, the integrals
/// of t^m exp(P(t)) over the piece. They are found numerically.
class LogPolynomial final : public RateFunction {
 public:
  explicit LogPolynomial(int degree) : degree_(degree), slopes_(degree + 1) {}

  void new_parameters() override { known_moments_.clear(); }

  void add_unit(const Unit& unit, UnitSums& sums) override {
    const Index highest = sums.wants_curvatures() ? 2 * degree_ : sums.wants_slopes() ? degree_ : 0;
    const std::span<const double> moment = moments(unit, highest);
    if (moment.empty()) return sums.reject();

    const double A = unit.predictor(power_range(unit, 0));
    const double a = strict_exp(A);
    sums.add_value((unit.event ? A + time_polynomial(coefficients(unit), unit.tf) : 0) - a * moment[0]);
    if (!sums.wants_slopes()) return;

    for (Index k = 0; k <= degree_; ++k) slopes_[k] = -a * moment[k];
    if (unit.event) add_powers(slopes_, 1, unit.tf);
    add_power_slopes(sums, unit, slopes_);
    if (!sums.wants_curvatures()) return;
    add_power_curvatures(sums, unit, degree_, [&](Index k, Index l) { return -a * moment[k + l]; });
  }

  std::optional<Stretch> over_piece(const Unit& unit) override {
    const std::optional<double> integral = integrate_moment(unit, 0);
    if (!integral) return std::nullopt;
    const double A = unit.predictor(power_range(unit, 0));
    return Stretch{unit.ts, unit.tf, strict_exp(A + time_polynomial(coefficients(unit), unit.tf)),
                   strict_exp(A) * *integral};
  }

 private:
  std::optional<double> integrate_moment(const Unit& unit, Index m) const {
    if (degree_ == 0 || unit.tf == unit.ts) return unit.tf - unit.ts;
    const std::span<const double> b = coefficients(unit);
    const auto get_mpol = [&](double t) {
      double value = strict_exp(time_polynomial(b, t));
      for (Index k = 0; k < m; ++k) value *= t;
      return value;
    };
    return ni_gen(get_mpol, unit.ts, unit.tf);
  }

  /// The moments 0 to `highest`; none when an integration fails. They do not depend on the covariates, so
  /// units with the same transition and times share them.
  std::span<const double> moments(const Unit& unit, Index highest) {
    const auto [entry, is_new] = known_moments_.try_emplace({unit.layout.all.first, unit.ts, unit.tf});
    Array<double>& values = entry->second;
    for (Index m = 0; is_new && m <= highest; ++m) {
      const std::optional<double> integral = integrate_moment(unit, m);
      if (!integral) {
        values.clear();
        break;
      }
      values.push_back(*integral);
    }
    return values;
  }

  Index degree_;
  Array<double> slopes_;
  std::map<std::tuple<Index, double, double>, Array<double>> known_moments_;
};

}  // namespace

std::unique_ptr<RateFunction> polynomial_function(const ModelChoice& model) {
  if (model.RMTyp == RateModel::log_polynomial) return std::make_unique<LogPolynomial>(model.degree);
  return std::make_unique<AdditivePolynomial>(model.degree);
}

}  // namespace zub::events
