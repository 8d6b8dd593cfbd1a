#pragma once

#include "base/status.h"
#include "expr/context.h"
#include "expr/function/user_function.h"

namespace zub {

/// The units over which a user's function is summed when they are not the cases: the pieces of the episodes.
class UnitSource {
 public:
  virtual ~UnitSource() = default;

  /// Prints a line that says what the units are.
  virtual void describe() const = 0;

  /// Gathers what `function` reads of the units. Called once, before the two below.
  virtual Status gather(const UserFunction& function) = 0;

  virtual Index size() const = 0;

  /// Where the function finds each unit's case and values. Its storage lasts as long as the source.
  virtual EvalContext context() const = 0;
};

}  // namespace zub
