// mproc: the fit of one configuration of points to another by rotation, scaling and translation.

#include <cmath>

#include "base/constants.h"
#include "base/tables.h"
#include "matrix/commands.h"
#include "matrix/handlers.h"
#include "numeric/linalg/margins.h"
#include "numeric/linalg/products.h"
#include "numeric/linalg/svd.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

using namespace matrix;

/// The map of a point y, as a row, to c y Q + t.
struct Similarity {
  double c = 1;
  Matrix q;  ///< orthogonal; it may include a reflection
  Array<double> t;
};

/// The similarity that brings the rows of `y` nearest to those of `x` (Schoenemann and Carroll, 1970).
std::optional<Similarity> fit_similarity(const Matrix& x, const Matrix& y) {
  const Matrix deviations = centred_columns(y);
  const std::optional<SingularValueDecomposition> svd =
      svdecomp(transposed_product(deviations, centred_columns(x)));
  if (!svd) return std::nullopt;

  Similarity fit{.q = matrix_product(svd->u, svd->v.transposed()), .t = column_means(x)};
  const double squares = ddot(deviations.values(), deviations.values());
  const double matched = dasum(svd->w);
  if (squares > 0 && std::abs(matched - squares) > EPSI1 * std::min(squares, 1.0)) fit.c = matched / squares;
  daxpy(-fit.c, transposed_product(fit.q, column_means(y)), fit.t);
  return fit;
}

Matrix mapped(const Matrix& y, const Similarity& fit) {
  Matrix image = matrix_product(y, fit.q);
  dscal(fit.c, image.values());
  for (Index i = 0; i < image.rows(); ++i) daxpy(1, fit.t, image.row(i));
  return image;
}

void trace(const Similarity& fit) {
  if (!shows_trace()) return;
  printf1("Scaling factor: %s\nRotation matrix\n", PMATFmtS(fit.c));
  mprd(results(), fit.q, PMATFmtS);
  printf1("Translation vector\n");
  results().numbers(PMATFmtS, fit.t);
  newline();
}

}  // namespace

Status mproc(Command& command) {
  printf2("%s\n", command.text());
  Call call(command.text(), std::string_view("mproc").size(), Values::finite);
  if (!call.scan().accept('(')) return mat_err(MatrixError::syntax);
  const std::optional<OperandList> operands = call.operands(2);
  if (!operands) return Status::failed;
  const Matrix& x = (*operands)[0].MX;
  const Matrix& y = (*operands)[1].MX;
  if (x.rows() != y.rows() || x.cols() != y.cols()) return mat_err(MatrixError::dimensions);
  Matrix* image = call.result(x.rows(), x.cols());
  if (!image) return Status::failed;

  const std::optional<Similarity> fit = fit_similarity(x, y);
  if (!fit) return no_eigenvalues();
  trace(*fit);
  *image = mapped(y, *fit);
  return Status::ok;
}

}  // namespace zub
