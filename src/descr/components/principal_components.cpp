// Principal components and factors, of data or of a given matrix.

#include <numeric>

#include "base/tables.h"
#include "descr/common.h"
#include "descr/components/analyses.h"
#include "descr/components/decompositions.h"
#include "numeric/linalg/products.h"

namespace zub::descr {
namespace {

/// Decomposes the symmetric matrix and prints the eigenvalues.
std::optional<SymmetricEigensystem> eigensystem(const DmaInput& input, std::string_view title,
                                                const Matrix& matrix) {
  // Printed before the decomposition, so the matrix can still be inspected when no eigenvalues are
  // found.
  print_on_request(input, title, matrix);
  auto system = evecf(matrix);
  if (!system) return fail("No success in eigenvalue calculation.\n");

  const double total = std::accumulate(system->values.begin(), system->values.end(), 0.0);
  printf1("Eigenvalue         per cent\n");
  for (const double value : system->values) {
    print_head(spectrum_width - input.format.width, input.format(value));
    // The share needs a positive total; otherwise the eigenvalues stand alone. Eigenvalues 3 and 1
    // have the total 4 and so the shares 75 and 25.
    if (total > 0) printf1("  %8.2lf", per_cent(value, total));
    newline();
  }
  newline();
  return system;
}

/// The first columns, as many as ns= asks for.
Matrix leading_columns(const DmaInput& input, const Matrix& vectors) {
  const Index wanted = input.pm.PMNS;
  // A count below 1 or above the number of columns means all of them, so asking for 5 of 3 vectors
  // gives 3 and is no error.
  if (wanted < 1 || wanted > vectors.cols()) return vectors;
  Matrix leading(vectors.rows(), wanted);
  for (Index k = 0; k < wanted; ++k) leading.set_column(k, vectors.column(k));
  return leading;
}

// Printing depends on PMPRNO and writing on PMF1d, independently of each other; both get the same
// leading columns.
void report_vectors(const DmaInput& input, std::string_view title, std::string_view what,
                    const Matrix& vectors) {
  const Matrix leading = leading_columns(input, vectors);
  print_on_request(input, title, leading);
  if (input.pm.PMPRNO != 0) newline();
  if (!input.pm.PMF1d) return;
  mprd(*input.pm.PMF1d, leading, input.format);
  report_file(what, leading.rows(), *input.pm.PMF1d);
}

// Multiplies the cases by the leading eigenvectors. This must follow the preprocessing, since
// input.data has to be the matrix from which the eigenvectors were derived.
void write_scores(const DmaInput& input, std::string_view what, const SymmetricEigensystem& system) {
  if (!input.pm.PMFd) return;
  mprd(*input.pm.PMFd, matrix_product(input.data, leading_columns(input, system.vectors)), input.format);
  report_file(what, input.data.rows(), *input.pm.PMFd);
}

std::optional<SymmetricEigensystem> report_components(const DmaInput& input, const Matrix& matrix) {
  auto system = eigensystem(input, "Cross-product matrix", matrix);
  if (system) report_vectors(input, "Eigenvectors", "Eigenvectors", system->vectors);
  return system;
}

// Only the report uses the rescaled vectors; the caller gets the system with its eigenvectors
// unscaled, and write_scores works with those.
std::optional<SymmetricEigensystem> report_factors(const DmaInput& input, const Matrix& matrix) {
  auto system = eigensystem(input, "Correlation matrix", matrix);
  if (!system) return std::nullopt;
  report_vectors(input, "Rescaled eigenvectors/factor loadings", "Eigenvectors/factor loadings",
                 dma_scal(*system));
  return system;
}

}  // namespace

Status components_of_data(DmaInput& input) {
  const Preprocessing kind{input.pm.PMOPT};
  if (kind == Preprocessing::centre) printf1("Preprocessing: mean centering of variables.\n");
  if (kind == Preprocessing::standardise) printf1("Preprocessing: standardization of variables.\n");
  // Changes input.data for good: the cross-products, the printed matrix and the scores below all
  // come from the preprocessed values. Any kind but centring and standardising leaves the data as
  // they are.
  dma_stand(input.data, kind);
  print_on_request(input, "Input data (after preprocessing)", input.data);
  const auto system = report_components(input, dma_corr(input.data));
  if (!system) return Status::failed;
  write_scores(input, "Principal components", *system);
  return Status::ok;
}

// Takes the input as the matrix to decompose, without preprocessing. There are no cases behind it
// to multiply, so no scores are written.
Status components_of_matrix(DmaInput& input) {
  return report_components(input, input.data) ? Status::ok : Status::failed;
}

Status factors_of_data(DmaInput& input) {
  // Standardising is not optional here, whatever PMOPT says: it makes the cross-products
  // correlations, as the report's title states.
  dma_stand(input.data, Preprocessing::standardise);
  const auto system = report_factors(input, dma_corr(input.data));
  if (!system) return Status::failed;
  write_scores(input, "Factors", *system);
  return Status::ok;
}

Status factors_of_matrix(DmaInput& input) {
  return report_factors(input, input.data) ? Status::ok : Status::failed;
}

}  // namespace zub::descr
