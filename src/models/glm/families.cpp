/*
 * Maps the numeric codes of distributions and links to enumerators and names, and evaluates
 * variance functions and links. A LinkFunction dispatches on its code: built-in links use closed
 * formulas, while a user link goes through the evaluator held in User. That evaluator gives g and
 * its gradient directly, but the inverse has to be searched for by bisection in rtbis. Results
 * come back as LinkValue, so callers must test ok before using the value.
 */
#include "models/glm/families.h"

#include <array>
#include <cmath>

#include "expr/function/function_evaluator.h"
#include "numeric/distributions.h"
#include "numeric/guarded.h"

namespace zub {
namespace {

// Outside the domain: not ok, yet with no evaluation error, which tells it apart from a user link
// whose expression failed.
constexpr LinkValue none{0, false};

/// The canonical link of each distribution, in the order of their codes.
constexpr std::array canonical{LinkCode::identity, LinkCode::logit, LinkCode::log, LinkCode::reciprocal,
                               LinkCode::quadratic_inverse};

/// Steps of the bisection of a user link.
constexpr int bisection_steps = 500;

/// How far inside its domain a user link is first evaluated.
constexpr double domain_margin = 1e-14;

}  // namespace

Distribution distribution_of(double d) {
  // The cast truncates, so 2.7 selects binomial and 5.9 inverse Gaussian. NaN fails the negated
  // test and gives normal.
  if (!(d >= 2 && d < 6)) return Distribution::normal;  // also for numbers beyond the range of int
  return static_cast<Distribution>(static_cast<int>(d));
}

LinkCode link_of(int link, Distribution distribution) {
  // Code 0, the user link, is not accepted here and falls through to the canonical link, so the
  // result is always a built-in one.
  if (link >= 1 && link <= 8) return static_cast<LinkCode>(link);
  return canonical[static_cast<int>(distribution) - 1];
}

std::string_view name_of(Distribution distribution) {
  constexpr std::array names{"normal", "binomial", "Poisson", "gamma", "inverse Gaussian"};
  return names[static_cast<int>(distribution) - 1];
}

std::string_view name_of(LinkCode link) {
  constexpr std::array names{
      "user-defined", "identity",         "log", "logit", "reciprocal", "probit", "complementary log-log",
      "square root",  "quadratic inverse"};
  return names[static_cast<int>(link)];
}

double variance_function(Distribution distribution, double m, double n) {
  switch (distribution) {
    case Distribution::normal: return 1;
    // Here m is an expected count out of n, not a proportion: m = 3 of n = 10 gives 3 * 0.7 = 2.1.
    case Distribution::binomial: return m * (1 - m / n);
    case Distribution::poisson: return m;
    case Distribution::gamma: return m * m;
    case Distribution::inverse_gaussian: return m * m * m;
  }
  return 1;
}

bool admits_response(Distribution distribution, double y) {
  switch (distribution) {
    case Distribution::normal:
    case Distribution::binomial: return true;
    case Distribution::poisson: return y >= 0;
    case Distribution::gamma:
    case Distribution::inverse_gaussian: return y > 0;
  }
  return true;
}

/// The user's link and what its evaluation needs.
class LinkFunction::User {
 public:
  User(const UserFunction& function, double lower, double upper, double tolerance)
      : lower(lower), upper(upper), tolerance(tolerance), function_(function), evaluator_(function_) {}

  /// g(mu), with g'(mu) when asked.
  FunctionValue at(double mu, DerivativeOrder order) {
    const std::array<double, 1> x{mu};
    return evaluator_.get_flval(x, order);
  }

  const double lower, upper;  ///< the domain of mu, of xy=
  const double tolerance;     ///< of the root, tolf=

 private:
  // Must stay declared before evaluator_, because members are initialised in declaration order and
  // the evaluator is built from this one.
  UserFunction function_;  ///< the evaluator reads it
  FunctionEvaluator evaluator_;
};

LinkFunction::LinkFunction(const UserFunction& function, double lower, double upper, double tolerance)
    : code_(LinkCode::user), user_(std::make_unique<User>(function, lower, upper, tolerance)) {}
// Leaves user_ null, so this constructor must not be given LinkCode::user, whose branches
// dereference it.
LinkFunction::LinkFunction(LinkCode code) : code_(code) {}
// The moves and the destructor are defined here, where User is complete, as unique_ptr needs to
// delete it. Moving hands over the pointer only, so the evaluator and the function it reads stay
// at the same address.
LinkFunction::LinkFunction(LinkFunction&&) noexcept = default;
LinkFunction& LinkFunction::operator=(LinkFunction&&) noexcept = default;
LinkFunction::~LinkFunction() = default;

LinkValue LinkFunction::mean(double eta) const {
  switch (code_) {
    case LinkCode::user: return rtbis(eta);
    case LinkCode::identity: return {eta};
    case LinkCode::log: return {rexp(eta)};
    case LinkCode::logit: {
      const double e = rexp(eta);
      // The last field carries exp(eta) here and in the complementary log-log case, not a search
      // step. For eta = 0, e is 1 and the mean 0.5.
      return {e / (1 + e), true, EvalError::none, e};
    }
    case LinkCode::reciprocal:
      if (eta == 0) return none;
      return {1 / eta};
    case LinkCode::probit: return {cdnf(eta)};
    case LinkCode::complementary_log_log: {
      const double e = rexp(eta);
      return {1 - rexp(-e), true, EvalError::none, e};
    }
    case LinkCode::square_root: return {eta * eta};
    case LinkCode::quadratic_inverse:
      if (eta <= 0) return none;
      return {std::sqrt(1 / eta)};
  }
  return none;
}

LinkValue LinkFunction::derivative(double mu) const {
  switch (code_) {
    case LinkCode::user: {
      const FunctionValue g = user_->at(mu, DerivativeOrder::first);
      if (failed(g.error)) return {0, false, g.error};
      return {g.gradient[0]};
    }
    case LinkCode::identity: return {1};
    case LinkCode::log:
      if (mu == 0) return none;
      return {1 / mu};
    case LinkCode::logit:
      if (mu * (1 - mu) == 0) return none;
      return {1 / (mu * (1 - mu))};
    case LinkCode::reciprocal:
      if (mu <= 0) return none;
      return {-1 / (mu * mu)};
    case LinkCode::probit:
      if (mu <= 0 || mu >= 1) return none;
      return {1 / dnf(cdnif1(mu))};
    case LinkCode::complementary_log_log:
      if (1 - mu <= 0) return none;
      // Between 0 and 1 the logarithm is negative, so the leading minus makes the slope positive.
      return {-1 / ((1 - mu) * rlog(1 - mu))};
    case LinkCode::square_root:
      if (mu <= 0) return none;
      return {1 / (2 * std::sqrt(mu))};
    case LinkCode::quadratic_inverse:
      // Tests the cube, not mu, because a tiny mu can underflow: 1e-110 cubed is 0 in double and
      // would be divided by.
      if (mu * mu * mu == 0) return none;
      return {-2 / (mu * mu * mu)};
  }
  return none;
}

LinkValue LinkFunction::predictor(double mu) const {
  switch (code_) {
    case LinkCode::user: {
      const FunctionValue g = user_->at(mu, DerivativeOrder::none);
      if (failed(g.error)) return {0, false, g.error};
      return {g.value};
    }
    case LinkCode::identity: return {mu};
    case LinkCode::log:
      if (mu <= 0) return none;
      return {std::log(mu)};
    case LinkCode::logit:
      if (mu <= 0 || mu >= 1) return none;
      return {std::log(mu / (1 - mu))};
    case LinkCode::reciprocal:
      if (mu <= 0) return none;
      return {1 / mu};
    case LinkCode::probit:
      if (mu <= 0 || mu >= 1) return none;
      return {cdnif1(mu)};
    case LinkCode::complementary_log_log:
      if (mu <= 0 || mu >= 1) return none;
      return {std::log(-std::log(1 - mu))};
    case LinkCode::square_root:
      if (mu <= 0) return none;
      return {std::sqrt(mu)};
    case LinkCode::quadratic_inverse:
      if (mu <= 0) return none;
      return {1 / (mu * mu)};
  }
  return none;
}

/// The root of g(mu) = eta in the domain, by bisection.
LinkValue LinkFunction::rtbis(double eta) const {
  User& user = *user_;
  // The ends themselves are not evaluated, since g may be undefined there, as a logarithm is at 0.
  const FunctionValue low = user.at(user.lower + domain_margin, DerivativeOrder::none);
  if (failed(low.error)) return {0, false, low.error};
  const FunctionValue high = user.at(user.upper - domain_margin, DerivativeOrder::none);
  if (failed(high.error)) return {0, false, high.error};
  const double f1 = low.value - eta, f2 = high.value - eta;
  // Without a sign change between the ends no root is bracketed. The negated test also stops on
  // NaN.
  if (!(f1 * f2 < 0)) return none;
  // The search starts at the end where g lies below eta, and step is signed towards the other end,
  // so rising and falling links share one loop. For a falling g on (0, 1), start is 1, step
  // becomes -0.5 and the first middle is 0.5.
  double start = f1 < 0 ? user.lower : user.upper;
  double step = f1 < 0 ? user.upper - user.lower : user.lower - user.upper;
  for (int k = 0; k < bisection_steps; ++k) {
    step *= 0.5;
    const double middle = start + step;
    const FunctionValue g = user.at(middle, DerivativeOrder::none);
    if (failed(g.error)) return {0, false, g.error, step};
    const double f = g.value - eta;
    // Keeps g(start) at or below eta, with the root between start and start + step. With g(mu) =
    // mu, eta = 0.3 on (0, 1), 0.5 is too high and start stays 0; then 0.25 is low enough and
    // becomes start.
    if (f <= 0) start = middle;
    // start is returned, not middle, and lies within one step of the root; on an exact hit the
    // line above has already moved it there.
    if (std::abs(step) < user.tolerance || f == 0) return {start, true, EvalError::none, step};
  }
  // The tolerance was not reached; the last step is passed on for the message.
  return {0, false, EvalError::none, step};
}

}  // namespace zub
