/*
 * Covers the steps around a sequence command's own output. `read_request` yields the parameters,
 * structure and cases; the command then writes its columns and closes a record with `end_record`,
 * which appends the v= values. Afterwards the count goes to a report function and to
 * `begin_description`. The command describes its own columns, in the order written, before a
 * finishing function adds those of v=.
 */
#include "sequence/records.h"

#include <limits>

#include "sequence/structure_table.h"
#include "store/data_access.h"

namespace zub::sequence {

std::optional<Request> read_request(Command& command, std::string_view title, Need file) {
  if (!command.check_cmd(Echo::short_form)) return std::nullopt;
  printf1("%s\n", title);
  const ParameterStore* pm = command.parm(Rhs::output_file, file, Sel::applied);
  const SequenceStructure* structure = pm ? seq_getsn(pm->PMSN) : nullptr;
  if (!structure) return std::nullopt;
  // `Request` refers to the structure in the table, so it must not be used once that structure is
  // freed.
  return Request{*pm, *structure, pm->selection.cases()};
}

void seq_pvar(const ParameterStore& pm, Index current_case) {
  for (const VariableId id : pm.PMVIdx)
    pm.PMFd->number(variable(id).record_format(), get_data(id, current_case));
}

void end_record(const ParameterStore& pm, Index current_case) {
  seq_pvar(pm, current_case);
  pm.PMFd->newline();
}

void prn_ssel(const ParameterStore& pm, const Order& cases) {
  if (pm.selection.SVEFlg()) printf1("Number of selected cases: %d\n", cases.size());
}

Status report_records(const ParameterStore& pm, Index records) {
  if (failed(pm.PMFd->check())) return Status::failed;
  printf1("%d records written to: %s\n", records, pm.PMFd->name());
  return Status::ok;
}

Status report_output_records(const ParameterStore& pm, Index records) {
  if (failed(pm.PMFd->check())) return Status::failed;
  printf1("%d records written to output file: %s\n", records, pm.PMFd->name());
  return Status::ok;
}

std::optional<DescriptionWriter> begin_description(const ParameterStore& pm, Index records,
                                                   ColumnStyle style) {
  if (!pm.PMZUBFd || records == 0) return std::nullopt;
  DescriptionWriter description(*pm.PMZUBFd, pm.PMFd->name(), records);
  // Holds for the columns that the caller adds next; `finish_description` sets a style again
  // before those of v=.
  description.set_style(style);
  return description;
}

void finish_description(DescriptionWriter& description, const ParameterStore& pm, ColumnStyle style) {
  description.set_style(style);
  for (const VariableId id : pm.PMVIdx) description.column(declaration(id));
  description.finish();
}

void finish_unlabelled_description(DescriptionWriter& description, const ParameterStore& pm) {
  for (const VariableId id : pm.PMVIdx) {
    description.column(
        formatted("%s %s%s", variable(id).VName, storage_part(id), format_part(variable(id).VPFmt)));
  }
  description.finish();
}

std::string_view storage_for(Index largest) {
  // 32767 still gives "<2>", 32768 gives "<5>".
  return largest <= std::numeric_limits<std::int16_t>::max() ? "<2>" : "<5>";
}

std::string_view storage_for_states(const SequenceStructure& structure) {
  // Negating the lowest code lets a far negative missing state count: states up to 5 with a lowest
  // code of -40000 give "<5>".
  return storage_for(std::max<Index>(structure.SeqSTNI.back(), -Index{structure.lowest_code}));
}

}  // namespace zub::sequence
