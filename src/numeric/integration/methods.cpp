#include "numeric/integration/methods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "base/constants.h"
#include "numeric/integration/tables.h"

namespace zub {
namespace {

/// Calls the integrand and keeps count. After a failure it answers 0 without calling, so the methods need to
/// ask `failed` only where they would otherwise go on for long.
class Sampler {
 public:
  explicit Sampler(const Integrand& f) : f_(f) {}

  /// One value of the integrand.
  double ni_func(double x) {
    if (failed_) return 0;
    ++calls_;
    const std::optional<double> value = f_(x);
    failed_ = !value || !std::isfinite(*value);
    if (failed_) return 0;
    largest_ = std::max(largest_, std::abs(*value));
    return *value;
  }

  bool failed() const { return failed_; }

  /// The largest magnitude seen.
  double largest() const { return largest_; }

  std::optional<Quadrature> result(double value, bool converged) const {
    if (failed_) return std::nullopt;
    return Quadrature{value, converged && std::isfinite(value), calls_};
  }

 private:
  const Integrand& f_;
  std::int64_t calls_ = 0;
  double largest_ = 0;
  bool failed_ = false;
};

/// Applies symmetric rules to one interval. Each rule must begin with the nodes of the one before, whose
/// values it reuses.
class NestedRules {
 public:
  NestedRules(Sampler& f, double a, double b) : f_(f), centre_((a + b) / 2), half_length_((b - a) / 2) {}

  double integral(QuadratureRule rule) {
    for (; sampled_ < rule.size(); ++sampled_) {
      const double offset = half_length_ * rule[sampled_].x;
      right_[sampled_] = f_.ni_func(centre_ + offset);
      if (rule[sampled_].x != 0) left_[sampled_] = f_.ni_func(centre_ - offset);
    }
    return half_length_ * weighted_sum(rule, [](double value) { return value; });
  }

  /// The integral of |f - level| by a rule that has been applied.
  double deviation(QuadratureRule rule, double level) const {
    return std::abs(half_length_) * weighted_sum(rule, [=](double value) { return std::abs(value - level); });
  }

 private:
  static constexpr std::size_t max_nodes = 128;

  template <class Transform>
  double weighted_sum(QuadratureRule rule, Transform transform) const {
    double sum = 0;
    for (std::size_t i = 0; i < rule.size(); ++i) {
      sum += rule[i].weight * (transform(right_[i]) + (rule[i].x != 0 ? transform(left_[i]) : 0));
    }
    return sum;
  }

  Sampler& f_;
  double centre_;
  double half_length_;
  std::size_t sampled_ = 0;  ///< how many of the values are set
  std::array<double, max_nodes> left_, right_;
};

/// The error of a Kronrod rule, judged from the `change` against the rule before, the integral `resabs` of
/// |f| and the integral `resasc` of |f - mean|.
double kronrod_error(double change, double resabs, double resasc) {
  constexpr double rounding = 50 * EPSI;
  double error = std::abs(change);
  if (resasc != 0 && error != 0) error = resasc * std::min(1.0, std::pow(200 * error / resasc, 1.5));
  return resabs > DBLMIN / rounding ? std::max(rounding * resabs, error) : error;
}

struct RuleSequence {
  double value;
  double change;  ///< the distance from the result of the rule before
  bool converged;
};

/// Patterson's rules on one interval, until two in a row agree.
RuleSequence qsubf(Sampler& f, double a, double b, double epsrel) {
  NestedRules rules(f, a, b);
  RuleSequence last{rules.integral(patterson_rules().front()), 0, false};
  for (const QuadratureRule rule : patterson_rules().subspan(1)) {
    const double value = rules.integral(rule);
    const double change = std::abs(value - last.value);
    last = {value, change, change <= epsrel * std::abs(value)};
    if (last.converged) break;
  }
  return last;
}

/// The order in which to visit `count` subintervals: first the two halves of the one that was too hard at the
/// level before, because they are the likeliest to be too hard again.
std::vector<int> visiting_order(int count, int hard) {
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::rotate(order.begin(), order.begin() + 2 * hard, order.begin() + 2 * hard + 2);
  if (hard % 2 == 1) std::swap(order[0], order[1]);
  return order;
}

/// The 6-point Gauss rule.
double qsniff1(Sampler& f, double a, double b) {
  return NestedRules(f, a, b).integral(gauss_legendre_rules().front());
}

/// The state of `qsniff`, which works its way from `start_` to `end_`, leftward or rightward.
class AdaptiveWalk {
 public:
  AdaptiveWalk(double a, double b, double epsrel) : start_(a), trial_end_(b), end_(b) {
    const double digits = std::log10(epsrel);
    tolerance_ = std::pow(10, -std::sqrt(digits * digits + 16)) / (2 * std::pow(max_shrink, order));
  }

  bool arrived() const { return start_ == end_; }
  bool stuck() const { return trial_end_ == start_; }
  double sum() const { return sum_; }

  /// Tries the step to `trial_end_`, takes it if it is accurate, and chooses the next trial.
  void step(Sampler& f) {
    const double middle = (start_ + trial_end_) / 2;
    const double first_half = qsniff1(f, start_, middle);
    const double second_half = qsniff1(f, middle, trial_end_);
    const double coarse = sign_ * qsniff1(f, start_, trial_end_);
    const double fine = sign_ * (first_half + second_half);
    if (trial_end_ == end_ && std::abs(first_half) < std::abs(second_half)) turn_round();

    const double length = trial_end_ - start_;
    if (fine == coarse) {
      tolerance_ *= std::abs((end_ - trial_end_) / length);
      return advance(fine, end_);
    }
    const double shrink = shrink_factor(fine, coarse);
    tolerance_ /= shrink;
    if (shrink > max_shrink) {
      trial_end_ = start_ + length / shrink;
      return;
    }
    double next = trial_end_ + length / shrink;
    if (length > 0 ? next >= end_ : next < end_) {
      tolerance_ *= std::abs((end_ - start_) / (next - start_));
      next = end_;
    }
    advance(fine, next);
  }

 private:
  static constexpr int order = 12;           ///< of the error of the rule
  static constexpr double max_shrink = 1.2;  ///< a step that should be shorter by more than this is redone

  void turn_round() {
    std::swap(start_, end_);
    trial_end_ = end_;
    sign_ = -sign_;
  }

  /// By how much the step is too long for the tolerance, which is relaxed where it adds little to the sum.
  double shrink_factor(double fine, double coarse) const {
    const double relaxation = fine == 0 ? 1 : std::max(std::abs(sum_ / fine), 1.0);
    const double relative_error = std::abs((fine - coarse) / ((1 << order) * fine - coarse));
    return std::pow(relative_error / std::max(relaxation * tolerance_, EPSI), 1.0 / order);
  }

  void advance(double integral, double next_trial_end) {
    sum_ += integral;
    start_ = trial_end_;
    trial_end_ = next_trial_end;
  }

  double start_, trial_end_, end_;
  double sign_ = 1;  ///< -1 while walking against the direction of the integral
  double sum_ = 0;
  double tolerance_;
};

/// Stage `stage` (from 2) of the trapezoid rule: halves the step of the `previous` stage.
double trapzd(Sampler& f, double a, double b, int stage, double previous) {
  const int points = 1 << (stage - 2);
  const double step = (b - a) / points;
  double sum = 0;
  for (int i = 0; i < points; ++i) sum += f.ni_func(a + (i + 0.5) * step);
  return (previous + step * sum) / 2;
}

/// Refines the trapezoid rule until `estimate(this stage, the stage before)` settles.
template <class Estimate>
std::optional<Quadrature> refine(const Integrand& integrand, double a, double b, double epsrel,
                                 Estimate estimate) {
  constexpr int first_tested_stage = 5;  // fewer points agree too easily by accident
  constexpr int last_stage = 25;
  Sampler f(integrand);
  const double at_a = f.ni_func(a);
  double trapezoid = (b - a) * (at_a + f.ni_func(b)) / 2;
  double old = trapezoid;
  for (int stage = 2; stage <= last_stage && !f.failed(); ++stage) {
    const double finer = trapzd(f, a, b, stage, trapezoid);
    const double value = estimate(finer, trapezoid);
    const double change = std::abs(value - old);
    const double rounding = EPSI2 * std::abs(b - a) * f.largest();  // all that an integral of 0 can reach
    if (stage >= first_tested_stage && (change < epsrel * std::abs(old) || change <= rounding)) {
      return f.result(value, true);
    }
    trapezoid = finer;
    old = value;
  }
  return f.result(old, false);
}

/// Empty when there is none of this size.
QuadratureRule hermite_rule(int npoints) {
  for (const QuadratureRule rule : hermite_rules()) {
    if (2 * std::ssize(rule) - (rule.front().x == 0) == npoints) return rule;
  }
  return {};
}

}  // namespace

std::optional<Quadrature> qng(const Integrand& integrand, double a, double b, double epsabs, double epsrel) {
  if (epsabs < 0 && epsrel < 0) return std::nullopt;
  Sampler f(integrand);
  if (a == b) return f.result(0, true);
  NestedRules rules(f, a, b);
  const QuadratureRule gauss = kronrod_rules()[0];
  const QuadratureRule kronrod = kronrod_rules()[1];
  double previous = rules.integral(gauss);
  const double mean = rules.integral(kronrod) / (b - a);
  const double resabs = rules.deviation(kronrod, 0);
  const double resasc = rules.deviation(kronrod, mean);
  for (const QuadratureRule rule : kronrod_rules().subspan(1)) {
    const double value = rules.integral(rule);
    const double goal = std::max(epsabs, epsrel * std::abs(value));
    if (kronrod_error(value - previous, resabs, resasc) <= goal) return f.result(value, true);
    previous = value;
  }
  return f.result(previous, false);
}

std::optional<Quadrature> qsub(const Integrand& integrand, double a, double b, double epsrel) {
  constexpr int max_subintervals = 4096;
  Sampler f(integrand);
  if (epsrel <= 0 || a >= b) return f.result(0, true);
  const RuleSequence whole = qsubf(f, a, b, epsrel);
  if (whole.converged) return f.result(whole.value, true);

  const double acceptable_change = std::abs(epsrel * whole.value);
  int hard = 0;  // the subinterval that made the level before fail
  for (int count = 2;; count *= 2) {
    const double length = (b - a) / count;
    const bool last_level = count == max_subintervals;
    double sum = 0;
    bool accurate = true;
    for (const int j : visiting_order(count, hard)) {
      const RuleSequence piece = qsubf(f, a + j * length, a + (j + 1) * length, epsrel);
      sum += piece.value;
      if (piece.converged || piece.change <= acceptable_change) continue;
      accurate = false;
      hard = j;
      if (!last_level) break;
    }
    if (accurate || last_level) return f.result(sum, accurate);
  }
}

std::optional<Quadrature> qsniff(const Integrand& integrand, double a, double b, double epsrel) {
  constexpr int max_steps = 1'000'000;
  Sampler f(integrand);
  AdaptiveWalk walk(a, b, epsrel);
  for (int i = 0; i < max_steps && !walk.arrived() && !walk.stuck() && !f.failed(); ++i) walk.step(f);
  return f.result(walk.sum(), walk.arrived());
}

std::optional<Quadrature> qtrap(const Integrand& f, double a, double b, double epsrel) {
  return refine(f, a, b, epsrel, [](double fine, double) { return fine; });
}

std::optional<Quadrature> qsimp(const Integrand& f, double a, double b, double epsrel) {
  return refine(f, a, b, epsrel, [](double fine, double coarse) { return (4 * fine - coarse) / 3; });
}

std::vector<QuadratureNode> gauss_hermite(int npoints, HermiteWeight weight) {
  std::vector<QuadratureNode> nodes;
  for (const double side : {1, -1}) {
    for (const auto [x, w] : hermite_rule(npoints)) {
      if (x == 0 && side < 0) continue;
      nodes.push_back(weight == HermiteWeight::normal_density
                          ? QuadratureNode{side * std::numbers::sqrt2 * x, w * std::numbers::inv_sqrtpi}
                          : QuadratureNode{side * x, w * std::exp(x * x)});
    }
  }
  return nodes;
}

}  // namespace zub
