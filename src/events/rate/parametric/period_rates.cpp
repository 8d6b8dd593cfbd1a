// The rates that are constant within each period of tp=. Term A begins with a constant for every period.

#include "events/episodes/periods.h"

#include "events/rate/parametric/rate_function.h"

namespace zub::events {
namespace {

/// The part of a unit that lies in one period.
struct Sojourn {
  Index period;
  double exposure;
  bool event;
};

/// Calls `visit` for each period that the unit touches. One that ends on a boundary touches the later period,
/// for no time.
template <class Visit>
void for_each_sojourn(std::span<const double> starts, const Unit& unit, Visit visit) {
  const Index last = period_of(starts, unit.tf);
  double from = unit.ts;
  for (Index period = period_of(starts, unit.ts); period < last; ++period) {
    visit(Sojourn{period, starts[period + 1] - from, false});
    from = starts[period + 1];
  }
  visit(Sojourn{last, unit.tf - from, unit.event});
}

/// The log likelihood of a sojourn, as a function of its log rate.
Expansion log_likelihood(const Sojourn& sojourn, double log_rate) {
  const double cumulated = sojourn.exposure * rexp(log_rate);
  return {(sojourn.event ? log_rate : 0) - cumulated, sojourn.event - cumulated, -cumulated};
}

template <class LogRate>
Stretch cumulate(std::span<const double> starts, const Unit& unit, LogRate log_rate) {
  Stretch stretch{unit.ts, unit.tf};
  for_each_sojourn(starts, unit, [&](const Sojourn& sojourn) {
    stretch.rate = rexp(log_rate(sojourn.period));
    stretch.cumulated += sojourn.exposure * stretch.rate;
  });
  return stretch;
}

/// Model 3: the covariates have the same effects in all periods.
class PiecewiseConstant final : public RateFunction {
 public:
  explicit PiecewiseConstant(std::span<const double> starts) : starts_(starts) {}

  void add_unit(const Unit& unit, UnitSums& sums) override {
    const ParameterRange covariates = unit.layout.all.from(std::ssize(starts_));
    const double effect = unit.predictor(covariates);
    double slope = 0;
    double curvature = 0;
    for_each_sojourn(starts_, unit, [&](const Sojourn& sojourn) {
      const ParameterRange constant = unit.layout.all.single(sojourn.period);
      const Expansion term = log_likelihood(sojourn, unit.predictor(constant) + effect);
      slope += term.slope;
      curvature += term.curvature;
      sums.add_value(term.value);
      if (sums.wants_slopes()) sums.add_slope(constant, term.slope);
      if (sums.wants_curvatures()) {
        sums.add_curvature(constant, term.curvature);
        sums.add_curvature(covariates, constant, term.curvature);
      }
    });
    if (sums.wants_slopes()) sums.add_slope(covariates, slope);
    if (sums.wants_curvatures()) sums.add_curvature(covariates, curvature);
  }

  std::optional<Stretch> over_piece(const Unit& unit) override {
    const double effect = unit.predictor(unit.layout.all.from(std::ssize(starts_)));
    return cumulate(starts_, unit,
                    [&](Index period) { return unit.predictor(unit.layout.all.single(period)) + effect; });
  }

 private:
  std::span<const double> starts_;
};

/// Model 16: each covariate has an effect for every period, so the parameters of one period lie as far apart
/// as there are periods.
class PeriodSpecific final : public RateFunction {
 public:
  explicit PeriodSpecific(std::span<const double> starts) : starts_(starts) {}

  void add_unit(const Unit& unit, UnitSums& sums) override {
    const ParameterRange all = unit.layout.all;
    for_each_sojourn(starts_, unit, [&](const Sojourn& sojourn) {
      const Expansion term = log_likelihood(sojourn, log_rate(unit, sojourn.period));
      sums.add_value(term.value);
      for (Index k = sojourn.period; k < all.count && sums.wants_slopes(); k += periods()) {
        sums.add_slope(all.single(k), term.slope);
        if (!sums.wants_curvatures()) continue;
        sums.add_curvature(all.single(k), term.curvature);
        for (Index l = sojourn.period; l < k; l += periods()) {
          sums.add_curvature(all.single(k), all.single(l), term.curvature);
        }
      }
    });
  }

  std::optional<Stretch> over_piece(const Unit& unit) override {
    return cumulate(starts_, unit, [&](Index period) { return log_rate(unit, period); });
  }

  std::optional<Stretch> get_rate(const Unit&) override { return std::nullopt; }

 private:
  Index periods() const { return std::ssize(starts_); }

  double log_rate(const Unit& unit, Index period) const {
    const ParameterRange all = unit.layout.all;
    double sum = 0;
    for (Index k = period; k < all.count; k += periods()) sum += unit.predictor(all.single(k));
    return sum;
  }

  std::span<const double> starts_;
};

}  // namespace

std::unique_ptr<RateFunction> period_function(const ModelChoice& model) {
  if (model.RMTyp == RateModel::period_specific) return std::make_unique<PeriodSpecific>(model.periods);
  return std::make_unique<PiecewiseConstant>(model.periods);
}

}  // namespace zub::events
