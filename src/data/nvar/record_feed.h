#pragma once

#include <cmath>

#include "base/constants.h"
#include "data/nvar/plan.h"

namespace zub {

/// Whether the value of a selecting expression of nvar says yes.
inline bool selects(double value) { return !(std::abs(value) < EPSI2); }

/// The records that an nvar command uses: those that noc= admits and isel selects. Without a source they
/// are empty.
class RecordFeed {
 public:
  explicit RecordFeed(NvarPlan& plan);
  RecordFeed(const RecordFeed&) = delete;
  RecordFeed& operator=(const RecordFeed&) = delete;

  /// Moves on to the next record, which is meant for `row`.
  RecordStatus next(Index row);

  /// The records read so far, selected or not.
  Index records() const { return records_; }

  const RecordValues& values() const { return values_; }
  const RecordSource* source() const { return plan_.source.get(); }

  /// For expressions on a stored row and the current record.
  const EvalContext& context() const { return context_; }

  /// For expressions on the current record before it is stored.
  EvalContext record_context() const;

  /// Makes the operator `case` count on from the records written directly.
  void set_records_written(Index count) { context_.GDNRec = count; }

  /// Whether the selection `keyword` chooses the current record, stored in `row`; nothing after an error.
  std::optional<bool> passes(Evaluator& selection, std::string_view keyword, Index row) const {
    return passes(selection, keyword, row, context_);
  }

 private:
  RecordStatus read();
  std::optional<bool> passes(Evaluator& selection, std::string_view keyword, Index row,
                             const EvalContext& context) const;

  NvarPlan& plan_;
  Index limit_;  ///< the most records to use
  Index records_ = 0;
  RecordValues values_;
  std::vector<UnitValues> columns_;
  std::vector<UnitValues> archive_values_;
  EvalContext context_;
};

}  // namespace zub
