// etest: the eigenpairs of a square matrix by one of three methods, each with its residuals.

#include <cmath>

#include "base/tables.h"
#include "expr/matrix_expression.h"
#include "matrix/call.h"
#include "matrix/commands.h"
#include "numeric/linalg/general_eigen.h"
#include "store/matrix_errors.h"

namespace zub {
namespace {

/// Numbered as in alg=.
enum class EigenMethod { schur = 1, inverse_iteration = 2, jacobi = 3 };

// Numbers other than 2 and 3 select the Schur method, so alg=7 acts like alg=1 and the cast never
// yields a value outside the enumeration.
EigenMethod method_of(int alg) { return alg == 2 || alg == 3 ? EigenMethod{alg} : EigenMethod::schur; }

// The limit on passes reaches only eigen2; the other two methods are called without it.
EigenResult compute(EigenMethod method, const Matrix& a, int max_passes) {
  if (method == EigenMethod::schur) return eigen(a);
  return method == EigenMethod::inverse_iteration ? eigen1(a) : eigen2(a, max_passes);
}

/// The largest real and the largest imaginary part, in magnitude, of A v - lambda v.
Complex largest_residuals(const Matrix& a, Complex lambda, std::span<const Complex> v) {
  const Array<Complex> image = complex_product(a, v);
  Complex largest = 0;
  for (Index i = 0; i < a.rows(); ++i) {
    const Complex residual = image[i] - lambda * v[i];
    // The two maxima are kept apart and may come from different rows. With A = diag(2,3), lambda =
    // 2 and v = (1, 0.1), the residuals are 0 and 0.1, so the result is 0.1 with imaginary part 0.
    largest = {std::max(largest.real(), std::abs(residual.real())),
               std::max(largest.imag(), std::abs(residual.imag()))};
  }
  return largest;
}

// Column k of the vectors must belong to value k, because the check multiplies the two together.
// Each number is printed as its real part followed by its imaginary part.
void print_eigenpairs(const Matrix& a, const Eigensystem& system, const NumberFormat& format) {
  const auto parts = [&](Complex value) { return format(value.real()) + format(value.imag()); };
  for (Index k = 0; k < a.rows(); ++k) {
    const Array<Complex> vector = system.vectors.column(k);
    printf1("\n(%3d) %s  [eigenvalue]\n\n", k + 1, parts(system.values[k]));
    for (Index i = 0; i < a.rows(); ++i) {
      printf1("      %s%s\n", parts(vector[i]), i == 0 ? "  [eigenvector]" : "");
    }
    printf1("      %s  [check]\n", parts(largest_residuals(a, system.values[k], vector)));
  }
}

}  // namespace

Status etest(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  print_title("Test of eigenvalue/vector calculation.");
  const ParameterStore* pm = command.parm(Rhs::string, Need::required);
  // Each step runs only if the one before it gave a value, so a missing parameter or a faulty
  // expression ends at the single test below.
  const std::optional<ExprCode> code = pm ? get_mexpr(pm->PMRHSTR) : std::nullopt;
  std::optional<MatrixOperand> a = code ? eval_mexpr(*code) : std::nullopt;
  if (!a) return Status::failed;
  if (a->rows() != a->cols()) return mat_err(MatrixError::not_square);
  // The expression text, cut to 60 characters, becomes the operand's name. It has to be set before
  // refuse_nonfinite, which names the operand in its message.
  a->MXName = std::string_view(pm->PMRHSTR).substr(0, 60);
  if (failed(matrix::refuse_nonfinite(*a))) return Status::failed;

  const EigenMethod method = method_of(pm->PMALG);
  const int max_passes = pm->MxIter.value_or(100);
  const NumberFormat format = pm->PMFmt.or_default(-19, 11);
  // Prints the method that is really used, not the number that was typed.
  printf1("Algorithm: %d", static_cast<int>(method));
  if (method == EigenMethod::jacobi) printf1(" [max iterations: %d]", max_passes);
  printf1("\n\n%s\n", pm->PMRHSTR);
  // The matrix is listed before the calculation, so the output shows it even when no solution is
  // found.
  mprd(results(), a->MX, format);

  const EigenResult found = compute(method, a->MX, max_passes);
  if (found.code != EigenCode::solved) {
    return fail("No success in calculations (err=%d).\n", static_cast<int>(found.code));
  }
  if (method == EigenMethod::jacobi) printf1("Required %d iterations.\n", found.passes);
  print_eigenpairs(a->MX, found.system, format);
  return Status::ok;
}

}  // namespace zub
