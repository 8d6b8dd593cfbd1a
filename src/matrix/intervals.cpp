// The distribution functions of interval data, given as a column of lower and one of upper bounds.

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "matrix/handlers.h"
#include "numeric/intervals/distribution.h"

namespace zub::matrix {
namespace {

// Computes the results of four commands on interval data. Each handler reads its two columns
// through read_bounds, which applies the width rule of that command and gives back copies with
// lower at most upper. The handler then passes them to a numeric function and stores what this
// gives as columns. An empty optional means that the operands were refused, and the handler
// returns failed with no result stored. No state is kept between calls.
struct Bounds {
  Array<double> lower;
  Array<double> upper;
};

/// What the commands demand of the widths U - L.
enum class Widths {
  nonzero_either_way,  ///< |U - L| above `EPSI1`; reversed bounds are exchanged
  positive,            ///< U - L above `EPSI1`
  not_negative,        ///< U at least L
};

// A NaN width, as from inf - inf, compares false in each case and is refused.
bool acceptable(double width, Widths widths) {
  switch (widths) {
    case Widths::nonzero_either_way: return std::abs(width) > EPSI1;
    case Widths::positive: return width > EPSI1;
    case Widths::not_negative: return width >= 0;
  }
  return false;
}

/// Reads the operands L and U, which must be columns of one length.
std::optional<Bounds> read_bounds(Call& call, Widths widths) {
  const std::optional<OperandList> operands = call.operands(2, Shape::column);
  if (!operands) return std::nullopt;
  const Matrix& lower = (*operands)[0].MX;
  const Matrix& upper = (*operands)[1].MX;
  if (lower.rows() != upper.rows()) return mat_err(MatrixError::unequal_rows);
  Bounds bounds{Array<double>(lower.values().begin(), lower.values().end()),
                Array<double>(upper.values().begin(), upper.values().end())};
  for (Index i = 0; i < std::ssize(bounds.lower); ++i) {
    // The signed width is tested before the exchange below, because afterwards it could no longer
    // show reversed bounds. L = 5 and U = 2 give -3, which only nonzero_either_way accepts; they
    // are then stored as 2 and 5.
    if (!acceptable(bounds.upper[i] - bounds.lower[i], widths)) return mat_err(MatrixError::interval_width);
    if (bounds.upper[i] < bounds.lower[i]) std::swap(bounds.lower[i], bounds.upper[i]);
  }
  return bounds;
}

Matrix column(Array<double> values) {
  // Taken before the move, which hands the elements over to the matrix.
  const Index rows = std::ssize(values);
  return Matrix(rows, 1, std::move(values));
}

}  // namespace

Status m_midf(Call& call) {
  const std::optional<Bounds> bounds = read_bounds(call, Widths::nonzero_either_way);
  if (!bounds) return Status::failed;
  IntervalDistribution distribution = interval_distribution(bounds->lower, bounds->upper);
  // The number of points is known only once the distribution is computed, so the results are
  // requested after it.
  const Index m = std::ssize(distribution.points);
  const auto results = call.results({{m, 1}, {m, 1}, {m, 1}, {m, 1}});
  if (!results) return Status::failed;
  const auto [points, below, begun, spread] = *results;
  *points = column(std::move(distribution.points));
  *below = column(std::move(distribution.below));
  *begun = column(std::move(distribution.begun));
  *spread = column(std::move(distribution.spread));
  return Status::ok;
}

Status m_midf1(Call& call) {
  const std::optional<Bounds> bounds = read_bounds(call, Widths::positive);
  if (!bounds) return Status::failed;
  return call.store(column(spread_at(bounds->lower, bounds->upper, bounds->lower)));
}

Status m_midf2(Call& call) {
  const std::optional<Bounds> bounds = read_bounds(call, Widths::positive);
  if (!bounds) return Status::failed;
  std::optional<Array<double>> means = means_beyond(bounds->lower, bounds->upper);
  // The widths have passed their test by now, but means_beyond can still give nothing; this is
  // reported under the same error.
  if (!means) return mat_err(MatrixError::interval_width);
  return call.store(column(std::move(*means)));
}

Status m_midf3(Call& call) {
  const std::optional<Bounds> bounds = read_bounds(call, Widths::not_negative);
  if (!bounds) return Status::failed;
  InnerMeans means = inner_means(bounds->lower, bounds->upper);
  const Index n = std::ssize(bounds->lower);
  const auto results = call.results({{n, 1}, {n, 1}});
  if (!results) return Status::failed;
  *(*results)[0] = column(std::move(means.lower));
  *(*results)[1] = column(std::move(means.upper));
  return Status::ok;
}

}  // namespace zub::matrix
