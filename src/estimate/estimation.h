#pragma once

// The sequence that every model command runs once it has read its parameters and built its model.

#include <functional>
#include <optional>
#include <span>

#include "estimate/estimates.h"
#include "estimate/model_function.h"
#include "estimate/options.h"

namespace zub {

struct ParameterStore;

/// What a command adds to the sequence, in the order in which it happens. Any step may be left out.
struct ModelSteps {
  /// After the options have been reported; may still change `DScal`.
  std::function<void(EstimationOptions&)> after_options;

  /// Replaces the zeros in `Par` when the user gave no start values.
  std::function<void(std::span<double> Par)> default_start;

  std::function<void(std::span<const double> Par)> print_start;

  /// After the protocol has been begun, before the constraints are read.
  std::function<void()> before_constraints;

  /// May refuse to estimate `NParm1` free parameters.
  std::function<Status(Index NParm1)> check_free_parameters;

  /// Prints the table of estimates, between the report on convergence and that on values and files. Without
  /// a table there are no reports.
  std::function<void(const Estimates&)> print_table;
};

/// Estimates `model`: reports the options, gets the start values, begins the protocol, reads the constraints,
/// minimises, computes the covariances, writes the result files and matrices, and reports. A search that does
/// not converge is no failure: see `Estimates::LConv`.
std::optional<Estimates> run_estimation(const ParameterStore& pm, ModelFunction& model,
                                        EstimationOptions options, const ModelSteps& steps);

}  // namespace zub
