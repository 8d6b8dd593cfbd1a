#pragma once

#include <span>
#include <string_view>

#include "expr/operators/operator.h"

namespace zub {

/// All operators.
std::span<const Operator* const> OPS();

/// The operator of this name; null if there is none. Where a name stands for both a bare value and a call
/// (rd), `is_called` decides.
const Operator* find_operator(std::string_view name, bool is_called = true);

}  // namespace zub
