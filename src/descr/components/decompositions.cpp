/*
 * Prepares matrices for the analyses and turns the results of decompositions into loadings and
 * scores. For components and factors, the data are preprocessed in place, then reduced to
 * cross-products, and eigenvectors are scaled to loadings. For frequency tables, the scaled cells
 * travel with their masses, because the decomposition later divides the singular vectors by the
 * roots of those same masses.
 */
#include "descr/components/decompositions.h"

#include <cmath>

#include "descr/tables/two_way_table.h"
#include "numeric/linalg/margins.h"
#include "numeric/linalg/products.h"
#include "numeric/linalg/svd.h"
#include "numeric/linalg/vectors.h"
#include "numeric/statistics.h"

namespace zub::descr {
namespace {

TableSide table_side(const Array<double>& masses, Matrix vectors) {
  for (Index i = 0; i < vectors.rows(); ++i) dscal(1 / std::sqrt(masses[i]), vectors.row(i));
  return {masses, std::move(vectors)};
}

}  // namespace

void dma_stand(Matrix& x, Preprocessing kind) {
  const double divisor = variance_divisor(static_cast<double>(x.rows()));
  if (kind == Preprocessing::centre) x = centred_columns(std::move(x));
  if (kind == Preprocessing::standardise) x = standardised_columns(std::move(x), divisor);
}

Matrix dma_corr(const Matrix& x) {
  Matrix products = cross_product(x);
  for (double& sum : products.values()) sum /= variance_divisor(static_cast<double>(x.rows()));
  return products;
}

Matrix dma_scal(const SymmetricEigensystem& system) {
  Matrix loadings = system.vectors;
  // The loop ends at the first eigenvalue that is not positive, so no root of a negative number is
  // taken; that column and the later ones stay unscaled.
  for (Index k = 0; k < loadings.cols() && system.values[k] > 0; ++k) {
    for (Index j = 0; j < loadings.rows(); ++j) loadings(j, k) *= std::sqrt(system.values[k]);
  }
  return loadings;
}

std::optional<ScaledTable> scaled_frequencies(Matrix table) {
  Margins sums = margins_of(table);
  for (Index i = 0; i < table.rows(); ++i) {
    for (Index j = 0; j < table.cols(); ++j) {
      // Written as a negation so that a NaN sum is refused along with zero and negative ones.
      if (!(sums.rows[i] > 0 && sums.cols[j] > 0)) return std::nullopt;
      table(i, j) /= std::sqrt(sums.rows[i] * sums.cols[j]);
    }
  }
  return ScaledTable{std::move(table), std::move(sums.rows), std::move(sums.cols)};
}

std::optional<ScaledTable> standardised_residuals(Matrix table, double total) {
  for (double& cell : table.values()) cell /= total;
  std::optional<ScaledTable> scaled = scaled_frequencies(std::move(table));
  if (!scaled) return std::nullopt;
  auto& [cells, row_masses, col_masses] = *scaled;
  for (Index i = 0; i < cells.rows(); ++i) {
    // With a proportion of 0.3 and both masses 0.5, the cell arrives as 0.3 / 0.5 = 0.6 and leaves
    // as 0.6 - 0.5 = 0.1, which equals (0.3 - 0.25) / 0.5.
    for (Index j = 0; j < cells.cols(); ++j) cells(i, j) -= std::sqrt(row_masses[i] * col_masses[j]);
  }
  return scaled;
}

std::optional<TableDecomposition> decompose(const ScaledTable& table) {
  const bool wide = is_wide(table.cells);
  auto svd = wide ? svdecomp(table.cells.transposed()) : svdecomp(table.cells);
  if (!svd) return std::nullopt;
  // Transposing exchanged rows and columns, so the vectors are exchanged back before each set
  // meets its masses.
  if (wide) std::swap(svd->u, svd->v);
  return TableDecomposition{std::move(svd->w), table_side(table.row_masses, std::move(svd->u)),
                            table_side(table.col_masses, std::move(svd->v))};
}

}  // namespace zub::descr
