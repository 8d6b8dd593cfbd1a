/*
 * Sorts new variables by how they get their values and fills their columns. The constructor writes
 * constants at once and lists the others; store then takes strings, copied numbers and computed
 * definitions for the current record of the feed. Definitions that read their own case only can be
 * put off with defer_computed and evaluated later by compute, many rows at a time. Whole-column
 * definitions wait for put_t4var, which works on a finished range of rows.
 */
#include "data/nvar/new_columns.h"

#include <algorithm>

#include "store/data_access.h"

namespace zub {

NewColumns::NewColumns(const VariableList& variables, const RecordFeed& feed)
    : feed_(feed), variables_(variables) {
  for (const VariableId id : variables) {
    Variable& entry = modify_variable(id);
    switch (entry.VTyp) {
      case VariableType::string: strings_.push_back(id); break;
      case VariableType::constant: entry.VDPtr.put(0, *as_constant(*entry.code)); break;
      case VariableType::whole_column:
        whole_column_.push_back({id, &entry.VDPtr, Evaluator(entry.code)});
        break;
      default: add_ordinary(id);
    }
  }
}

// The addresses of the column and the number are kept for later rows, so the variable entries and
// the feed's values must not move while this object lives.
void NewColumns::add_ordinary(VariableId id) {
  Variable& entry = modify_variable(id);
  // An archive variable with a definition to compute is in both lists: its archive value is stored
  // first and the definition's value then replaces it.
  if (entry.VTypA) copied_.push_back({&entry.VDPtr, &feed_.values().AVVAL[id]});
  if (!entry.code) return;
  if (const auto number = as_record_column(*entry.code)) {
    (entry.VDPtr.holds_floats() ? copied_floats_ : copied_)
        .push_back({&entry.VDPtr, &feed_.values().VCJVal[*number]});
  } else {
    computed_.push_back({id, &entry.VDPtr, Evaluator(entry.code)});
  }
}

std::optional<DefinitionError> NewColumns::store(Index row, const EvalContext& context) {
  for (const VariableId id : strings_) put_str(feed_.source()->text(id), id, row);
  for (const Copied& target : copied_floats_) target.column->put_float(row, *target.value);
  for (const Copied& target : copied_) target.column->put(row, *target.value);
  if (deferred_) return std::nullopt;
  // The copied values of the row are in place by now. The first definition that fails leaves the
  // later ones of this row unevaluated.
  for (Computed& target : computed_) {
    const EvalResult result = target.definition.v_eval1(row, context);
    if (failed(result.error)) return DefinitionError{target.id, result.error};
    target.column->put(row, result.value);
  }
  return std::nullopt;
}

Status NewColumns::store_or_report(Index row, std::string_view case_kind) {
  const std::optional<DefinitionError> fault = store(row, feed_.context());
  if (!fault) return Status::ok;
  report(*fault, row, case_kind, feed_.records());
  return Status::failed;
}

// One definition that reads more than its case keeps all of them in store.
bool NewColumns::defer_computed() {
  deferred_ = !computed_.empty() && std::ranges::all_of(computed_, [](const Computed& target) {
    return reads_its_case_only(target.definition.code());
  });
  return deferred_;
}

Status NewColumns::compute(Index first, std::span<const Index> records) {
  // A variable at a time. One that fails ends the rows that the variables after it need: in each row the
  // variables are computed in their order, and the first that fails ends the filling.
  Index end = first + std::ssize(records);
  std::optional<DefinitionError> fault;
  values_.resize(records.size());
  for (Computed& target : computed_) {
    // Rows 100 to 149 start with end 150. If one variable fails at row 120, its values for 100 to
    // 119 are written and end becomes 120; a later variable that fails at row 110 replaces the
    // fault, as its row comes first.
    const std::span<double> values = std::span(values_).first(end - first);
    const UnitError stop = target.definition.evaluate(first, values, feed_.context());
    target.column->write(first, values.first((stop ? stop.unit : end) - first));
    if (!stop) continue;
    end = stop.unit;
    fault = DefinitionError{target.id, stop.error};
  }
  if (!fault) return Status::ok;
  report(*fault, end, "case", records[end - first]);
  return Status::failed;
}

void NewColumns::report(const DefinitionError& fault, Index row, std::string_view case_kind,
                        Index records) const {
  printf1("Can't evaluate variable %s for %s %d.\n", variable(fault.id).VName, case_kind, row + 1);
  if (feed_.source()) printf1("Evaluation based on data file record %d.\n", records);
  prn_emsg2(fault.error);
}

Status NewColumns::put_t4var(CaseRange range) {
  EvalContext context = feed_.context();
  context.VCJVal = {};  // the records of these rows are gone
  for (Computed& target : whole_column_) {
    const EvalError error = target.definition.v_eval2(range, target.id, context);
    if (!failed(error)) continue;
    // range.last is one past the last row, so rows 0 to 9 are reported as cases 1 - 10.
    printf1("\nCan't evaluate variable %s in block containing cases %d - %d.\n", variable(target.id).VName,
            range.first + 1, range.last);
    prn_emsg2(error);
    return Status::failed;
  }
  return Status::ok;
}

void NewColumns::resize(Index rows) {
  for (const VariableId id : variables_) modify_variable(id).VDPtr.resize(rows);
}

void NewColumns::cpy_dmrow(Index from, Index to) {
  if (from == to) return;
  for (const VariableId id : variables_) put_data(get_data(id, from), id, to);
  for (const VariableId id : strings_) put_str(get_str(id, from), id, to);
}

void NewColumns::put_no_match(Index row, double code) {
  for (const VariableId id : variables_) {
    if (variable(id).VTyp != VariableType::constant || feed_.records() == 0) put_data(code, id, row);
  }
  // Strings went through the loop above too, so their blanks must come last.
  for (const VariableId id : strings_) put_str("", id, row);
}

}  // namespace zub
