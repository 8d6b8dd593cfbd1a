#pragma once

// Numerical trouble that does not stop a computation is counted, and reported after an estimation.

#include <cstdint>

namespace zub {

/// The kinds of trouble, by the numbers that the report shows.
enum class NumProblem {
  exp_or_log_clamped = 1,
  likelihood_clamped = 2,
  hessian_not_positive_definite = 4,
  episode_variable_failed = 5,
  probability_out_of_range = 6,
  incomplete_gamma_inaccurate = 7,
  incomplete_beta_inaccurate = 8,
  bad_covariance_matrix = 9,
  integration_inaccurate = 10,
};

void count_problem(NumProblem problem, std::int64_t times = 1);

/// How often `problem` has occurred since the counters were cleared.
std::int64_t problem_count(NumProblem problem);

/// Sets all counters to 0.
void clear_npflg();

/// Prints one line for each kind of problem that has occurred; nothing when there was none.
void prn_npflg();

}  // namespace zub
