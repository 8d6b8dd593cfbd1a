/*
 * Keeps one running count for each kind of numerical trouble and prints a summary of those that
 * occurred. The counts live for the whole program, shared by all callers, and printing does not
 * reset them, so clear_npflg has to run before a computation that is to be reported by itself.
 */
#include "numeric/problem_counters.h"

#include <algorithm>
#include <array>

#include "base/output.h"

namespace zub {
namespace {

/// One counter for each number of `NumProblem`.
using NumProblemCounters = std::array<std::int64_t, static_cast<int>(NumProblem::integration_inaccurate) + 1>;

// Indexed directly by the enumerator's value, so entry 0 and the unused number 3 simply stay 0. An
// enumerator above the last one needs a larger array.
NumProblemCounters NPFlgs{};

struct ProblemText {
  NumProblem problem;
  const char* text;
};

// A kind without an entry here is counted but gets no line in the report.
constexpr ProblemText problem_texts[] = {
    {NumProblem::exp_or_log_clamped, "overflow/underflow in exp() or log()."},
    {NumProblem::likelihood_clamped, "overflow/underflow in log-likelihood."},
    {NumProblem::hessian_not_positive_definite, "Hessian not positive definite."},
    {NumProblem::episode_variable_failed, "error in evaluating type 4 variable."},
    {NumProblem::probability_out_of_range, "error in range of probabilities."},
    {NumProblem::incomplete_gamma_inaccurate, "inaccuracy in incomplete gamma integral."},
    {NumProblem::incomplete_beta_inaccurate, "inaccuracy in incomplete beta integral."},
    {NumProblem::bad_covariance_matrix, "error in covariance matrix."},
    {NumProblem::integration_inaccurate, "integration not always achieved required accuracy."},
};

}  // namespace

void count_problem(NumProblem problem, std::int64_t times) { NPFlgs[static_cast<int>(problem)] += times; }

std::int64_t problem_count(NumProblem problem) { return NPFlgs[static_cast<int>(problem)]; }

void clear_npflg() { NPFlgs.fill(0); }

void prn_npflg() {
  if (std::ranges::all_of(NPFlgs, [](std::int64_t count) { return count == 0; })) return;
  printf1("Numerical problems.\n");
  for (const auto& [problem, text] : problem_texts) {
    if (problem_count(problem) != 0) printf1("%3d : %s\n", static_cast<int>(problem), text);
  }
  newline();
}

}  // namespace zub
