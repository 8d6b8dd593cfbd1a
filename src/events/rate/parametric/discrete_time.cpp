/*
 * Computes the log likelihood of the discrete-time models, one piece at a time. For each piece the
 * competing transitions are gathered in risks_, whose order also numbers the rows of slopes_ and
 * curvatures_. The periods without an event and the one with it add to the value at once, but
 * their derivatives are collected by powers of time in those matrices. They are passed on to the
 * parameters once per piece, which saves going through the covariates for every period.
 */
#include "events/rate/parametric/discrete_time.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "events/rate/parametric/time_polynomial.h"

namespace zub::events {
namespace {

/// The probability of a transition as a function of its predictor, and its complement.
struct Chance {
  Expansion probability;
  double complement;
};

/// With u = exp(predictor), the probability is u / (1 + u) in the logistic model and 1 - exp(-u) in the
/// other.
Chance link(RateModel model, double predictor) {
  const double u = rexp(predictor);
  if (model == RateModel::discrete_logistic) {
    // The complement is computed directly, since 1 - p would lose its digits when p is close to 1.
    // For u = 1 both are 0.5, the slope is 0.25 and the curvature 0.
    const double q = 1 / (1 + u);
    const double p = u * q;
    return {{p, p * q, p * q * (q - p)}, q};
  }
  const double q = std::exp(-u);
  // For a small u, expm1 keeps the digits that 1 - exp(-u) would cancel.
  return {{-std::expm1(-u), u * q, u * q * (1 - u)}, q};
}

/// The most transitions that compete with each other.
Index most_destinations(const TransitionTable& table) {
  int most = 0;
  for (const Origin& origin : table.origins) most = std::max(most, origin.destinations);
  return most;
}

}  // namespace

// The matrices are sized for the origin with the most destinations and reused for every piece.
// Powers run from 0 to the degree, and sums of two powers to twice that: degree 2 needs 3 and 5
// columns. curvatures_ reads slopes_.rows(), so it must stay declared after slopes_.
DiscreteTimeLikelihood::DiscreteTimeLikelihood(const RateSetup& setup)
    : RateLikelihood(setup),
      sample_(setup),
      degree_(setup.model.degree),
      slopes_(most_destinations(setup.data.table), degree_ + 1),
      curvatures_(packed_size(slopes_.rows()), 2 * degree_ + 1) {}

Status DiscreteTimeLikelihood::add_terms(std::span<const double> TPar, ModelSums& sums) {
  UnitSums units(sums, sample_.x());
  sample_.begin_pass();
  for (Index i = 0; i < sample_.size(); ++i) {
    const SamplePiece piece = sample_.piece(i);
    const Origin& origin = sample_.origin(piece);
    risks_.clear();
    for (int transition = origin.TranPtr; transition < origin.end(); ++transition) {
      const Unit unit = sample_.unit(i, piece, transition, TPar);
      risks_.push_back({unit, unit.predictor(power_range(unit, 0))});
    }
    const double weight = RateSample::weight(piece);
    units.begin_unit(weight);
    if (weight != 0) add_piece(piece, units);
    if (sums.report_unit) sample_.restore_episode_variables(piece);
    units.end_unit(piece.current_case);
  }
  units.end_pass();
  sums.FTmp = units.value();
  return Status::ok;
}

void DiscreteTimeLikelihood::add_piece(const SamplePiece& piece, UnitSums& sums) {
  const double before_first = std::trunc(piece.ts);
  const double last = std::trunc(piece.tf);
  if (last <= before_first) return;
  slopes_.fill(0);
  curvatures_.fill(0);

  const auto event =
      std::find_if(risks_.begin(), risks_.end(), [](const Risk& risk) { return risk.unit.event; });
  // The last period belongs to the event, if there is one. A piece from 2 to 5 that ends in an
  // event covers the periods 3, 4 and 5: it stays in 3 and 4, and the event falls in 5.
  const double stays = last - before_first - (event != risks_.end());
  if (degree_ == 0) {
    if (stays > 0) add_stay(last, stays, sums);  // all periods are alike
  } else {
    if (stays > INTMAX) return sums.reject();
    for (Index k = 1; k <= static_cast<Index>(stays); ++k)
      add_stay(before_first + static_cast<double>(k), 1, sums);
  }
  if (event != risks_.end()) add_event(event - risks_.begin(), last, sums);
  add_derivatives(sums);
}

/// Adds ln(1 - the sum of the probabilities), `repeats` times.
void DiscreteTimeLikelihood::add_stay(double period, double repeats, UnitSums& sums) {
  double rest = 1;
  for (Risk& risk : risks_) {
    const Chance chance =
        link(setup().model.RMTyp, risk.A + time_polynomial(coefficients(risk.unit), period));
    risk.probability = chance.probability;
    // The first risk supplies its complement instead of being subtracted from 1, so a single risk
    // suffers no cancellation.
    rest = &risk == &risks_.front() ? chance.complement : rest - chance.probability.value;
  }
  // Competing probabilities are not bound to sum to less than 1: two of 0.6 leave 0.4 - 0.6 =
  // -0.2, which has no logarithm.
  if (rest < rlog_limit) return sums.reject();
  sums.add_value(repeats * std::log(rest));

  for (Index j = 0; j < std::ssize(risks_) && sums.wants_slopes(); ++j) {
    const double slope = -risks_[j].probability.slope / rest;
    add_powers(slopes_.row(j), repeats * slope, period);
    for (Index i = 0; i <= j && sums.wants_curvatures(); ++i) {
      const double own = i == j ? risks_[j].probability.curvature : 0;
      // The quotient rule for -p'/rest; p'' enters only where both derivatives are by the same
      // risk. One logistic risk with u = 1 has p' = 0.25, p'' = 0 and rest = 0.5, hence slope -0.5
      // and curvature -0.25.
      const double curvature = (slope * risks_[i].probability.slope - own) / rest;
      add_powers(curvatures_.row(packed_index(j, i)), repeats * curvature, period);
    }
  }
}

/// Adds the logarithm of the probability of one risk.
void DiscreteTimeLikelihood::add_event(Index risk, double period, UnitSums& sums) {
  const double predictor = risks_[risk].A + time_polynomial(coefficients(risks_[risk].unit), period);
  // The event's probability depends on its own predictor alone, so one variable is enough and only
  // the diagonal pair of this risk changes.
  const Dual<1> term =
      rlog(chain(Dual<1>::variable<0>(predictor), link(setup().model.RMTyp, predictor).probability));
  sums.add_value(term.value);
  add_powers(slopes_.row(risk), term.slope[0], period);
  add_powers(curvatures_.row(packed_index(risk, risk)), term.curvature[0], period);
}

void DiscreteTimeLikelihood::add_derivatives(UnitSums& sums) const {
  for (Index j = 0; j < std::ssize(risks_) && sums.wants_slopes(); ++j) {
    const Unit& unit = risks_[j].unit;
    add_power_slopes(sums, unit, slopes_.row(j));
    if (!sums.wants_curvatures()) continue;

    add_power_curvatures(sums, unit, degree_,
                         [&](Index k, Index l) { return curvatures_(packed_index(j, j), k + l); });
    for (Index i = 0; i < j; ++i) {
      const std::span<const double> mixed = curvatures_.row(packed_index(j, i));
      // The two risks have separate parameters, so (k, l) and (l, k) are different elements and
      // both are visited, although they share the entry for k + l.
      for (Index k = 0; k <= degree_; ++k) {
        for (Index l = 0; l <= degree_; ++l) {
          sums.add_curvature(power_range(unit, k), power_range(risks_[i].unit, l), mixed[k + l]);
        }
      }
    }
  }
}

}  // namespace zub::events
