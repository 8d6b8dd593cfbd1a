/*
 * Lets the store ask about and discard data owned by higher layers through registered function
 * pointers, one entry for each kind.
 */
#include "store/dependents.h"

#include <array>

namespace zub {
namespace {

Dependent& dependent_of(DependentKind kind) {
  // The size follows from archive being the last enumerator; a kind added after it would index
  // past the end.
  static std::array<Dependent, static_cast<int>(DependentKind::archive) + 1> dependents;
  return dependents[static_cast<int>(kind)];
}

}  // namespace

void register_dependent(DependentKind kind, Dependent dependent) { dependent_of(kind) = dependent; }

bool dependent_uses(DependentKind kind, VariableId id) {
  const auto uses = dependent_of(kind).uses;
  // An unregistered kind uses nothing.
  return uses && uses(id);
}

void discard_dependent(DependentKind kind, bool verbose) {
  if (const auto discard = dependent_of(kind).discard) discard(verbose);
}

void discard_case_dependents(bool verbose) {
  using enum DependentKind;
  for (const DependentKind kind : {episodes, sequences, graph}) discard_dependent(kind, verbose);
}

}  // namespace zub
