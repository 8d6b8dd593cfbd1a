#pragma once

// What higher layers have built over the data matrix, and has to go when its cases or variables do.

#include "store/variables.h"

namespace zub {

/// The dependents, in the order in which a change of the current cases discards them.
enum class DependentKind { episodes, sequences, graph, archive };

/// How the store reaches the owner of a dependent.
struct Dependent {
  bool (*uses)(VariableId) = nullptr;       ///< whether it needs this variable; may be null
  void (*discard)(bool verbose) = nullptr;  ///< frees it, saying so if `verbose`; harmless when there is none
};

/// To be called by the owner whenever it builds its data.
void register_dependent(DependentKind kind, Dependent dependent);

bool dependent_uses(DependentKind kind, VariableId id);
void discard_dependent(DependentKind kind, bool verbose);

/// Discards what holds case numbers: the episodes, the sequences and the graph.
void discard_case_dependents(bool verbose);

}  // namespace zub
