/*
 * Sums the log likelihood of the continuous-time models unit by unit. The sample supplies the
 * units, the rate function chosen for the model adds their contributions to a UnitSums, and the
 * total is read after the pass has ended.
 */
#include "events/rate/parametric/continuous_time.h"

namespace zub::events {
namespace {

std::unique_ptr<RateFunction> function_of(const RateSetup& setup) {
  switch (setup.model.time) {
    case TimeDependence::periods: return period_function(setup.model);
    case TimeDependence::polynomial: return polynomial_function(setup.model);
    default: return law_function(setup);
  }
}

}  // namespace

ContinuousTimeLikelihood::ContinuousTimeLikelihood(const RateSetup& setup)
    : RateLikelihood(setup), sample_(setup), function_(function_of(setup)) {}

Status ContinuousTimeLikelihood::add_terms(std::span<const double> TPar, ModelSums& sums) {
  UnitSums units(sums, sample_.x());
  for_each_unit(TPar, [&](const SamplePiece& piece, const Unit& unit) {
    const double weight = RateSample::weight(piece);
    units.begin_unit(weight);
    // A unit of weight 0 is still opened and closed, but its rate is not computed.
    if (weight != 0) function_->add_unit(unit, units);
    if (sums.report_unit) sample_.restore_episode_variables(piece);
    units.end_unit(piece.current_case);
  });
  units.end_pass();
  sums.FTmp = units.value();
  // Overflow is not reported here, since evaluate inspects the sums afterwards.
  return Status::ok;
}

}  // namespace zub::events
