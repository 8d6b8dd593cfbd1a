#pragma once

// The order of a rate model's parameters: by transition, then by term, and within a term first the constants
// and then the covariates.

#include <optional>
#include <span>
#include <vector>

#include "base/writer.h"
#include "events/episodes/episode_data.h"
#include "events/rate/covariate_definitions.h"

namespace zub::events {

struct RateParameter {
  Term term = Term::A;
  std::optional<VariableId> covariate;  ///< none for a constant
  int rank =
      0;  ///< from 0: the period that it belongs to, or its place among the coefficients of a polynomial
};

/// Parameters that stand next to each other.
struct ParameterRange {
  Index first = 0;
  Index count = 0;

  Index end() const { return first + count; }

  /// The parameter `offset` places into the range, alone.
  ParameterRange single(Index offset) const { return {first + offset, 1}; }

  /// The range without its first `offset` parameters.
  ParameterRange from(Index offset) const { return {first + offset, count - offset}; }

  /// Its part of a vector that has an element for every parameter.
  template <class Vector>
  auto of(Vector& values) const {
    return std::span(values).subspan(first, count);
  }
};

/// The parameters of one transition.
struct TransitionParameters {
  ParameterRange all;
  std::vector<ParameterRange> terms;  ///< of each term that the model has, in the order of their letters
};

struct RateParameterLayout {
  std::vector<RateParameter> parameters;
  std::vector<TransitionParameters> transitions;  ///< in the order of the transition table

  /// The number of parameters.
  Index NParm() const { return std::ssize(parameters); }

  /// The covariates of some parameters, in their order.
  VariableList covariates(ParameterRange range) const;
};

/// All that is known of a model before it is estimated.
struct RateSetup {
  const EpisodeData& data;
  ModelChoice model;
  TermSet XMFlg;  ///< the terms that it has
  RateParameterLayout layout;
};

/// Fails, with a message, when there would be no parameters or too many.
std::optional<RateParameterLayout> build_pvec(const ModelChoice& model, TermSet terms, Index transitions,
                                              const CovariateDefinitionTable& definitions);

/// Writes transitions and parameters to a protocol, as numeric codes.
void write_layout(Writer& protocol, const RateSetup& setup);

}  // namespace zub::events
