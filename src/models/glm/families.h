#pragma once

// The error distributions and link functions of generalized linear models.

#include <memory>
#include <optional>
#include <string_view>

#include "expr/errors.h"
#include "expr/function/user_function.h"

namespace zub {

/// `GLMD`, the code of d=; every other value of d= means the normal distribution.
enum class Distribution { normal = 1, binomial = 2, poisson = 3, gamma = 4, inverse_gaussian = 5 };

/// `GLMLF`, the code of link=, or the user's link of the right-hand side.
enum class LinkCode {
  user = 0,
  identity = 1,
  log = 2,
  logit = 3,
  reciprocal = 4,
  probit = 5,
  complementary_log_log = 6,
  square_root = 7,
  quadratic_inverse = 8,
};

Distribution distribution_of(double d);

/// The link of link=, or else the canonical link of the distribution.
LinkCode link_of(int link, Distribution distribution);

std::string_view name_of(Distribution distribution);
std::string_view name_of(LinkCode link);

/// V(m), the variance function of the expected value m of a response of `n` trials.
double variance_function(Distribution distribution, double m, double n);

/// Whether a response can be modelled by the distribution at all: counts are not negative, and the
/// responses of the gamma and inverse Gaussian distributions are positive.
bool admits_response(Distribution distribution, double y);

/// A result of the link, or why there is none.
struct LinkValue {
  double value = 0;
  bool ok = true;
  EvalError error = EvalError::none;  ///< of a user link
  double dx = 0;                      ///< the last step of the search for mu, for the message
};

/// The link g, which maps the mean mu to the linear predictor eta, with its inverse and its derivative.
class LinkFunction {
 public:
  explicit LinkFunction(LinkCode code);

  /// The user's g(mu), defined on (lower, upper); its root is searched to `tolerance`.
  LinkFunction(const UserFunction& function, double lower, double upper, double tolerance);
  LinkFunction(LinkFunction&&) noexcept;
  LinkFunction& operator=(LinkFunction&&) noexcept;
  ~LinkFunction();

  LinkCode code() const { return code_; }

  /// mu from eta (`get_mue`).
  LinkValue mean(double eta) const;

  /// g'(mu) (`glm_lfd`).
  LinkValue derivative(double mu) const;

  /// g(mu), for the built-in links; not ok where it is not defined.
  LinkValue predictor(double mu) const;

 private:
  class User;

  LinkValue rtbis(double eta) const;

  LinkCode code_;
  std::unique_ptr<User> user_;
};

}  // namespace zub
