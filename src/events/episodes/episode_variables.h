#pragma once

// Type 5 variables: those that edef defines, whose values depend on the episode and on process time. A case's
// cell in the data matrix holds the value that was computed for it last.

#include <span>
#include <vector>

#include "events/episodes/operands.h"
#include "expr/evaluator.h"

namespace zub::events {

bool is_episode_variable(VariableId id);

/// All of them, in the order of their definition.
VariableList all_episode_variables();

/// The variables that the definition of `id` names.
VariableList variables_read_by(VariableId id);

/// Computes type 5 variables. A value that cannot be computed is stored as 0 and counted, here and among the
/// numerical problems.
class EpisodeVariables {
 public:
  /// For the type 5 variables in `wanted` and those that they are built on.
  explicit EpisodeVariables(const VariableList& wanted);

  bool empty() const { return entries_.empty(); }

  /// Whether computing them again can give other values, as with random numbers.
  bool has_state() const { return has_state_; }

  /// The number of values that could not be computed.
  Index errors() const { return errors_; }

  /// Computes them for one piece of a case's episode, at its end.
  void compute_for_piece(int current_case, const Episode& piece);

  /// Computes them for the whole episodes of several cases, at one `time`.
  void compute_at(double time, std::span<const int> cases, std::span<const Episode> episodes);

 private:
  struct Entry {
    VariableId id;
    Evaluator evaluator;
  };

  void compute_case_by_case(const EvalContext& context);
  void compute_column_by_column(const EvalContext& context);
  void count_error();

  std::vector<Entry> entries_;  ///< in the order of their definition
  bool has_state_ = false;
  bool reads_episode_ = false;  ///< they need more of an episode than the time
  Index errors_ = 0;
  EpisodeOperands operands_;
  Array<double> results_;
};

}  // namespace zub::events
