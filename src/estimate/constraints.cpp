/*
 * Builds and applies the linear map between the free coordinates and all parameters. con_proc
 * reads the equations, finds a point that meets them and has con_build derive a basis Q of the
 * directions that leave them met. ParC then moves from that point along Q, so every x gives
 * parameters that meet the constraints up to rounding and tolerance. Gradients and Hessians go the
 * opposite way, from all parameters to the free coordinates, and covariances come back. An empty Q
 * means no constraints, and each method then passes its argument through.
 */
#include "estimate/constraints.h"

#include <cmath>
#include <numeric>

#include "base/constants.h"
#include "base/messages.h"
#include "estimate/constraint_syntax.h"
#include "numeric/linalg/least_squares.h"
#include "numeric/linalg/products.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

Matrix columns_of(const Matrix& matrix, std::span<const Index> chosen) {
  Matrix columns(matrix.rows(), std::ssize(chosen));
  for (Index j = 0; j < columns.cols(); ++j) columns.set_column(j, matrix.column(chosen[j]));
  return columns;
}

void write_equations(const Protocol& protocol, const ParameterEquations& equations) {
  if (!protocol) return;
  protocol.print("Constraints (R,D).\n");
  for (Index i = 0; i < equations.NCon(); ++i) {
    protocol.file()->numbers(protocol.format(), equations.ConR.row(i));
    protocol.line({&equations.ConD[i], 1});
  }
  protocol.print("\n");
}

void write_positions(const Protocol& protocol, std::string_view title, std::span<const Index> positions) {
  protocol.print("%s\n ", title);
  for (const Index position : positions) protocol.print("%2d ", position + 1);
  protocol.print("\n\n");
}

/// Writes the rows of Q in the `order` of the parameters, and where each parameter's row is found.
void write_projection(const Protocol& protocol, const Matrix& Q, std::span<const Index> order) {
  // CIP is the inverse of order, both counted from 0: the order 2, 0, 1 gives CIP 1, 2, 0, which
  // is printed as 2 3 1.
  Array<Index> CIP(order.size());
  for (Index row = 0; row < std::ssize(order); ++row) CIP[order[row]] = row;
  write_positions(protocol, "Parameter interchange for projection.", CIP);
  protocol.print("Projection matrix.");
  for (const Index parameter : order) {
    protocol.print("\n ");
    for (const double element : Q.row(parameter)) protocol.print(" %lg", element);
  }
  protocol.print("\n");
}

bool are_met(const ParameterEquations& equations, std::span<const double> parameters) {
  for (Index i = 0; i < equations.NCon(); ++i) {
    // Written as a negated comparison so that a NaN counts as a violation.
    if (!(std::abs(ddot(equations.ConR.row(i), parameters) - equations.ConD[i]) <= EPSI1)) return false;
  }
  return true;
}

std::optional<Array<double>> shortest_solution(const ParameterEquations& equations,
                                               const Protocol& protocol) {
  printf1("Try to find consistent starting values.\n");
  const auto factors = lhhfti(equations.ConR, EPSI1);
  printf1("Rank of constraints: %d\n", factors.rank());
  // A repeated or otherwise dependent constraint lowers the rank and is refused here, even if it
  // agrees with the others.
  if (factors.rank() != equations.NCon()) return fail("Error: should be equal to number of constraints.\n");
  const LeastSquaresFit fit = factors.solve(equations.ConD);
  if (!(fit.rnorm <= EPSI1) || !all_finite(fit.x)) return fail("Can't find a solution of constraints.\n");
  protocol.prvec("Solution of constraints (new starting values).", fit.x);
  protocol.print("\n");
  return fit.x;
}

/// The parameters, with the dependent ones first: the earliest whose columns of R are linearly independent.
Array<Index> dependent_first(const Matrix& R) {
  Array<Index> order(R.cols());
  std::iota(order.begin(), order.end(), 0);
  Index chosen = 0;
  for (Index k = 0; k < R.cols() && chosen < R.rows(); ++k) {
    std::swap(order[chosen], order[k]);
    // Parameter k is tried behind the columns chosen so far and stays only if it raises the rank;
    // otherwise the swap is undone. For the single row 0 1 -2, the first column has rank 0 and is
    // put back, the second is taken, and the order becomes 1, 0, 2, counted from 0.
    if (lhhfti(columns_of(R, std::span(order).first(chosen + 1)), EPSI1).rank() > chosen) {
      ++chosen;
    } else {
      std::swap(order[chosen], order[k]);
    }
  }
  return order;
}

/// A basis Q of the null space of R, with unit rows for the free parameters.
std::optional<Matrix> con_build(const Matrix& R, const Protocol& protocol) {
  const Array<Index> order = dependent_first(R);
  const auto dependent = std::span(order).first(R.rows());
  const auto free = std::span(order).subspan(R.rows());
  write_positions(protocol, "Selected columns for projection matrix.", dependent);

  const auto factors = lhhfti(columns_of(R, dependent), EPSI1);
  // Dependent constraints get as far as this when the start values already met them, because
  // shortest_solution and its rank check were then skipped.
  if (factors.rank() < R.rows()) {
    return fail("Error: only %d linear independent constraint(s).\n", factors.rank());
  }
  // Solves for the dependent parameters in terms of the free ones. For the row 0 1 -2, the second
  // parameter is dependent and the solution is 0 -2; with the sign turned, its row of Q is 0 2, so
  // it moves by twice the change of the third.
  const Matrix solution = factors.solve(columns_of(R, free));
  Matrix Q(R.cols(), std::ssize(free));
  for (Index j = 0; j < Q.cols(); ++j) {
    Q(free[j], j) = 1;
    for (Index i = 0; i < R.rows(); ++i) {
      // Elements within the tolerance stay 0, so that rounding errors do not tie a parameter to a
      // free one on which it does not depend.
      if (std::abs(solution(i, j)) > EPSI1) Q(dependent[i], j) = -solution(i, j);
    }
  }
  if (protocol) write_projection(protocol, Q, order);
  return Q;
}

/// A'MA.
SplitPackedSymmetric congruent(const Matrix& M, const Matrix& A) {
  return SplitPackedSymmetric::from_lower_triangle(transposed_product(A, matrix_product(M, A)));
}

}  // namespace

Array<double> ParameterConstraints::ParC(std::span<const double> x) const {
  if (ConQ.empty()) return {x.begin(), x.end()};
  Array<double> parameters = matrix_product(ConQ, x);
  daxpy(1, ParS, parameters);
  return parameters;
}

Array<double> ParameterConstraints::prjvec(const Array<double>& gradient) const {
  // This is the chain rule for b = ParS + Q x; ParS is constant and drops out.
  return ConQ.empty() ? gradient : transposed_product(ConQ, gradient);
}

SplitPackedSymmetric ParameterConstraints::prjhess(const SplitPackedSymmetric& hessian) const {
  // The map is linear, so the second derivatives have no term from the gradient.
  return ConQ.empty() ? hessian : congruent(hessian.full(), ConQ);
}

SplitPackedSymmetric ParameterConstraints::exphess(const Matrix& covariance) const {
  if (ConQ.empty()) return SplitPackedSymmetric::from_lower_triangle(covariance);
  return congruent(covariance, ConQ.transposed());
}

std::optional<ParameterConstraints> con_proc(std::span<const std::string> items, Array<double> start,
                                             const Protocol& protocol) {
  printf1("Checking constraints.\n");
  // Leaves at least one free coordinate. Q then has a column, and cannot be mistaken for the empty
  // matrix that stands for no constraints.
  if (items.size() >= start.size()) {
    return fail("Error: number of constraints should be less than number of parameters.\n");
  }
  const auto equations = get_con(items, std::ssize(start));
  if (!equations) return std::nullopt;
  printf1("\nNumber of constraints: %d\n", equations->NCon());
  write_equations(protocol, *equations);

  // Start values that meet the constraints are kept as they are. Either way the result becomes
  // ParS, and the search begins at x = 0, which maps to exactly this point.
  auto solution = are_met(*equations, start) ? std::move(start) : shortest_solution(*equations, protocol);
  if (!solution) return std::nullopt;
  auto Q = con_build(equations->ConR, protocol);
  if (!Q) return std::nullopt;
  return ParameterConstraints(std::move(*solution), std::move(*Q));
}

}  // namespace zub
