/*
 * Delivers the records of an nvar command one at a time: next() repeats read() until isel accepts
 * a record, or the records end or fail. The constructor lays views over values_ once, so each read
 * changes what expressions see without rebuilding the context.
 */
#include "data/nvar/record_feed.h"

#include <limits>

#include "store/cases.h"

namespace zub {
namespace {

Index record_limit(const NvarPlan& plan) {
  // An explicit noc= wins over the other rules. Without a source, this limit alone makes read()
  // report the end.
  if (plan.options.VTNOC) return *plan.options.VTNOC;
  if (plan.source) return std::numeric_limits<Index>::max();
  return data_matrix.DMDef ? data_matrix.NOCDM : default_nvar_cases;
}

}  // namespace

RecordFeed::RecordFeed(NvarPlan& plan) : plan_(plan), limit_(record_limit(plan)) {
  values_.VCJVal.resize(plan.VCJMax + 1);
  // The views are made once and not renewed, so VCJVal must have its final size before this loop.
  for (const double& value : values_.VCJVal) columns_.push_back(UnitValues::all(value));

  values_.AVVAL.resize(variable_table.slots.size());
  archive_values_.resize(values_.AVVAL.size());
  for (const VariableId id : plan.variables) {
    if (variable(id).VTypA) archive_values_[id] = UnitValues::all(values_.AVVAL[id]);
  }
  context_ = {.VCJVal = columns_, .MBlnkVal = plan.options.codes.MBlnkVal};
}

EvalContext RecordFeed::record_context() const {
  EvalContext context = context_;
  context.AVVAL = archive_values_;
  return context;
}

RecordStatus RecordFeed::next(Index row) {
  // Records that isel rejects count towards the limit too: with noc=3 and two rejected, one record
  // is delivered before read() returns exhausted.
  while (true) {
    const RecordStatus status = read();
    if (status != RecordStatus::ready || !plan_.isel) return status;
    const std::optional<bool> selected = passes(*plan_.isel, "isel", row, record_context());
    if (!selected) return RecordStatus::failed;
    if (*selected) return RecordStatus::ready;
  }
}

RecordStatus RecordFeed::read() {
  if (plan_.source) {
    if (const RecordStatus status = plan_.source->read(values_); status != RecordStatus::ready) return status;
    count_progress(records_ + 1, Progress::reading);
  }
  return ++records_ > limit_ ? RecordStatus::exhausted : RecordStatus::ready;
}

std::optional<bool> RecordFeed::passes(Evaluator& selection, std::string_view keyword, Index row,
                                       const EvalContext& context) const {
  const EvalResult result = selection.v_eval1(row, context);
  if (!failed(result.error)) return selects(result.value);
  printf1("Can't evaluate %s expression for record %d in case %d.\n", keyword, records_, row + 1);
  prn_emsg2(result.error);
  return std::nullopt;
}

}  // namespace zub
