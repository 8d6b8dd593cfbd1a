#include "graph/embedding/eigenvectors.h"

#include <cmath>

#include "base/constants.h"
#include "base/sorting.h"
#include "numeric/linalg/symmetric_eigen.h"
#include "numeric/linalg/vectors.h"

namespace zub::graphs {
namespace {

using Vector = Array<double>;
using Vectors = Array<Vector>;

constexpr Index guard_vectors = 7;    ///< beyond those wanted; they widen the gap that convergence depends on
constexpr int first_degree = 4;       ///< of the Chebyshev polynomials, which doubles from step to step
constexpr int highest_degree = 1024;  ///< and no further
constexpr double max_log_growth = 20;  ///< of the first vector against the last, which it must not drown
constexpr double smallest_gap = 0.01;  ///< relative; closer values count as this far apart

/// A uniform number for the start vectors, from a 16-bit generator that runs on from command to command.
double g_ranf() {
  static int state = 3275;
  state = 3125 * state % 65536;
  return std::abs(state - 32768) / 32768.0;
}

/// Adds to an orthonormal basis what `x` has beyond it, if anything. Modified Gram-Schmidt, repeated while
/// much cancels.
void extend(Vectors& basis, Vector x) {
  const double original = twonrm(x);
  double length = original;
  for (double before = DBLMAX; length <= before / 2 && length > EPSI * original;) {
    for (const Vector& direction : basis) daxpy(-ddot(direction, x), direction, x);
    before = std::exchange(length, twonrm(x));
  }
  if (!(length > EPSI * original) || basis.size() == x.size()) return;
  dscal(1 / length, x);
  basis.push_back(std::move(x));
}

/// The combination of `vectors` with the weights in one column of `weights`.
Vector combination(const Vectors& vectors, const Matrix& weights, Index column) {
  Vector sum(vectors.front().size());
  for (Index k = 0; k < std::ssize(vectors); ++k) daxpy(weights(k, column), vectors[k], sum);
  return sum;
}

/// The eigensystem of the symmetric table of the inner products of `left` and `right`.
std::optional<SymmetricEigensystem> solve_projection(const Vectors& left, const Vectors& right) {
  Matrix products(std::ssize(left), std::ssize(left));
  for (Index i = 0; i < products.rows(); ++i) {
    for (Index j = 0; j <= i; ++j) products(i, j) = ddot(left[i], right[j]);
  }
  return evecf(std::move(products));
}

/// Iterates on the magnitudes of the values, and finds their signs at the end. The table A is divided by its
/// largest value, so that nothing overflows.
class SimultaneousIteration {
 public:
  SimultaneousIteration(const Graph& graph, const EigenOptions& options)
      : graph_(graph),
        options_(options),
        scale_(std::max(graph.largest_value(), DBLMIN)),
        tolerance_(std::clamp(options.accuracy, EPSI1, smallest_gap)) {}

  Eigenpairs run() {
    int iterations = 0;
    Index accepted = 0;
    for (int degree = first_degree; iterations < options_.max_iterations;) {
      if (!ritz_step()) return {{}, iterations};
      ++iterations;
      accepted = count_leading([&](const Estimate& estimate) { return is_accurate(estimate); });
      const Index stable = count_leading([&](const Estimate& estimate) { return is_stable(estimate); });
      options_.on_step({iterations, stable, accepted, block_.front().quotient});
      if (accepted == options_.count) break;
      iterations += accelerate(std::min(degree, options_.max_iterations - iterations - 1));
      degree = std::min(2 * degree, highest_degree);
    }
    return {signed_pairs(accepted), iterations};
  }

 private:
  struct Estimate {
    double magnitude = 0;
    Vector vector;
    double quotient = 0;  ///< the residual over the gap to the end of the block: about the vector's error
    double change = 0;    ///< of the magnitude since the last Ritz step
  };

  bool is_accurate(const Estimate& estimate) const { return estimate.quotient <= options_.accuracy; }
  bool is_stable(const Estimate& estimate) const {
    return is_accurate(estimate) || estimate.change <= options_.accuracy * estimate.magnitude;
  }

  template <class Predicate>
  Index count_leading(Predicate holds) const {
    return std::min(std::ranges::find_if_not(block_, holds) - block_.begin(), options_.count);
  }

  /// A x.
  Vector g_op(const Vector& x) const {
    const double factor = 1 / scale_;
    Vector y(x.size());
    for (Node node = 0; node < graph_.size(); ++node) {
      for (const Arc& arc : graph_.arcs(node)) y[node] += factor * arc.value * x[arc.to];
    }
    return y;
  }

  /// Takes the vectors out of the block as an orthonormal basis, filled up with random vectors.
  Vectors take_basis() {
    Vectors basis;
    for (Estimate& estimate : block_) extend(basis, std::move(estimate.vector));
    for (Index k = std::ssize(basis); k < std::min(options_.count + guard_vectors, graph_.size()); ++k) {
      Vector x(graph_.size());
      for (double& element : x) element = 2 * g_ranf() - 1;
      extend(basis, std::move(x));
    }
    return basis;
  }

  /// Replaces the block by the best estimates, within its span, of the eigenvectors of A A.
  bool ritz_step() {
    const Vectors basis = take_basis();
    Vectors images;
    for (const Vector& x : basis) images.push_back(g_op(x));
    const auto ritz = solve_projection(images, images);
    if (!ritz) return false;

    const Array<double>& squares = ritz->values;
    block_.resize(basis.size());
    for (Index k = 0; k < std::ssize(block_); ++k) {
      Vector vector = combination(basis, ritz->vectors, k);
      Vector residual = g_op(combination(images, ritz->vectors, k));
      daxpy(-squares[k], vector, residual);
      const double beyond_rounding = std::max(twonrm(residual) - EPSI2 * squares.front(), 0.0);
      const double gap = std::max({squares[k] - squares.back(), smallest_gap * squares[k], EPSI});
      const double magnitude = std::sqrt(std::max(squares[k], 0.0));
      block_[k] = {magnitude, std::move(vector), beyond_rounding / gap,
                   std::abs(magnitude - block_[k].magnitude)};
    }
    return true;
  }

  /// Applies a Chebyshev polynomial that damps the values outside the block, and returns its degree.
  int accelerate(int degree) {
    const double largest = block_.front().magnitude;
    if (degree < 1 || largest == 0) return 0;
    // The last value wanted has to stay clear of the damped interval even if it recurs to the end of the
    // block.
    const double last_wanted = block_[std::min(options_.count, std::ssize(block_)) - 1].magnitude;
    const double clear = last_wanted / std::cosh(1 / std::sqrt(degree));
    const double bound = std::max(std::min(block_.back().magnitude, clear), EPSI1 * largest);
    const double affordable = max_log_growth / std::acosh(largest / bound);
    if (affordable < degree) degree = std::max(static_cast<int>(affordable), 1);

    for (Estimate& estimate : block_) {
      Vector previous(graph_.size());
      for (int k = 0; k < degree; ++k) {
        Vector next = g_op(estimate.vector);
        dscal((k == 0 ? 1 : 2) / bound, next);
        daxpy(-1, previous, next);
        previous = std::exchange(estimate.vector, std::move(next));
      }
    }
    return degree;
  }

  /// The first `count` eigenpairs of A. A vector of the block may mix those of a value and of its negative,
  /// and then spans both together with its image.
  Array<Eigenpair> signed_pairs(Index count) const {
    if (count == 0) return {};
    Vectors basis;
    Vectors images;
    for (Index k = 0; k < count; ++k) basis.push_back(block_[k].vector);
    for (Index k = 0; k < std::ssize(basis); ++k) {
      images.push_back(g_op(basis[k]));
      if (k < count) extend(basis, images[k]);
    }
    const auto ritz = solve_projection(basis, images);
    if (!ritz) return {};

    const Array<double>& values = ritz->values;
    const auto rank = [&](int k) { return std::abs(values[k]) * (values[k] > 0 ? 1 + tolerance_ : 1); };
    const Order order = sorted_order(std::ssize(values), [&](int a, int b) { return rank(a) > rank(b); });
    Array<Eigenpair> pairs;
    for (const int k : std::span(order).first(count))
      pairs.push_back(finished(values[k], combination(basis, ritz->vectors, k)));
    return pairs;
  }

  Eigenpair finished(double value, Vector vector) const {
    const double nearly_largest = max_norm(vector) - std::min(tolerance_, max_norm(vector) / 2);
    if (*std::ranges::find_if(vector, [&](double x) { return std::abs(x) >= nearly_largest; }) < 0)
      dscal(-1, vector);
    Vector residual = g_op(vector);
    daxpy(-value, vector, residual);
    return {scale_ * value, std::move(vector), scale_ * max_norm(residual)};
  }

  const Graph& graph_;
  const EigenOptions& options_;
  double scale_;
  double tolerance_;  ///< magnitudes this close count as equal
  Array<Estimate> block_;
};

}  // namespace

Eigenpairs simitz(const Graph& graph, const EigenOptions& options) {
  return SimultaneousIteration(graph, options).run();
}

}  // namespace zub::graphs
