// The frame that turns any law of laws.h into a likelihood with exact derivatives, with or without a gamma
// mixture, and into the numbers of residuals and rate tables.

#include <array>
#include <tuple>
#include <utility>

#include "base/constants.h"
#include "events/rate/parametric/laws.h"
#include "events/rate/parametric/rate_function.h"
#include "numeric/special_functions.h"

namespace zub::events {
namespace {

/// Whether a law states its rate over any stretch of time, and not just from 0 on.
template <class Law>
constexpr bool states_stretches = []<int... i>(std::integer_sequence<int, i...>) {
  return requires(const Law& law) { law.template over<double>(0.0, 0.0, (static_cast<void>(i), 0.0)...); };
}
(std::make_integer_sequence<int, Law::terms>());

/// The log rate at time t and the rate cumulated from s to t, given the values of the law's terms.
template <class Law, class Real, class Terms>
RateAt<Real> over(const Law& law, const Moment& s, const Moment& t, const Terms& terms) {
  const auto evaluate = [&](const auto&... term) {
    if constexpr (states_stretches<Law>) {
      return law.template over<Real>(s, t, term...);
    } else {
      RateAt<Real> rate = law.template at<Real>(t, term...);
      if (s > 0) rate.cumulated = rate.cumulated - law.template at<Real>(s, term...).cumulated;
      return rate;
    }
  };
  return std::apply(evaluate, terms);
}

/// The powers of a law's terms, one for each.
template <std::size_t Count>
using RememberedPowers = std::array<RememberedPower, Count>;

/// A term of a law as a dual number, which takes its power from those remembered.
template <class Variable>
struct RememberingTerm : Variable {
  RememberedPower* power;
};

using events::strict_exp;

template <class Variable>
auto strict_exp(const RememberingTerm<Variable>& x) {
  const double power = x.power->of(x.value);
  return chain(static_cast<const Variable&>(x), {power, power, power});
}

/// The predictor of the unit's term number `I`; as a dual number, it is variable number `I`.
template <class Real, int I, std::size_t Count>
auto term_value(const Unit& unit, RememberedPowers<Count>& powers) {
  const double predictor = unit.predictor(unit.layout.terms[I]);
  if constexpr (std::is_same_v<Real, double>) {
    return predictor;
  } else {
    using Variable = decltype(Real::template variable<I>(predictor));
    return RememberingTerm<Variable>{Real::template variable<I>(predictor), &powers[I]};
  }
}

/// The values of the law's terms, each of its own type.
template <class Law, class Real, std::size_t Count>
auto term_values(const Unit& unit, RememberedPowers<Count>& powers) {
  // Made in place: a tuple that is filled afterwards would be cleared first, and its dual numbers would
  // take a detour through memory.
  return [&]<int... i>(std::integer_sequence<int, i...>) {
    return std::tuple{term_value<Real, i>(unit, powers)...};
  }
  (std::make_integer_sequence<int, Law::terms>());
}

/// The rate is that of the law.
struct Unmixed {
  static constexpr int terms = 0;

  template <class Real, class Law, std::size_t Count>
  static Real log_likelihood(const Law& law, const Unit& unit, RememberedPowers<Count>& powers) {
    const RateAt<Real> rate =
        over<Law, Real>(law, unit.start(), unit.end(), term_values<Law, Real>(unit, powers));
    return unit.event ? rate.log_rate - rate.cumulated : -rate.cumulated;
  }
};

/// The rate of each episode is that of the law times an unobserved gamma variable with mean 1 and variance
/// v = exp(D). With G the rate cumulated since the episode began, the share (1 + v G)^(-1/v) survives, and
/// the mean factor of the survivors is 1 / (1 + v G). All pieces of an episode share the factor.
struct GammaMixture {
  static constexpr int terms = 1;

  template <class Real, class Law, std::size_t Count>
  static Real log_likelihood(const Law& law, const Unit& unit, RememberedPowers<Count>& powers) {
    const auto law_terms = term_values<Law, Real>(unit, powers);
    const auto D = term_value<Real, Law::terms>(unit, powers);
    const auto variance = strict_exp(D);
    const Moment entry{unit.entry};
    const RateAt<Real> rate = over<Law, Real>(law, entry, unit.end(), law_terms);
    const Real selection = log_one_plus(variance * rate.cumulated);
    Real depletion = selection;
    if (unit.ts > unit.entry) {
      depletion =
          depletion - log_one_plus(variance * over<Law, Real>(law, entry, unit.start(), law_terms).cumulated);
    }
    const Real log_survivor = -depletion * strict_exp(-D);
    return unit.event ? rate.log_rate - selection + log_survivor : log_survivor;
  }
};

template <class Law, class Mixture = Unmixed>
class LawFunction : public RateFunction {
 public:
  explicit LawFunction(const Law& law = {}) : law_(law) {}

  // With everything inlined, the dual numbers stay in registers.
  [[gnu::flatten]] void add_unit(const Unit& unit, UnitSums& sums) override {
    using Differentiable = Dual<Law::terms + Mixture::terms>;
    if (sums.wants_slopes()) {
      sums.add(Mixture::template log_likelihood<Differentiable>(law_, unit, powers_), unit.layout.terms);
    } else {
      sums.add_value(Mixture::template log_likelihood<double>(law_, unit, powers_));
    }
  }

  std::optional<Stretch> over_piece(const Unit& unit) override {
    const RateAt<double> rate =
        over<Law, double>(law_, unit.start(), unit.end(), term_values<Law, double>(unit, powers_));
    if (std::isnan(rate.cumulated)) return std::nullopt;
    return Stretch{unit.ts, unit.tf, std::exp(rate.log_rate), rate.cumulated};
  }

  /// A law that takes the logarithm of time shows the rate 0 at time 0.
  std::optional<Stretch> get_rate(const Unit& unit) override {
    return !states_stretches<Law> && unit.tf < EPSI1 ? Stretch{} : over_piece(unit);
  }

 private:
  Law law_;
  RememberedPowers<Law::terms + Mixture::terms> powers_;
};

/// Residuals show the times of the shifted clock, and in tables nothing happens before it starts.
class ShiftedLogNormalFunction final : public LawFunction<ShiftedLogNormal> {
 public:
  std::optional<Stretch> over_piece(const Unit& unit) override {
    std::optional<Stretch> stretch = LawFunction::over_piece(unit);
    if (stretch) {
      stretch->ts = std::max(unit.ts - shift(unit), 0.0);
      stretch->tf = unit.tf > shift(unit) ? unit.tf - shift(unit) : ShiftedLogNormal::earliest_end;
    }
    return stretch;
  }

  std::optional<Stretch> get_rate(const Unit& unit) override {
    return unit.tf <= shift(unit) ? Stretch{} : over_piece(unit);
  }

 private:
  static double shift(const Unit& unit) { return strict_exp(unit.predictor(unit.layout.terms.back())); }
};

template <class Law>
std::unique_ptr<RateFunction> unmixed(const Law& law = {}) {
  return std::make_unique<LawFunction<Law>>(law);
}

template <class Law>
std::unique_ptr<RateFunction> mixed_if(bool mixture) {
  if (mixture) return std::make_unique<LawFunction<Law, GammaMixture>>();
  return unmixed<Law>();
}

}  // namespace

std::unique_ptr<RateFunction> law_function(const RateSetup& setup) {
  const ModelChoice& model = setup.model;
  switch (model.RMTyp) {
    case RateModel::gompertz_makeham:
      if (!setup.XMFlg.has(Term::B)) return unmixed<Exponential>();
      return setup.XMFlg.has(Term::A) ? unmixed<GompertzMakeham>() : unmixed<Gompertz>();
    case RateModel::weibull: return mixed_if<Weibull>(model.MixTyp);
    case RateModel::sickle: return mixed_if<Sickle>(model.MixTyp);
    case RateModel::log_logistic: return mixed_if<LogLogistic>(model.MixTyp);
    case RateModel::scaled_log_logistic: return unmixed<ScaledLogLogistic>();
    case RateModel::log_normal:
      if (setup.XMFlg.has(Term::C)) return std::make_unique<ShiftedLogNormalFunction>();
      return mixed_if<LogNormal>(model.MixTyp);
    case RateModel::generalized_gamma:
      return unmixed(GeneralizedGamma{model.kgam, loggam(model.kgam).value()});
    case RateModel::inverse_gaussian: return unmixed<InverseGaussian>();
    default: return mixed_if<Exponential>(model.MixTyp);
  }
}

}  // namespace zub::events
