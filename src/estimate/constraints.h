#pragma once

#include <optional>
#include <span>
#include <string>

#include "command/protocol.h"
#include "numeric/minimise/split_packed_symmetric.h"

namespace zub {

/// Linear equality constraints, as the map b = ParS + Q x from the free coordinates x, on which the
/// algorithms work, to all parameters b. Without constraints it is the identity.
class ParameterConstraints {
 public:
  /// No constraints.
  explicit ParameterConstraints(Array<double> start) : ParS(std::move(start)) {}
  ParameterConstraints(Array<double> solution, Matrix null_space)
      : ParS(std::move(solution)), ConQ(std::move(null_space)) {}

  /// The number of free coordinates.
  Index NParm1() const { return ConQ.empty() ? std::ssize(ParS) : ConQ.cols(); }

  /// The free coordinates of the start values.
  Array<double> start() const { return ConQ.empty() ? ParS : Array<double>(NParm1()); }

  /// All parameters.
  Array<double> ParC(std::span<const double> x) const;

  /// Q'g, the gradient in the free coordinates.
  Array<double> prjvec(const Array<double>& gradient) const;

  /// Q'HQ, the second derivatives in the free coordinates.
  SplitPackedSymmetric prjhess(const SplitPackedSymmetric& hessian) const;

  /// QVQ', the covariances of all parameters.
  SplitPackedSymmetric exphess(const Matrix& covariance) const;

 private:
  Array<double> ParS;  ///< start values that meet the constraints
  Matrix ConQ;         ///< Q, with a row for each parameter; empty without constraints
};

/// Reads the con= items, and builds the map. Start values that violate the constraints are replaced by the
/// shortest vector that meets them.
std::optional<ParameterConstraints> con_proc(std::span<const std::string> items, Array<double> start,
                                             const Protocol& protocol);

}  // namespace zub
