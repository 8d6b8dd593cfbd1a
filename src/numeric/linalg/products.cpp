#include "numeric/linalg/products.h"

#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

/// The rows of the right factor are taken in bands of this many, which stay in the cache while they are
/// added to every row of the product.
constexpr Index band = 32;

/// Adds weight(k) times row k of `b` to `sum`, for k = first, ..., last - 1 in this order. Four rows go
/// in one pass, which saves loads and stores and rounds like four passes.
template <class Weight>
void add_weighted_rows(const Matrix& b, Index first, Index last, Weight weight, std::span<double> sum) {
  Index k = first;
  for (; k + 4 <= last; k += 4) {
    const double w[] = {weight(k), weight(k + 1), weight(k + 2), weight(k + 3)};
    const std::span<const double> rows[] = {b.row(k), b.row(k + 1), b.row(k + 2), b.row(k + 3)};
    for (Index j = 0; j < std::ssize(sum); ++j) {
      sum[j] = sum[j] + w[0] * rows[0][j] + w[1] * rows[1][j] + w[2] * rows[2][j] + w[3] * rows[3][j];
    }
  }
  for (; k < last; ++k) {
    const double w = weight(k);
    const std::span<const double> row = b.row(k);
    for (Index j = 0; j < std::ssize(sum); ++j) sum[j] += w * row[j];
  }
}

enum class Extent { whole, lower_triangle };

/// The product of the matrix with `rows` rows and the elements left(i, k), and `b`.
template <class Left>
Matrix multiply(Index rows, Left left, const Matrix& b, Extent extent) {
  Matrix product(rows, b.cols());
  for (Index first = 0; first < b.rows(); first += band) {
    const Index last = std::min(first + band, b.rows());
    for (Index i = 0; i < rows; ++i) {
      const auto weight = [&](Index k) { return left(i, k); };
      const Index width = extent == Extent::whole ? b.cols() : i + 1;
      add_weighted_rows(b, first, last, weight, product.row(i).first(width));
    }
  }
  return product;
}

}  // namespace

Matrix matrix_product(const Matrix& a, const Matrix& b) {
  assert(a.cols() == b.rows());
  const auto left = [&](Index i, Index k) { return a(i, k); };
  return multiply(a.rows(), left, b, Extent::whole);
}

Array<double> matrix_product(const Matrix& a, std::span<const double> x) {
  assert(a.cols() == std::ssize(x));
  Array<double> product(a.rows());
  for (Index i = 0; i < a.rows(); ++i) product[i] = ddot(a.row(i), x);
  return product;
}

Matrix transposed_product(const Matrix& a, const Matrix& b) {
  assert(a.rows() == b.rows());
  const auto left = [&](Index i, Index k) { return a(k, i); };
  return multiply(a.cols(), left, b, Extent::whole);
}

Array<double> transposed_product(const Matrix& a, std::span<const double> x) {
  assert(a.rows() == std::ssize(x));
  Array<double> product(a.cols());
  const auto weight = [&](Index k) { return x[k]; };
  add_weighted_rows(a, 0, a.rows(), weight, product);
  return product;
}

Matrix cross_product(const Matrix& a) {
  const auto left = [&](Index i, Index k) { return a(k, i); };
  Matrix product = multiply(a.cols(), left, a, Extent::lower_triangle);
  mirror_lower_triangle(product);
  return product;
}

void mirror_lower_triangle(Matrix& a) {
  for (Index i = 0; i < a.rows(); ++i) {
    for (Index j = 0; j < i; ++j) a(j, i) = a(i, j);
  }
}

}  // namespace zub
