#pragma once

// The computations of principal components, factors, dual scaling and correspondence analysis.

#include <optional>

#include "base/matrix.h"
#include "numeric/linalg/symmetric_eigen.h"

namespace zub::descr {

/// Numbered as in opt=.
enum class Preprocessing { none = 1, centre, standardise };

/// Centres each column, or gives it the variance 1 as well; a constant column stays unscaled.
void dma_stand(Matrix& x, Preprocessing kind);

/// X'X / (n - 1): the covariances of centred columns, the correlations of standardised ones.
Matrix dma_corr(const Matrix& x);

/// The loadings: each eigenvector with a positive eigenvalue, times the root of that.
Matrix dma_scal(const SymmetricEigensystem& system);

/// A frequency table, ready to be decomposed.
struct ScaledTable {
  Matrix cells;  ///< each divided by the root of the product of its row's and its column's mass
  Array<double> row_masses;
  Array<double> col_masses;
};

/// For dual scaling: the masses are the sums of the table. Nothing unless all are positive.
std::optional<ScaledTable> scaled_frequencies(Matrix table);

/// For correspondence analysis: the same for the proportions, less those expected under independence.
std::optional<ScaledTable> standardised_residuals(Matrix table, double total);

/// The rows, or the columns, of a decomposed table.
struct TableSide {
  Array<double> masses;
  Matrix scores;  ///< the singular vectors over the roots of the masses; a column for each dimension
};

struct TableDecomposition {
  Array<double> singular_values;  ///< decreasing
  TableSide rows;
  TableSide cols;
};

/// The decomposition needs at least as many rows as columns, so it works on the transpose of a wide table.
inline bool is_wide(const Matrix& table) { return table.rows() < table.cols(); }

/// Nothing when the singular value decomposition fails.
std::optional<TableDecomposition> decompose(const ScaledTable& table);

}  // namespace zub::descr
