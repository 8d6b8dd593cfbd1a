/*
 * Derives the scale and the start of an estimation from the null rate of each transition, its
 * weighted events divided by its weighted duration. exp_null sums the log likelihoods of these
 * rates, scaling_factor turns such a sum into a factor, and ml_rstart spreads the rates over the
 * constants of the model.
 */
#include "events/rate/start_values.h"

#include <array>
#include <cmath>

namespace zub::events {
namespace {

/// The rate of a transition in the null model, and its logarithm; both 0 without events.
struct NullRate {
  double rate = 0;
  double log_rate = 0;
};

NullRate null_rate(const Transition& transition) {
  // The negated test also catches NaN. Otherwise, 20 events in a duration of 400 give the rate
  // 0.05 and the logarithm -2.996.
  if (!(transition.TWFreq > 0 && transition.TWDur > 0)) return {};
  const double rate = transition.TWFreq / transition.TWDur;
  return {rate, std::log(rate)};
}

/// The start values of the constants of the terms A to D.
std::array<double, std::size(all_terms)> start_constants(RateModel model, NullRate null) {
  // Terms that a list leaves out start at 0.
  const auto [r, c] = null;
  switch (model) {
    case RateModel::gompertz_makeham: return {c, c, -r};
    case RateModel::sickle: return {2 * c, -c};
    case RateModel::scaled_log_logistic: return {0, 0, c};
    case RateModel::log_normal:
    case RateModel::generalized_gamma: return {-c};
    case RateModel::inverse_gaussian: return {r, c / 2};
    default: return {c};
  }
}

}  // namespace

double exp_null(const TransitionTable& table) {
  double FMax0 = 0;
  for (const Transition& transition : table.transitions) {
    const NullRate null = null_rate(transition);
    // At its maximum the rate times the duration equals the events, hence the -1: 20 * (-2.996 -
    // 1) = -79.9.
    if (null.rate > 0) FMax0 += transition.TWFreq * (null.log_rate - 1);
  }
  return FMax0;
}

double scaling_factor(double FMax0) {
  double DScal = -1;
  // Zero would keep the first loop below running forever, and infinity the second. For -79.9 the
  // result is -0.01.
  if (!std::isnormal(FMax0)) return DScal;
  double magnitude = std::abs(FMax0);
  for (; magnitude < 0.5; magnitude *= 10) DScal *= 10;
  for (; magnitude > 5; magnitude /= 10) DScal /= 10;
  return DScal;
}

void ml_rstart(const RateSetup& setup, std::span<double> Par) {
  for (Index i = 0; i < setup.data.table.NTran1(); ++i) {
    const auto constants = start_constants(setup.model.RMTyp, null_rate(setup.data.table.transitions[i]));
    const ParameterRange range = setup.layout.transitions[i].all;
    for (Index k = range.first; k < range.end(); ++k) {
      const RateParameter& parameter = setup.layout.parameters[k];
      if (!parameter.covariate) Par[k] = constants[static_cast<int>(parameter.term)];
    }
  }
}

}  // namespace zub::events
