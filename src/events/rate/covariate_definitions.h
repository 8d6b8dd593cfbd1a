#pragma once

// The items xa(...) to xd(...) of rate, which say what covariates enter which term of which transition.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "events/episodes/transition_table.h"
#include "events/rate/models.h"
#include "store/variables.h"

namespace zub::events {

struct CovariateDefinition {
  Term VTerm;           ///< the term
  int transition;       ///< its place in the transition table
  VariableList VNIVar;  ///< the covariates; none when the definition only switches the term on
};

using CovariateDefinitionTable = std::vector<CovariateDefinition>;

/// Reads items like "xa(0,1)=X,Y" or "xb(0,1,2)=1", or says what is wrong with one.
std::optional<CovariateDefinitionTable> get_rvar(std::span<const std::string> items,
                                                 const TransitionTable& table);

/// The terms that have a definition for any transition.
TermSet defined_terms(const CovariateDefinitionTable& definitions);

}  // namespace zub::events
