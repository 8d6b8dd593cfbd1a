/*
 * Turns the defined structures into data files in one of four record layouts, and builds sequence
 * files from episode rows or random numbers. `seqpd` refreshes the structures, then a
 * `StateWriter` spreads their states over the common time axis, case by case, and counts the
 * records; the description comes last because it needs that count. The describing methods mirror
 * the writing ones, so a column changed in one has to change in the other. `seqpe` and `seqrd` use
 * no defined structure and write straight to the output file.
 */
#include "sequence/state_data.h"

#include <cmath>

#include "base/conversion.h"
#include "command/finite_values.h"
#include "numeric/random.h"
#include "sequence/records.h"
#include "sequence/structure_table.h"
#include "store/data_access.h"

namespace zub::sequence {
namespace {

/// What one record of seqpd stands for, numbered as in m=.
enum class Layout { per_case = 1, per_structure = 2, per_time = 3, per_episode = 4 };

/// Writes the records of seqpd.
class StateWriter {
 public:
  // Needs at least one defined structure, already refreshed, since `structures_` and `axis_` are
  // filled from the table on construction. A value of m= outside 2 to 4 falls back to one record
  // per case.
  explicit StateWriter(const ParameterStore& pm)
      : pm_(pm),
        out_(*pm.PMFd),
        layout_(pm.PMM >= 2 && pm.PMM <= 4 ? static_cast<Layout>(pm.PMM) : Layout::per_case) {}

  void write_case(Index i) {
    std::vector<CaseStates> sequences;
    // `sequences` runs parallel to `structures_`, so one index serves both; the episode layout
    // uses just the first entry.
    for (const SequenceStructure* structure : structures_) sequences.push_back(structure->states_of(i));
    switch (layout_) {
      case Layout::per_case: return write_wide(i, sequences);
      case Layout::per_structure: return write_structures(i, sequences);
      case Layout::per_time: return write_times(i, sequences);
      case Layout::per_episode: return write_episodes(i, sequences.front());
    }
  }

  Index records() const { return records_; }

  void describe() const {
    auto description = begin_description(pm_, records_, ColumnStyle::two_places);
    if (!description) return;
    description->column("CASE <5>[6.0]", "case number");
    switch (layout_) {
      case Layout::per_case: describe_wide(*description); break;
      case Layout::per_structure: describe_structures(*description); break;
      case Layout::per_time: describe_times(*description); break;
      case Layout::per_episode: describe_episodes(*description); break;
    }
    finish_description(*description, pm_, ColumnStyle::two_places);
  }

 private:
  void write_states(const CaseStates& states) {
    // The common axis gives structures of different length the same number of columns: if it runs
    // from 0 to 9, a structure that ends at 4 gets -1 at times 5 to 9.
    for (Index t = axis_.first; t <= axis_.last; ++t) out_.print("%2d ", states.seq_sget(t));
  }

  // The four layouts close their records here, which keeps `records_` equal to the number of lines
  // written.
  void finish_record(Index i) {
    end_record(pm_, i);
    ++records_;
  }

  void write_wide(Index i, std::span<const CaseStates> sequences) {
    out_.print("%6d ", i + 1);
    for (const CaseStates& states : sequences) write_states(states);
    finish_record(i);
  }

  void write_structures(Index i, std::span<const CaseStates> sequences) {
    for (Index s = 0; s < std::ssize(sequences); ++s) {
      out_.print("%6d %2d ", i + 1, structures_[s]->number);
      write_states(sequences[s]);
      finish_record(i);
    }
  }

  void write_times(Index i, std::span<const CaseStates> sequences) {
    for (Index t = axis_.first; t <= axis_.last; ++t) {
      out_.print("%6d %4d ", i + 1, t);
      for (const CaseStates& states : sequences) out_.print("%2d ", states.seq_sget(t));
      finish_record(i);
    }
  }

  // Writes a spell when the state changes or the axis ends. States 1 1 2 2 at times 0 to 3 give
  // spell 1 from 0 to 2 with origin 1 and destination 2, then spell 2 from 2 to 3 with 2 as both
  // origin and destination. An axis of one time point gives no record.
  void write_episodes(Index i, const CaseStates& states) {
    Index spell = 0;
    Index start = axis_.first;
    for (Index t = start + 1; t <= axis_.last; ++t) {
      const int origin = states.seq_sget(start);
      if (states.seq_sget(t) == origin && t < axis_.last) continue;
      out_.print("%6d %2d %2d %2d %4d %4d ", i + 1, ++spell, origin, states.seq_sget(t), start, t);
      finish_record(i);
      start = t;
    }
  }

  void describe_wide(DescriptionWriter& description) const {
    for (const SequenceStructure* structure : structures_) {
      for (Index t = axis_.first; t <= axis_.last; ++t) {
        // The loops nest as in `write_wide`. Names count structures from 0, so structure 1 at time
        // 0 becomes Y0_0.
        description.column(
            formatted("Y%d_%d %s[2.0]", structure->number - 1, t, storage_for_states(*structure)),
            formatted("state in seq %d, time %d", structure->number, t));
      }
    }
  }

  void describe_structures(DescriptionWriter& description) const {
    std::string_view widest;
    for (const SequenceStructure* structure : structures_) {
      // Compares the storage codes as text: "<5>" sorts after "<2>", and the empty start before
      // both. The structures share these columns, so the widest code has to serve.
      widest = std::max(widest, storage_for_states(*structure));
    }
    description.column("SN   <2>[2.0]", "sequence number");
    for (Index t = axis_.first; t <= axis_.last; ++t) {
      description.column(formatted("Y%-3d %s[2.0]", t, widest), formatted("state at time %d", t));
    }
  }

  void describe_times(DescriptionWriter& description) const {
    description.column("TIME <5>[4.0]", "time");
    for (const SequenceStructure* structure : structures_) {
      description.column(formatted("Y%-3d %s[2.0]", structure->number - 1, storage_for_states(*structure)),
                         formatted("state in seq %d", structure->number));
    }
  }

  void describe_episodes(DescriptionWriter& description) const {
    // A spell ends at least one time point after it starts, so spell numbers stay below the length
    // of the axis.
    description.column(formatted("SN   %s[2.0]", storage_for(axis_.length())), "spell number");
    description.column("ORG  <5>[2.0]", "origin state");
    description.column("DES  <5>[2.0]", "destination state");
    description.column("TS   <5>[4.0]", "starting time");
    description.column("TF   <5>[4.0]", "ending time");
  }

  const ParameterStore& pm_;
  Writer& out_;
  Layout layout_;
  std::vector<const SequenceStructure*> structures_ = defined_structures();
  TimeAxis axis_ = common_time_axis();
  Index records_ = 0;
};

// Cuts off the fraction, so that 2.9 counts as 2 when ids and times are compared.
double whole_value(VariableId id, Index row) { return std::trunc(get_data(id, row)); }

/// The states at the time points of tp= that the episodes in the rows from `first` to before `end` give.
Array<int> states_from_episodes(const ParameterStore& pm, Index first, Index end) {
  Array<int> states(pm.PMTP.size(), no_state);
  for (Index row = first; row < end; ++row) {
    const double start = whole_value(*pm.PMTS, row);
    const double finish = whole_value(*pm.PMTF, row);
    const int state = saturated_int(get_data(*pm.PMORG, row));
    for (Index k = 0; k < std::ssize(states); ++k) {
      const double time = std::trunc(pm.PMTP[k]);
      // The finish time lies outside the episode: state 1 from 0 to 3 and state 2 from 3 to 5 give
      // state 2 at time 3 and -1 at time 5. Where episodes overlap, the later row wins.
      if (start <= time && time < finish) states[k] = state;
    }
  }
  return states;
}

}  // namespace

Status seqpd(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  printf1("Printing sequence data.\n");
  // `common_time_axis` reads the first table entry without a test, so an empty table has to be
  // turned away before the writer is built.
  if (defined_structures().empty()) return fail(Message::no_sequence_data);
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required, Sel::applied);
  if (!pm || failed(refresh_structures())) return Status::failed;

  const Order cases = pm->selection.cases();
  StateWriter writer(*pm);
  for (const int i : cases) writer.write_case(i);
  prn_ssel(*pm, cases);
  if (failed(report_output_records(*pm, writer.records()))) return Status::failed;
  writer.describe();
  return Status::ok;
}

Status seqpe(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  printf1("Creating sequences from episodes.\n");
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  if (!pm) return Status::failed;
  if (!pm->PMID || !pm->PMORG || !pm->PMTS || !pm->PMTF || pm->PMTP.empty()) {
    return fail(Message::bad_variable_list);
  }
  const VariableId origin = *pm->PMORG;
  if (failed(refuse_noncategorical({&origin, 1}, CategoryStore::narrow))) return Status::failed;

  Index units = 0;
  // A unit is a stretch of adjacent rows with equal id, so its rows must stand together. Ids 7 7 8
  // give a unit of rows 0 and 1, then one of row 2; `end++` hands the old end to `first` and moves
  // `end` one row beyond it.
  for (Index first = 0, end = 1; first < data_matrix.NOC; first = end++) {
    while (end < data_matrix.NOC && whole_value(*pm->PMID, end) == whole_value(*pm->PMID, first)) ++end;
    pm->PMFd->print("%6d ", ++units);
    for (const int state : states_from_episodes(*pm, first, end)) pm->PMFd->print("%2d ", state);
    // The v= values come from the first row of the unit.
    end_record(*pm, first);
  }
  if (failed(report_output_records(*pm, units))) return Status::failed;
  return Status::ok;
}

Status seqrd(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  printf1("Creating random sequences.\n");
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  if (!pm) return Status::failed;

  const int states = pm->PMNS >= 1 ? pm->PMNS : 2;
  const int length = std::max(pm->PMLEN, 1);
  printf1("Sequence length: %d, number of states: %d\n", length, states);
  for (Index k = 1; k <= pm->PMNOC; ++k) {
    pm->PMFd->print("%6d ", k);
    // Truncation and the added 1 make states count from 1: with 3 states, a draw of 0.5 gives 1.5,
    // then 1, then state 2.
    for (int t = 0; t < length; ++t) pm->PMFd->print("%2d ", static_cast<int>(states * random1()) + 1);
    pm->PMFd->newline();
  }
  if (failed(pm->PMFd->check())) return Status::failed;
  printf1("%d sequences written to output file: %s\n", pm->PMNOC, pm->PMFd->name());
  return Status::ok;
}

}  // namespace zub::sequence
