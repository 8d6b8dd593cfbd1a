#pragma once

// The table of estimates that the regression commands share.

#include <span>

#include "command/parameters.h"
#include "models/model_variables.h"
#include "models/regression_data.h"

namespace zub {

/// What the second vector of `prn1_coeff` holds.
enum class Dispersion { variances, standard_errors };

/// Prints the estimates with their standard errors, t ratios and significance, 2 F(|t|) - 1 with the Student
/// t distribution of `dof` degrees of freedom. Rows without a positive `spread`, and all rows when `dof` is
/// not positive, show dashes. With ppar= it also writes each estimate, and its error if there is one, to
/// that file.
void prn1_coeff(const ParameterStore& pm, const ModelVariableList& list, std::span<const double> coeff,
                std::span<const double> spread, Intercept intercept, Index dof, Dispersion kind);

}  // namespace zub
