#pragma once

// Unconstrained minimisation of a function of several arguments. Every algorithm begins at `start` and
// answers nothing when the function could not be evaluated.

#include <optional>

#include "numeric/minimise/objective.h"

namespace zub {

/// The measures of convergence, as far as the algorithm computed them.
struct FinalMeasures {
  std::optional<double> CValG;   ///< norm of the gradient
  std::optional<double> CValF;   ///< relative change of the function value
  std::optional<double> CValP;   ///< relative change of the parameters
  std::optional<double> CValV;   ///< variance of the simplex values
  std::optional<double> TOLSGF;  ///< scaled gradient
  std::optional<double> TOLSPF;  ///< scaled change of the parameters
};

struct Minimum {
  Array<double> Par;  ///< the last point that was accepted
  double FMin = 0;    ///< the value there
  int Iter = 0;       ///< number of iterations
  Convergence LConv = Convergence::reached;
  FinalMeasures measures;

  /// The derivatives at `Par`, from an algorithm that found them by finite differences alone.
  std::optional<Evaluation> numerical_derivatives;
};

/// The surroundings of one minimisation.
struct MinimisationProblem {
  Objective& objective;
  const MinimiserSettings& settings;
  MinimiserObserver& observer;
};

/// Runs the algorithm that the settings name.
std::optional<Minimum> minimise(const MinimisationProblem& problem, Array<double> start);

/// The pattern search of Hooke and Jeeves (1961), with steps relative to the start values. Needs values only.
std::optional<Minimum> ffmin1(const MinimisationProblem& problem, Array<double> start);

/// The simplex method of Nelder and Mead, with the restarts of O'Neill (1971). Needs values only.
std::optional<Minimum> ffmin2(const MinimisationProblem& problem, Array<double> start);

/// Conjugate gradients with Beale restarts, and BFGS, after Shanno and Phua (1980). Need gradients.
std::optional<Minimum> ffmin3(const MinimisationProblem& problem, Array<double> start);

/// Newton's method with an Armijo search for the step size. Needs second derivatives.
std::optional<Minimum> ffmin5(const MinimisationProblem& problem, Array<double> start);

/// The quadratic and tensor methods of Chow, Eskow and Schnabel (1994). Derivatives above `TSDERIV` come from
/// finite differences.
std::optional<Minimum> ffmin7(const MinimisationProblem& problem, Array<double> start);

}  // namespace zub
