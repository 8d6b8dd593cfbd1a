#pragma once

// The two distribution functions of the logit and probit models, with what their likelihoods need.

#include <cmath>
#include <numbers>

#include "numeric/distributions.h"

namespace zub::models {

enum class Link { logistic, normal };

/// F(z) and the derivatives f = F' and f' = F'' at one point.
struct LinkValues {
  double F = 0;
  double f = 0;
  double df = 0;
};

/// The density of the standard normal distribution, vanishing far out without ado.
inline double normal_density(double z) { return std::exp(-0.5 * z * z) / std::sqrt(2 * std::numbers::pi); }

/// F(z), from the tail that keeps its digits.
inline double distribution(Link link, double z) {
  if (link == Link::normal) return cdnf1(z);
  return z >= 0 ? 1 / (1 + std::exp(-z)) : std::exp(z) / (1 + std::exp(z));
}

inline LinkValues link_values(Link link, double z) {
  const double F = distribution(link, z);
  if (link == Link::normal) {
    const double f = normal_density(z);
    return {F, f, -z * f};
  }
  const double f = F * distribution(link, -z);
  return {F, f, f * (1 - 2 * F)};
}

}  // namespace zub::models
