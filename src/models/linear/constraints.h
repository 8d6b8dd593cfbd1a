#pragma once

// Linear constraints on the coefficients of a regression, as in lsecon=b1-2*b3=0.5 and lsicon=b2=0.

#include <optional>
#include <span>
#include <string>

#include "base/matrix.h"

namespace zub {

/// The rows [E f] of the equalities E b = f and [G h] of the inequalities G b >= h, each with one column per
/// coefficient and the right-hand side last.
struct LinearConstraints {
  Matrix equalities;
  Matrix inequalities;
};

/// Reads and echoes the lsecon= and lsicon= items, each with its keyword. bi is regressor i, and b0 the
/// intercept when there is one (`minidx` 0); `maxidx` is the number of regressors. A coefficient named twice
/// in one constraint keeps its last factor.
std::optional<LinearConstraints> p_con(std::span<const std::string> items, int minidx, int maxidx);

}  // namespace zub
