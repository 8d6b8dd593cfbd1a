#include "numeric/l1_regression.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace zub {
namespace {

constexpr double pivot_tolerance = 1e-8;

/// The cost of a residual's positive part and that of its negative part add up to this.
constexpr double both_signs = 2;

/// The unknown that a row or a column of the tableau stands for: a coefficient or a residual, or its
/// negative.
struct Label {
  static constexpr Index residual = -1;

  Index coefficient = residual;
  double sign = 1;
};

/// The condensed simplex tableau: a row for each case and one of marginal costs, a column for each
/// coefficient and one of right-hand sides.
class Tableau {
 public:
  Tableau(const Matrix& design, std::span<const double> y)
      : n_(design.rows()), p_(design.cols()), cells_(n_ + 1, p_ + 1), row_labels_(n_), column_labels_(p_) {
    for (Index j = 0; j < p_; ++j) column_labels_[j].coefficient = j;
    for (Index i = 0; i < n_; ++i) {
      std::copy_n(design.row(i).begin(), p_, cells_.row(i).begin());
      cells_(i, p_) = y[i];
      if (y[i] < 0) negate_row(i);
      for (Index j = 0; j <= p_; ++j) cost(j) += cells_(i, j);
    }
  }

  /// The first stage: brings every coefficient into the basis, or finds that its column is dependent.
  void enter_coefficients() {
    while (rank_ + dependent_ < p_) {
      const Index column = steepest_coefficient();
      if (cost(column) < 0) negate_column(column);
      if (const auto row = leaving_row(column)) {
        pivot(*row, column);
        swap_rows(*row, rank_++);
      } else {
        swap_columns(column, dependent_++);
      }
    }
  }

  /// The second stage: exchanges the cases that are fitted exactly while that lowers the sum. False when
  /// rounding errors leave no pivot or lead in a circle.
  bool exchange_residuals() {
    const Index max_steps = 1000 + 10 * n_;
    for (Index step = 0; step < max_steps; ++step) {
      const auto column = steepest_residual();
      if (!column) return true;
      if (cost(*column) <= 0) {
        negate_column(*column);
        cost(*column) -= both_signs;
      }
      const auto row = leaving_row(*column);
      if (!row) return false;
      pivot(*row, *column);
    }
    return false;
  }

  /// Whether every way out of the optimal vertex raises the sum.
  bool is_unique() const {
    const auto is_flat = [](double cost) {
      return std::abs(cost) <= pivot_tolerance || both_signs - std::abs(cost) <= pivot_tolerance;
    };
    const auto costs = cells_.row(n_).first(p_);
    return dependent_ == 0 && std::none_of(costs.begin(), costs.end(), is_flat);
  }

  L1Fit solution() const {
    L1Fit fit{.coefficients = Array<double>(p_), .rank = rank_};
    for (Index i = 0; i < rank_; ++i) {
      // Adding zero turns -0 into 0.
      fit.coefficients[row_labels_[i].coefficient] = row_labels_[i].sign * cells_(i, p_) + 0.0;
    }
    for (Index i = rank_; i < n_; ++i) fit.sad += std::abs(cells_(i, p_));
    return fit;
  }

 private:
  double& cost(Index column) { return cells_(n_, column); }

  Index steepest_coefficient() {
    std::optional<Index> best;
    for (Index j = dependent_; j < p_; ++j) {
      if (column_labels_[j].coefficient == Label::residual) continue;
      if (!best || std::abs(cost(j)) > std::abs(cost(*best))) best = j;
    }
    return *best;
  }

  /// The column that lowers the sum fastest, with one sign or the other; nothing at the optimum.
  std::optional<Index> steepest_residual() {
    std::optional<Index> best;
    double best_gain = pivot_tolerance;
    for (Index j = dependent_; j < p_; ++j) {
      const double gain = std::max(cost(j), -cost(j) - both_signs);
      if (gain > best_gain) {
        best = j;
        best_gain = gain;
      }
    }
    return best;
  }

  /// Moves along `column` past the residuals that merely change sign, as long as the sum still falls, and
  /// returns the row of the one at which it stops falling.
  std::optional<Index> leaving_row(Index column) {
    Array<std::pair<double, Index>> ahead;  // a heap of distances and rows, the nearest on top
    for (Index i = rank_; i < n_; ++i) {
      if (cells_(i, column) > pivot_tolerance) ahead.emplace_back(cells_(i, p_) / cells_(i, column), i);
    }
    std::make_heap(ahead.begin(), ahead.end(), std::greater());
    while (!ahead.empty()) {
      const Index row = ahead.front().second;
      if (cost(column) - both_signs * cells_(row, column) <= pivot_tolerance) return row;
      for (Index j = dependent_; j <= p_; ++j) cost(j) -= both_signs * cells_(row, j);
      negate_row(row);
      std::pop_heap(ahead.begin(), ahead.end(), std::greater());
      ahead.pop_back();
    }
    return std::nullopt;
  }

  void pivot(Index row, Index column) {
    const std::span<double> pivot_row = cells_.row(row);
    const double element = std::exchange(pivot_row[column], 1);
    for (double& value : pivot_row) value /= element;
    for (Index i = 0; i <= n_; ++i) {
      if (i == row) continue;
      const std::span<double> other = cells_.row(i);
      const double factor = std::exchange(other[column], 0);
      for (Index j = dependent_; j <= p_; ++j) other[j] -= factor * pivot_row[j];
    }
    std::swap(row_labels_[row], column_labels_[column]);
  }

  void negate_row(Index row) {
    for (double& value : cells_.row(row)) value = -value;
    row_labels_[row].sign *= -1;
  }

  void negate_column(Index column) {
    for (Index i = 0; i <= n_; ++i) cells_(i, column) *= -1;
    column_labels_[column].sign *= -1;
  }

  void swap_rows(Index a, Index b) {
    for (Index j = 0; j <= p_; ++j) std::swap(cells_(a, j), cells_(b, j));
    std::swap(row_labels_[a], row_labels_[b]);
  }

  void swap_columns(Index a, Index b) {
    for (Index i = 0; i <= n_; ++i) std::swap(cells_(i, a), cells_(i, b));
    std::swap(column_labels_[a], column_labels_[b]);
  }

  Index n_;
  Index p_;
  Matrix cells_;
  Array<Label> row_labels_;
  Array<Label> column_labels_;
  Index rank_ = 0;       ///< the first rows hold so many coefficients
  Index dependent_ = 0;  ///< so many of the first columns are set aside
};

}  // namespace

L1Fit l1regf(const Matrix& design, std::span<const double> y) {
  Tableau tableau(design, y);
  tableau.enter_coefficients();
  const bool optimal = tableau.exchange_residuals();
  L1Fit fit = tableau.solution();
  if (!optimal || !std::isfinite(fit.sad)) {
    fit.outcome = L1Outcome::stopped_by_rounding;
  } else if (!tableau.is_unique()) {
    fit.outcome = L1Outcome::possibly_not_unique;
  }
  return fit;
}

}  // namespace zub
