#pragma once

// if(...), else and endif.

#include <optional>
#include <string_view>

#include "base/status.h"

namespace zub {

/// Handles if(...), else and endif, and gives nothing for any other command. With `evaluate` off, an if is
/// not looked at and neither of its branches runs.
std::optional<Status> check_if(std::string_view text, bool evaluate);

/// Whether commands are in a branch that is not taken.
bool in_skipped_branch();

/// The number of open if levels.
int open_conditions();

/// Closes all but the outermost `count` levels, when a failure has cut their endif off.
void close_conditions(int count);

enum class ConditionError { none, not_evaluable, not_scalar };

struct ConditionValue {
  double value = 0;  ///< the magnitude of the result
  ConditionError error = ConditionError::none;

  bool holds() const;
};

/// Evaluates the condition of an if or a while: a matrix expression with a 1 x 1 result.
ConditionValue evaluate_condition(std::string_view expression);

/// The condition in `arguments`, which are "(condition)" and whatever follows.
std::optional<std::string_view> condition_in(std::string_view arguments);

}  // namespace zub
