#pragma once

// The items prate(...)=file of rate: tables of the estimated functions for given values of the covariates.

#include <span>

#include "command/command.h"
#include "events/rate/cox/partial_likelihood.h"
#include "events/rate/parametric/rate_function.h"

namespace zub::events {

/// An estimated model, and what computes its tables. The discrete-time models have neither.
struct FittedModel {
  const RateSetup& setup;
  std::span<const double> estimates;
  RateFunction* function = nullptr;  ///< of a parametric model in continuous time
  CoxLikelihood* cox = nullptr;      ///< of the Cox model
};

/// Writes the tables of all items. A faulty item is reported and skipped.
void prate(const FittedModel& fitted, const ParameterStore& pm, CommandFiles& files);

/// The tables are written to their files only after the estimation, so a file that another output or an
/// input of the command already holds is refused at the start: "Error: can't open: name".
Status check_table_files(const ParameterStore& pm, const CommandFiles& files);

}  // namespace zub::events
