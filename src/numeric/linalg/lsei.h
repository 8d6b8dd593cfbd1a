#pragma once

#include "base/matrix.h"
#include "numeric/linalg/lsei_code.h"

namespace zub {

/// Minimise |A x - b| subject to E x = f and G x >= h.
struct LseiSystem {
  Matrix w;      ///< the rows [E f], then [A b], then [G h]
  Index me = 0;  ///< the number of equalities
  Index mg = 0;  ///< the number of inequalities
  /// The least-squares rows that stand for no observation, such as the zero rows of cases of weight 0:
  /// they take no degree of freedom from the residual variance.
  Index weightless = 0;

  /// The number of least-squares rows.
  Index ma() const { return w.rows() - me - mg; }

  /// The number of unknowns.
  Index n() const { return w.cols() - 1; }
};

enum class LseiCovariance { no, yes };

struct LseiSolution {
  LseiCode code = LseiCode::solved;
  Array<double> x;    ///< n values; valid for `solved` and `contradictory_equalities`
  double rnorme = 0;  ///< |E x - f|
  double rnorml = 0;  ///< |A x - b|
  Index kranke = 0;   ///< the rank of E
  Index kranka = 0;   ///< the pseudorank of A where E leaves x free: x is unique when kranke + kranka = n

  /// On request the covariance matrix of x, which takes no notice of inequalities. It includes the residual
  /// variance rnorml^2 / (ma - weightless - kranka) when that divisor is positive.
  Matrix covariance;
};

/// Least squares under linear constraints, by the method of Hanson and Haskell (1982). The columns are scaled
/// to unit length, and of several solutions the shortest in these units is returned. The rows are read twice
/// and never copied as a whole; the cost is 2 ma n^2 operations.
LseiSolution lsei(const LseiSystem& system, LseiCovariance covariance = LseiCovariance::no);

}  // namespace zub
