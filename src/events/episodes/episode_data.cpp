/*
 * Holds the one current set of episode data and renews it when its sources have changed. Building
 * is kept apart from installing, so a definition can be tried without touching what is there.
 * Along with the data go the versions of their sources, which are compared on each access.
 * Registration as a dependent lets deletions elsewhere ask whether the data are affected and
 * discard them.
 */
#include "events/episodes/episode_data.h"

#include <algorithm>

#include "base/output.h"
#include "data/deletion.h"
#include "events/episodes/episode_variables.h"
#include "store/cases.h"
#include "store/dependents.h"

namespace zub::events {
namespace {

/// Changes whenever something does that episodes or transition table are computed from.
using Versions = std::vector<std::uint64_t>;

struct EpisodeState {
  EpisodeData data;
  Versions built_from;
};

std::optional<EpisodeState> state;

// Two results are compared as wholes, so the order must stay fixed: weights, weight variable if
// there is one, then the variables of the roles. Split variables are absent because neither
// episodes nor table are computed from them.
Versions current_versions(const EpisodeDefinition& definition) {
  Versions versions{weights_version()};
  if (case_weights.WIVar) versions.push_back(variable(*case_weights.WIVar).version);
  for (const VariableId id : definition.role_variables()) versions.push_back(variable(id).version);
  return versions;
}

/// Whether the episode data need this variable.
bool check_edj(VariableId id) {
  if (!state) return false;
  const auto holds_it = [&](const VariableList& list) {
    return std::count(list.begin(), list.end(), id) > 0;
  };
  const EpisodeDefinition& definition = state->data.definition;
  if (holds_it(definition.role_variables()) || holds_it(definition.SPLITVar)) return true;
  // A variable also counts as needed if only a type 5 variable reads it.
  const VariableList dependent = all_episode_variables();
  return std::any_of(dependent.begin(), dependent.end(),
                     [&](VariableId other) { return holds_it(variables_read_by(other)); });
}

}  // namespace

std::optional<EpisodeData> build_episode_data(EpisodeDefinition definition) {
  std::optional<Array<Episode>> episodes = check_edat(definition);
  if (!episodes) return std::nullopt;
  std::optional<TransitionTable> table = tabulate_transitions(*episodes, definition.MaxTran);
  if (!table) return std::nullopt;
  // The definition may be moved only here, after both steps above have read it.
  return EpisodeData{std::move(definition), std::move(*episodes), std::move(*table)};
}

void set_episode_data(EpisodeData data) {
  // Taken before the next line moves `data` away.
  Versions versions = current_versions(data.definition);
  state = {std::move(data), std::move(versions)};
  register_dependent(DependentKind::episodes, {.uses = check_edj, .discard = edat_off});
}

bool EDAvail() { return state.has_value(); }

const EpisodeData* current_episodes() {
  if (state->built_from != current_versions(state->data.definition)) {
    // Builds from a copy of the definition, so `state` stays whole until the outcome is known.
    // Type 5 variables survive a successful rebuild, while a failed one deletes them.
    std::optional<EpisodeData> rebuilt = build_episode_data(state->data.definition);
    if (!rebuilt) {
      edat_off(true);
      return nullptr;
    }
    set_episode_data(std::move(*rebuilt));
  }
  // Points into `state`, so it must not be used after `edat_off`.
  return &state->data;
}

void edat_off(bool verbose) {
  const bool existed = state.has_value();
  state.reset();  // first, so that the deletion below does not come back here
  delete_variables(all_episode_variables());
  if (verbose && existed) printf1("Deallocated episode data structures.\n");
}

std::vector<SortedCases> sort_ed(const EpisodeData& data) {
  if (!data.definition.ts.is_constant()) printf1("Sorting episodes according to starting times.\n");
  if (!data.definition.tf.is_constant()) printf1("Sorting episodes according to ending times.\n");

  // The rows of the table have counted the episodes of each origin, so that each list takes its room once.
  std::vector<Order> cases(data.table.origins.size());
  std::vector<Index> sizes(cases.size());
  for (const TransitionRow& row : data.table.rows) {
    // An origin has a row for each destination: rows with 20 and 30 episodes reserve room for 50.
    if (const auto origin = data.table.find_origin(row.SnTran, row.OrgTran)) sizes[*origin] += row.TranNE;
  }
  for (Index i = 0; i < std::ssize(cases); ++i) cases[i].reserve(sizes[i]);
  for (int i = 0; i < std::ssize(data.episodes); ++i) {
    const Episode& episode = data.episodes[i];
    // The index of an episode is also its case number, so the lists hold cases, in ascending order
    // before sorting.
    if (const auto origin = data.table.find_origin(episode.sn, episode.org)) cases[*origin].push_back(i);
  }
  std::vector<SortedCases> sorted;
  // Keeps the order of the table's origins, so that list i belongs to origin i.
  for (Order& of_origin : cases) sorted.push_back(sort_cases(data.episodes, std::move(of_origin)));
  return sorted;
}

}  // namespace zub::events
