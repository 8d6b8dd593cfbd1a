#pragma once

// Dummy groups of lsreg, as in dgrp=[A,B,C]: the effects of a set of dummy variables, weighted by their
// shares of the cases, sum to zero.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "models/model_variables.h"

namespace zub {

struct DummyGroup {
  std::string DGRPDef;  ///< the group as written, brackets included
  Array<int> DGRPVIdx;  ///< its members, as positions among the regressors (from 0)
  Array<double> DGRPW;  ///< for each regressor its share of the group's cases; 0 for the others
};

/// Reads the groups of dgrp=, given as the insides of their brackets, checks that their members are dummy
/// regressors, and prints their shares.
std::optional<std::vector<DummyGroup>> lsreg_dgrp(std::span<const std::string> insides,
                                                  const ModelVariableList& list);

/// Prints for each group the weighted spread of its effects, sqrt(sum of share * (b^2 - var(b))).
/// `coefficient` and `variance` count the regressors from `first`.
void lsreg_d1grp(std::span<const DummyGroup> groups, std::span<const double> coefficient,
                 std::span<const double> variance, Index first, const NumberFormat& format);

}  // namespace zub
