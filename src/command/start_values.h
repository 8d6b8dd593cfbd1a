#pragma once

#include <optional>

#include "base/array.h"

namespace zub {

struct ParameterStore;

/// The start values of an iterative method, with the bounds that the interval commands use.
struct StartValues {
  Array<double> values;  ///< 0 where none was given
  Array<double> lower;   ///< the value less 1 where none was given
  Array<double> upper;   ///< the value plus 1 where none was given
  bool DSVFlg = false;   ///< at least one value was given
};

/// Takes `n` start values from xp=, or else from the file of dsv=, and says so.
std::optional<StartValues> get_dsv(const ParameterStore& pm, Index n);

}  // namespace zub
