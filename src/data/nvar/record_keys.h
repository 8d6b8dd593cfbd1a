#pragma once

#include <vector>

#include "data/nvar/new_columns.h"

namespace zub {

/// The values of the new match keys in the current record, before it is known which cases it goes to. The
/// new variables that the keys use are computed in the spare row for that.
class RecordKeys {
 public:
  RecordKeys(const NvarPlan& plan, const RecordFeed& feed);

  /// `row` counts the records that have matched so far.
  Status evaluate(Index row);

  /// They are not rounded to the storage codes of their variables.
  std::span<const double> values() const { return values_; }

 private:
  struct Key {
    VariableId id;
    bool needs_a_case;  ///< it uses an existing variable, so no record can give it a value
    std::optional<Evaluator> definition;
  };

  Failure cannot_evaluate(VariableId id, Index row) const;

  const RecordFeed& feed_;
  Index spare_row_;
  NewColumns ingredients_;
  std::vector<Key> keys_;
  std::vector<double> values_;
};

}  // namespace zub
