/*
 * Computes type 5 variables and stores their values in the data matrix, where other expressions
 * read them. An `EpisodeVariables` object picks the variables it needs once, in the order of their
 * definition, and then evaluates them for one piece or for many cases at a given time. Since a
 * variable may read earlier ones, each value is stored before a later variable needs it.
 */
#include "events/episodes/episode_variables.h"

#include <algorithm>
#include <set>

#include "numeric/problem_counters.h"
#include "store/data_access.h"

namespace zub::events {
namespace {

constexpr std::string_view episode_operators[] = {"sn", "org", "des", "ts", "tf"};

/// The type 5 variables that `wanted` holds or depends on, in the order of their definition.
VariableList needed_for(const VariableList& wanted) {
  std::set<VariableId> needed(wanted.begin(), wanted.end());
  VariableList list = all_episode_variables();
  // Runs backwards so that indirect needs are found in one pass. If B reads A and C reads B,
  // wanting C adds B, and reaching B then adds A; a forward pass would already have left A behind.
  for (auto later = list.rbegin(); later != list.rend(); ++later) {
    if (!needed.contains(*later)) continue;
    for (const VariableId earlier : variables_read_by(*later)) needed.insert(earlier);
  }
  std::erase_if(list, [&](VariableId id) { return !needed.contains(id); });
  return list;
}

}  // namespace

bool is_episode_variable(VariableId id) { return variable(id).VTyp == VariableType::episode; }

VariableList all_episode_variables() {
  VariableList list = variable_table.order;
  std::erase_if(list, [](VariableId id) { return !is_episode_variable(id); });
  return list;
}

VariableList variables_read_by(VariableId id) {
  return variable(id).code ? variables_of(*variable(id).code) : VariableList{};
}

EpisodeVariables::EpisodeVariables(const VariableList& wanted) {
  for (const VariableId id : needed_for(wanted)) {
    const std::shared_ptr<const ExprCode>& code = variable(id).code;
    entries_.push_back({id, Evaluator(code)});
    // One variable with state is enough to have all of them evaluated case by case in
    // `compute_at`.
    has_state_ |= code->has_state;
    for (const std::string_view name : episode_operators) reads_episode_ |= uses_operator(*code, name);
  }
}

void EpisodeVariables::compute_for_piece(int current_case, const Episode& piece) {
  if (empty()) return;
  operands_.clear();
  operands_.add(piece);
  compute_case_by_case({.cases = {&current_case, 1}, .episode = operands_.at_their_ends()});
}

void EpisodeVariables::compute_at(double time, std::span<const int> cases,
                                  std::span<const Episode> episodes) {
  operands_.clear();
  if (reads_episode_) {
    // Added in the order of `cases`, so that operand k belongs to unit k. `episodes` is indexed by
    // case number, not by position in `cases`.
    for (const int current_case : cases) operands_.add(episodes[current_case]);
  }
  const EvalContext context{.cases = cases, .episode = operands_.at(time)};
  if (has_state_) {
    compute_case_by_case(context);
  } else {
    compute_column_by_column(context);
  }
}

void EpisodeVariables::compute_case_by_case(const EvalContext& context) {
  for (Index unit = 0; unit < std::ssize(context.cases); ++unit) {
    for (auto& [id, evaluator] : entries_) {
      const EvalResult result = evaluator.v_eval1(unit, context);
      if (failed(result.error)) count_error();
      // A failed value is stored as 0, which replaces whatever the case held before.
      put_data(failed(result.error) ? 0 : result.value, id, context.cases[unit]);
    }
  }
}

void EpisodeVariables::compute_column_by_column(const EvalContext& context) {
  const Index units = std::ssize(context.cases);
  results_.resize(units);
  for (auto& [id, evaluator] : entries_) {
    // Evaluation stops at a unit that fails and is taken up again behind it. With 10 units and a
    // failure at 4, units 0 to 3 are kept, 4 becomes 0 and the next round starts at 5. A failure
    // at the last unit ends the loop.
    for (Index first = 0; first < units;) {
      const UnitError stop = evaluator.evaluate(first, std::span(results_).subspan(first), context);
      if (!stop) break;
      count_error();
      results_[stop.unit] = 0;
      first = stop.unit + 1;
    }
    // The whole column is stored before the next variable is evaluated, as that one may read it.
    for (Index unit = 0; unit < units; ++unit) put_data(results_[unit], id, context.cases[unit]);
  }
}

void EpisodeVariables::count_error() {
  // Counted twice: here for this object, and below among the numerical problems.
  ++errors_;
  count_problem(NumProblem::episode_variable_failed);
}

}  // namespace zub::events
