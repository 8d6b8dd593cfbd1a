#pragma once

#include "expr/context.h"

namespace zub {

/// The units over which a user's function is summed when they are not the cases: the pieces of the episodes.
class UnitSource {
 public:
  virtual ~UnitSource() = default;

  /// Prints a line that says what the units are.
  virtual void describe() const = 0;

  virtual Index size() const = 0;

  /// Where the function finds each unit's case and values. Its storage lasts as long as the source.
  virtual EvalContext context() const = 0;
};

}  // namespace zub
