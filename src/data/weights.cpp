/*
 * Turns the weight variable into the shared case_weights: set_cwt sums it over the current cases,
 * then scale_weights stores total and factor, or turn_weights_off resets both.
 */
#include "data/weights.h"

#include "base/constants.h"
#include "base/messages.h"
#include "store/data_access.h"

namespace zub {

Status set_cwt(WeightReport report) {
  if (!case_weights.WIVar) {
    turn_weights_off();
    return Status::ok;
  }
  const std::optional<double> sum = sum_of_weights(identity_order(data_matrix.NOC));
  // An empty sum, left by a negative weight, also compares as not greater and ends here; its error
  // is already reported.
  if (!(sum > EPSI)) {
    if (sum) printf1("New case weights. Sum of weights: %lg (weights will not be used).\n", *sum);
    turn_weights_off();
    return Status::failed;
  }
  scale_weights(*sum);
  if (report == WeightReport::sum) {
    printf1("New case weights. Sum of weights: %lg", *sum);
    if (case_weights.WSumS > 0) printf1(", adjusted to: %lg", case_weights.WSumS);
    newline();
  }
  return Status::ok;
}

std::optional<double> sum_of_weights(std::span<const int> cases) {
  double sum = 0;
  for (const int current_case : cases) {
    const double weight = get_data(*case_weights.WIVar, current_case);
    if (weight < 0) {
      return fail("Error: found negative weight in case %d (command ignored).\n", current_case + 1);
    }
    sum += weight;
  }
  return sum;
}

void scale_weights(double sum) {
  CaseWeights weights = case_weights;
  // With a sum of 50 and WSumS at 200, WSum becomes 200 and WNorm 4.
  weights.WSum = weights.WSumS > 0 ? weights.WSumS : sum;
  weights.WNorm = weights.WSumS > 0 ? weights.WSumS / sum : 1;
  set_case_weights(weights);
}

void turn_weights_off() { set_case_weights({.WSum = static_cast<double>(data_matrix.NOC)}); }

}  // namespace zub
