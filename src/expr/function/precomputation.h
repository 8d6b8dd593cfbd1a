#pragma once

#include <vector>

#include "expr/code.h"
#include "expr/context.h"

namespace zub {

/// Evaluates the costly parts of `code` that depend on the data only, such as lgam(Y+1), for all `units`,
/// appends the values to `columns` and lets the code refer to them. A part that fails for any unit stays as
/// it is.
void precompute(ExprCode& code, const EvalContext& context, Index units, std::vector<Array<double>>& columns);

}  // namespace zub
