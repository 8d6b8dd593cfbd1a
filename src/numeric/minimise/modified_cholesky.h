#pragma once

// Cholesky factors of Hessians that need not be positive definite. A factor L is the lower triangle of a
// square matrix.

#include <optional>
#include <span>

#include "base/matrix.h"

namespace zub {

/// The largest amount that the modified factorisation of Schnabel and Eskow (1990) adds to a diagonal element
/// of the symmetric matrix H; 0 when H is safely positive definite.
double modchl(Matrix H);

/// The factor of H + modchl(H) I; nothing only when rounding defeats the shift.
std::optional<Matrix> choldr(Matrix H);

/// Solves L x = b.
Array<double> forslv(const Matrix& L, std::span<const double> b);

/// Solves L' x = b.
Array<double> bakslv(const Matrix& L, std::span<const double> b);

/// Solves L L' x = -gradient.
Array<double> newton_step(const Matrix& L, std::span<const double> gradient);

}  // namespace zub
