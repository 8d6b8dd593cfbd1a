/*
 * Protects the search from points where the sums overflow. The concrete model fills them through
 * add_terms, and the best finite value so far then decides between failure and a clamped value.
 */
#include "events/rate/likelihood.h"

#include <algorithm>
#include <cmath>

#include "numeric/linalg/vectors.h"
#include "numeric/problem_counters.h"

namespace zub::events {
namespace {

// Not a number compares false, so it counts as out of range just as an infinity does.
bool in_range(double sum) { return std::abs(sum) < OFMax; }

bool all_in_range(const Array<double>& sums) { return std::all_of(sums.begin(), sums.end(), in_range); }

}  // namespace

Status RateLikelihood::evaluate(std::span<const double> TPar, ModelSums& sums) {
  if (failed(add_terms(TPar, sums))) return Status::failed;
  // The first point counts as best whatever its value. Later, with a best of -120, a finite -110
  // with an overflowing Hessian fails, while an infinite value is only clamped.
  const bool is_best = !best_value_ || (in_range(sums.FTmp) && sums.FTmp >= *best_value_);
  if (in_range(sums.FTmp) && all_in_range(sums.Grad) && all_in_range(sums.hessian.Diag) &&
      all_in_range(sums.hessian.Hess)) {
    if (is_best) best_value_ = sums.FTmp;
    return Status::ok;
  }
  if (is_best) {
    count_problem(NumProblem::likelihood_clamped);
    return Status::failed;
  }
  sums.FTmp = OFMin;  // which the engine counts as a clamp
  for (Array<double>* derivatives : {&sums.Grad, &sums.hessian.Diag, &sums.hessian.Hess})
    dclear(*derivatives);
  return Status::ok;
}

void RateLikelihood::write_protocol_title(Writer& protocol) const {
  protocol.print("Transition rate model: %d\n\n", static_cast<int>(setup_.model.RMTyp));
}

}  // namespace zub::events
