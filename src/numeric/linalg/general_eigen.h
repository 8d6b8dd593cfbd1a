#pragma once

// Three methods for all eigenvalues and eigenvectors of a real square matrix, each in O(n^3) operations.

#include "base/matrix.h"
#include "numeric/linalg/eigensystem.h"

namespace zub {

/// How a method ended. Messages show the numbers.
enum class EigenCode {
  solved = 0,
  incomplete = 1,   ///< some value or vector was not found
  stalled = -2,     ///< `eigen2` can make no more progress
  pass_limit = -3,  ///< `eigen2` needs more passes
};

struct EigenResult {
  Eigensystem system;
  EigenCode code = EigenCode::solved;
  int passes = 0;  ///< of `eigen2`: the pass that found the matrix converged
};

/// Balancing, the QR algorithm and back substitution in the real Schur form (Wilkinson and Reinsch, 1971).
EigenResult eigen(Matrix a);

/// Scaling, the QR algorithm for the values, and inverse iteration for each vector (Grad and Brebner, 1968).
EigenResult eigen1(Matrix a);

/// The norm-reducing Jacobi method of Eberlein and Boothroyd (1968), in at most `maxit` passes. Its
/// tolerances are absolute.
EigenResult eigen2(Matrix a, int maxit);

}  // namespace zub
