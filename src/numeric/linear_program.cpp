#include "numeric/linear_program.h"

#include <cmath>
#include <numeric>
#include <optional>

#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

/// After so many pivots for each constraint and unknown the method is taken to be cycling.
constexpr Index pivots_per_dimension = 50;

constexpr Index none = -1;

/// first, first + 1, ..., end - 1.
Array<Index> index_range(Index first, Index end) {
  Array<Index> indices(end - first);
  std::iota(indices.begin(), indices.end(), first);
  return indices;
}

struct Pivot {
  Index row = 0;
  Index column = 0;
  double gain = 0;  ///< by how much it moves the objective function, up or down
};

/// The better of two pivots, the first on a tie.
std::optional<Pivot> better(const std::optional<Pivot>& first, const std::optional<Pivot>& second) {
  return !first || (second && second->gain > first->gain) ? second : first;
}

class Simplex {
 public:
  Simplex(const LpTableau& program, double td);

  /// Makes a variable basic in each equality row. False when the equalities cannot be met.
  bool phase1();

  LpCode optimise();
  LpSolution solution() const;

 private:
  Index lcol() const { return e_.cols() - 1; }
  double cost(Index j) const { return e_(0, j); }
  double rhs(Index i) const { return e_(i, lcol()); }

  Array<Index> improving_columns() const;
  Array<Index> infeasible_rows() const;
  std::optional<Pivot> primal_pivot(Index column, std::span<const Index> rows) const;
  std::optional<Pivot> dual_pivot(Index row) const;
  std::optional<Pivot> progamma(std::span<const Index> columns, std::span<const Index> rows) const;
  std::optional<Pivot> prophi(std::span<const Index> rows) const;
  bool settle_empty_equality(Index row);
  LpCode diagnose(std::span<const Index> columns, std::span<const Index> rows) const;
  std::optional<Pivot> least_index_pivot(std::span<const Index> columns, std::span<const Index> rows) const;
  void rowtrans(const Pivot& pivot);

  Index n_;               ///< the number of unknowns
  Index first_equality_;  ///< a row of `e_`
  double td_;
  Matrix e_;          ///< row 0: reduced costs; columns: the unknowns, the slacks, the right-hand side
  Array<Index> chk_;  ///< the column that is basic in each row, or `none`
};

Simplex::Simplex(const LpTableau& program, double td)
    : n_(program.rows.cols() - 1),
      first_equality_(program.rows.rows() - program.neq),
      td_(td),
      e_(program.rows.rows(), n_ + first_equality_),
      chk_(e_.rows(), none) {
  daxpy(-1, program.rows.row(0).first(n_), e_.row(0));
  for (Index i = 1; i < e_.rows(); ++i) {
    dcopy(program.rows.row(i).first(n_), e_.row(i));
    e_(i, lcol()) = program.rows(i, n_);
    if (i < first_equality_) {
      chk_[i] = n_ + i - 1;
      e_(i, chk_[i]) = 1;
    } else if (rhs(i) < 0) {
      dscal(-1, e_.row(i));
    }
  }
}

Array<Index> Simplex::improving_columns() const {
  Array<Index> columns;
  for (Index j = 0; j < lcol(); ++j) {
    if (cost(j) < -td_) columns.push_back(j);
  }
  return columns;
}

Array<Index> Simplex::infeasible_rows() const {
  Array<Index> rows;
  for (Index i = 1; i < e_.rows(); ++i) {
    if (rhs(i) < -td_) rows.push_back(i);
  }
  return rows;
}

/// The ratio test: the pivot in `column` after which those of `rows` that are feasible still are.
std::optional<Pivot> Simplex::primal_pivot(Index column, std::span<const Index> rows) const {
  std::optional<Pivot> pivot;
  double least = 0;
  for (const Index i : rows) {
    if (!(e_(i, column) > td_ && rhs(i) >= -td_)) continue;
    const double ratio = rhs(i) / e_(i, column);
    if (pivot && ratio >= least) continue;
    least = ratio;
    pivot = Pivot{i, column, -ratio * cost(column)};
  }
  return pivot;
}

/// The dual ratio test: the pivot in `row` after which no further cost is negative.
std::optional<Pivot> Simplex::dual_pivot(Index row) const {
  std::optional<Pivot> pivot;
  double largest = 0;
  for (Index j = 0; j < lcol(); ++j) {
    if (!(e_(row, j) < -td_ && cost(j) >= -td_)) continue;
    const double ratio = cost(j) / e_(row, j);
    if (pivot && ratio <= largest) continue;
    largest = ratio;
    pivot = Pivot{row, j, ratio * rhs(row)};
  }
  return pivot;
}

/// The gamma rule: the primal simplex step that gains most.
std::optional<Pivot> Simplex::progamma(std::span<const Index> columns, std::span<const Index> rows) const {
  std::optional<Pivot> best;
  for (const Index j : columns) best = better(best, primal_pivot(j, rows));
  return best;
}

/// The phi rule: the dual simplex step that gains most.
std::optional<Pivot> Simplex::prophi(std::span<const Index> rows) const {
  std::optional<Pivot> best;
  for (const Index i : rows) best = better(best, dual_pivot(i));
  return best;
}

/// Deals with an equality that has no positive element: with right-hand side 0 any of its elements will do
/// as a pivot, and without one it says nothing. False when it cannot be met.
bool Simplex::settle_empty_equality(Index row) {
  if (rhs(row) > td_) return false;
  e_(row, lcol()) = 0;
  const Index column = idamax(e_.row(row));
  if (std::abs(e_(row, column)) > td_) {
    rowtrans({row, column});
  } else {
    dclear(e_.row(row));
  }
  return true;
}

bool Simplex::phase1() {
  const Array<Index> unknowns = index_range(0, n_);
  Array<Index> open_rows = index_range(first_equality_, e_.rows());
  while (!open_rows.empty()) {
    std::optional<Pivot> pivot = progamma(improving_columns(), open_rows);
    if (!pivot) pivot = progamma(unknowns, open_rows);
    if (pivot) {
      rowtrans(*pivot);
    } else if (!settle_empty_equality(open_rows.front())) {
      return false;
    }
    std::erase(open_rows, pivot ? pivot->row : Index{open_rows.front()});
  }
  return true;
}

/// Why there is no pivot. Only a single offending row or column is examined.
LpCode Simplex::diagnose(std::span<const Index> columns, std::span<const Index> rows) const {
  if (columns.empty() && rows.size() == 1) {
    const std::span<const double> row = e_.row(rows[0]).first(lcol());
    if (*std::min_element(row.begin(), row.end()) >= 0) return LpCode::dual_unbounded;
  }
  if (rows.empty() && columns.size() == 1) {
    const Array<double> column = e_.column(columns[0]);
    if (*std::max_element(column.begin(), column.end()) <= 0) return LpCode::primal_unbounded;
  }
  return LpCode::no_solution;
}

/// The criss-cross rule: the first variable that is infeasible or improving changes places with the first one
/// that can mend it. No basis comes twice.
std::optional<Pivot> Simplex::least_index_pivot(std::span<const Index> columns,
                                                std::span<const Index> rows) const {
  const auto by_variable = [&](Index i, Index k) { return chk_[i] < chk_[k]; };
  const auto row = std::min_element(rows.begin(), rows.end(), by_variable);
  if (row != rows.end() && (columns.empty() || chk_[*row] < columns[0])) {
    for (Index j = 0; j < lcol(); ++j) {
      if (e_(*row, j) < -td_) return Pivot{*row, j};
    }
    return std::nullopt;
  }
  std::optional<Pivot> pivot;
  for (Index i = 1; i < e_.rows(); ++i) {
    if (e_(i, columns[0]) > td_ && (!pivot || by_variable(i, pivot->row))) pivot = Pivot{i, columns[0]};
  }
  return pivot;
}

/// Makes the pivot's column basic in its row.
void Simplex::rowtrans(const Pivot& pivot) {
  const std::span<double> row = e_.row(pivot.row);
  const double element = row[pivot.column];
  for (double& value : row) value /= element;
  for (Index i = 0; i < e_.rows(); ++i) {
    if (i != pivot.row) daxpy(-e_(i, pivot.column), row, e_.row(i));
  }
  chk_[pivot.row] = pivot.column;
}

LpCode Simplex::optimise() {
  const Array<Index> constraints = index_range(1, e_.rows());
  const Index patience = pivots_per_dimension * (std::ssize(constraints) + n_);
  for (Index pivots = 0;; ++pivots) {
    const Array<Index> columns = improving_columns();
    const Array<Index> rows = infeasible_rows();
    if (columns.empty() && rows.empty()) return LpCode::optimal;

    const std::optional<Pivot> pivot = pivots < patience
                                           ? better(progamma(columns, constraints), prophi(rows))
                                           : least_index_pivot(columns, rows);
    if (!pivot) return diagnose(columns, rows);
    rowtrans(*pivot);
  }
}

LpSolution Simplex::solution() const {
  LpSolution result{.x = Array<double>(n_), .y = Array<double>(e_.rows() - 1), .value = rhs(0)};
  for (Index i = 1; i < e_.rows(); ++i) {
    if (chk_[i] != none && chk_[i] < n_) result.x[chk_[i]] += rhs(i);  // adding turns -0 into 0
  }
  dcopy(e_.row(0).subspan(n_, first_equality_ - 1), result.y);
  return result;
}

}  // namespace

LpSolution lpf1(const LpTableau& program, double td) {
  const Matrix& rows = program.rows;
  const bool well_formed =
      rows.rows() > 1 && rows.cols() > 1 && program.neq >= 0 && program.neq < rows.rows();
  if (!well_formed || td < 0 || !all_finite(rows.values())) return {.code = LpCode::invalid};

  Simplex simplex(program, td);
  const LpCode code = simplex.phase1() ? simplex.optimise() : LpCode::no_solution;
  return code == LpCode::optimal ? simplex.solution() : LpSolution{.code = code};
}

}  // namespace zub
