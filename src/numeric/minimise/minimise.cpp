/*
 * Picks one algorithm by `MINA`, moves the start point into it and passes its answer back
 * unchanged.
 */
#include "numeric/minimise/minimise.h"

namespace zub {

std::optional<Minimum> minimise(const MinimisationProblem& problem, Array<double> start) {
  switch (problem.settings.MINA) {
    case Minimiser::direct_search: return ffmin1(problem, std::move(start));
    case Minimiser::simplex: return ffmin2(problem, std::move(start));
    case Minimiser::conjugate_gradients:
    case Minimiser::bfgs: return ffmin3(problem, std::move(start));
    case Minimiser::quadratic_model:
    case Minimiser::tensor_model: return ffmin7(problem, std::move(start));
    case Minimiser::newton:
    case Minimiser::newton_curvature: break;
  }
  // Reached by the two Newton settings through `break`, and by a value that matches no case.
  return ffmin5(problem, std::move(start));
}

}  // namespace zub
