#pragma once

// What steers a minimisation, and how it can end.

namespace zub {

/// The algorithms, numbered as in mina=.
enum class Minimiser {
  direct_search = 1,
  simplex = 2,
  conjugate_gradients = 3,
  bfgs = 4,
  newton = 5,            ///< steepest descent where the Hessian is not positive definite
  newton_curvature = 6,  ///< follows the direction of most negative curvature there
  quadratic_model = 7,
  tensor_model = 8,
};

/// Whether it is one of the two forms of the method of Chow, Eskow and Schnabel.
constexpr bool is_ces(Minimiser algorithm) {
  return algorithm == Minimiser::quadratic_model || algorithm == Minimiser::tensor_model;
}

constexpr bool needs_values_only(Minimiser algorithm) {
  return algorithm == Minimiser::direct_search || algorithm == Minimiser::simplex;
}

constexpr bool is_newton(Minimiser algorithm) {
  return algorithm == Minimiser::newton || algorithm == Minimiser::newton_curvature;
}

/// The convergence criteria. Users choose among the first three, for the Newton algorithms.
enum class ConvergenceCriterion {
  gradient_norm = 1,
  function_change = 2,
  parameter_change = 3,
  simplex_variance = 4,
  step_length = 5,
  scaled_gradient_or_step = 6,
};

/// How much of a function is computed at a point, numbered as in dopt=. Each level includes those before.
enum class EvaluationLevel { value = 0, gradient = 1, hessian = 2 };

struct MinimiserSettings {
  Minimiser MINA = Minimiser::newton;                                ///< the algorithm
  ConvergenceCriterion Crite = ConvergenceCriterion::gradient_norm;  ///< what counts as convergence
  bool CritFlg = false;                                              ///< the user chose `Crite`
  EvaluationLevel TSDERIV = EvaluationLevel::hessian;  ///< what the CES methods ask the function for

  int MxIter = 20;     ///< most iterations
  int MxIt1 = 50;      ///< most trial steps of a line search of conjugate gradients and BFGS
  int CCheck = 5;      ///< simplex steps between two convergence checks
  bool STFlg = false;  ///< the Newton step-size search computes values only

  double TOLG = 1e-6;   ///< tolerance for the norm of the gradient
  double TOLF = 1e-12;  ///< for the change of the function value
  double TOLP = 1e-4;   ///< for the relative change of the parameters
  double TOLV = 1e-10;  ///< for the variance of the simplex values
  double TOLS = 1e-4;   ///< for the step length of the direct search
  double TOLSG = 1e-5;  ///< for the scaled gradient
  double TOLSP = 1e-8;  ///< for the scaled change of the parameters

  double SMin = 1e-10;   ///< smallest step size of a step-size search
  double AMue = 0.2;     ///< the share of the predicted decrease that the Armijo condition demands
  double SRed = 0.5;     ///< factor by which the direct search shortens its steps
  double SLen = 1;       ///< first step length of the direct search, and size of the first simplex
  double PMNDIGIT = 15;  ///< reliable digits of the function, for finite differences
};

/// So many pattern moves of the direct search at one step length mean that the function falls without end.
constexpr int most_pattern_moves = 100'000;

/// How a minimisation, or the estimation around it, ended.
enum class Convergence {
  reached = 0,
  no_improvement = 1,
  iteration_limit = 2,
  endless_fall =
      3,  ///< direct search: the function kept falling over its cap of pattern moves at one step length
  not_positive_definite = -1,  ///< the matrix to be inverted for the covariances
  step_search_failed = -2,
  no_eigenvalues = -3,
  no_descent = -4,
  step_search_limit = -5,
};

/// Whether the final point deserves standard errors and further results, converged or not.
constexpr bool is_usable(Convergence outcome) { return static_cast<int>(outcome) >= 0; }

}  // namespace zub
