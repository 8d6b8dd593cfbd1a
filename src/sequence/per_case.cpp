/*
 * Writes one record per case about its own sequence: its length and gaps (seqlg), its changes,
 * durations and episodes (seqgc), or 0/1 indicators of its states at chosen times (seqsi). The
 * three commands share one course: read_request supplies the parameters, the structure and the
 * selected cases, a loop prints a record and closes it with end_record, and then the number of
 * records is reported and the description file written. seqlg and seqgc work on runs of equal
 * states, which find_gaps and characterise reduce to a few numbers. The columns in each describe
 * function must keep the order in which its command prints them.
 */
#include "sequence/per_case.h"

#include <algorithm>

#include "base/conversion.h"
#include "sequence/records.h"

namespace zub::sequence {
namespace {

/// The runs of missing states in a sequence that begins and ends with a valid one.
struct Gaps {
  Index total = 0;
  Index shortest = 0;
  Index longest = 0;
  Index count = 0;
};

// Neighbouring missing runs add up to one gap, even if their codes differ: missing runs of 2 and 1
// between valid states give one gap of 3. A gap is entered when the next valid run is reached, so
// one still open at the end would not count; this relies on the last run being valid. Without gaps
// the four numbers stay 0.
Gaps find_gaps(std::span<const StateRun> observed) {
  Gaps gaps;
  Index length = 0;
  for (const StateRun& run : observed) {
    if (!is_state(run.code)) {
      length += run.length;
    } else if (length > 0) {
      gaps.total += length;
      // The first gap is taken as it is, because a minimum with the initial 0 would stay 0.
      gaps.shortest = gaps.count++ == 0 ? length : std::min(gaps.shortest, length);
      gaps.longest = std::max(gaps.longest, length);
      length = 0;
    }
  }
  return gaps;
}

void describe_gaps(const ParameterStore& pm, Index records) {
  auto description = begin_description(pm, records, ColumnStyle::plain);
  if (!description) return;
  description->column("CASE <5>[6.0]", "case number");
  description->column("TS   <5>[6.0]", "starting time");
  description->column("TF   <5>[6.0]", "ending time");
  description->column("SLEN <5>[6.0]", "sequence length");
  description->column("GLEN <5>[6.0]", "total gap length");
  description->column("GMIN <5>[6.0]", "minimum gap length");
  description->column("GMAX <5>[6.0]", "maximum gap length");
  description->column("NGAP <5>[6.0]", "number of gaps");
  finish_description(*description, pm, ColumnStyle::plain);
}

/// The arrays have an entry for each state and a last one for missing states.
struct Characteristics {
  Index different_states = 0;
  // Starts at -1 because the first run opens an episode without being a change.
  Index changes = -1;
  Array<Index> durations;
  Array<Index> episodes;
};

// Example: runs of state 1 for 3, state 2 for 2 and state 1 for 1 give 2 different states, 2
// changes, durations 4 and 2, and episodes 2 and 1. Without runs, changes stays at -1, so callers
// leave out empty sequences.
Characteristics characterise(const SequenceStructure& structure, std::span<const StateRun> observed) {
  const Array<Index> zeros(structure.SeqSTN() + 1);
  Characteristics result{.durations = zeros, .episodes = zeros};
  for (std::size_t r = 0; r < observed.size(); ++r) {
    const int code = observed[r].code;
    const int position = structure.SeqSTNII(code);
    // This test has to come before the duration is added: a zero entry shows that the state is met
    // for the first time. Missing time has a duration but is not counted as a state.
    if (result.durations[position] == 0 && is_state(code)) ++result.different_states;
    result.durations[position] += observed[r].length;
    // Codes are compared, not positions, so neighbouring runs with different missing codes count
    // as two episodes of the last entry, with a change between them.
    if (r == 0 || code != observed[r - 1].code) {
      ++result.episodes[position];
      ++result.changes;
    }
  }
  return result;
}

void describe_characteristics(const ParameterStore& pm, const SequenceStructure& structure, Index records) {
  auto description = begin_description(pm, records, ColumnStyle::two_places);
  if (!description) return;
  // None of the columns that use this storage can exceed the number of time points, so the length
  // of the axis decides how wide they must be.
  const std::string count = formatted("%s[4.0]", storage_for(structure.axis.length()));
  description->column("CASE <5>[8.0]", "case number");
  description->column("SLEN " + count, "sequence length");
  description->column("NDS  " + count, "number of different states");
  description->column("NEV  " + count, "number state changes");
  for (const int state : structure.SeqSTNI) {
    description->column(formatted("DUR%-2d%s", state, count), formatted("duration in state %d", state));
  }
  description->column("DURM " + count, "duration in missing state");
  for (const int state : structure.SeqSTNI) {
    description->column(formatted("NEP%-2d%s", state, count),
                        formatted("number of episodes in state %d", state));
  }
  description->column("NEPM " + count, "number of episodes in missing state");
  finish_description(*description, pm, ColumnStyle::plain);
}

void describe_indicators(const ParameterStore& pm, const SequenceStructure& structure, Index records) {
  auto description = begin_description(pm, records, ColumnStyle::two_places);
  if (!description) return;
  description->column("Case <5>[6.0]", "case number");
  // Times in the outer loop and states in the inner one, as seqsi writes them.
  for (const double point : pm.PMTP) {
    const int time = saturated_int(point);
    for (const int state : structure.SeqSTNI) {
      description->column(formatted("S%d_%d <2>[2.0]", state, time),
                          formatted("state %d, time %d", state, time));
    }
  }
  finish_description(*description, pm, ColumnStyle::plain);
}

}  // namespace

Status seqlg(Command& command) {
  const auto request = read_request(command, "Sequence length and gaps.");
  if (!request) return Status::failed;
  // The names refer to members of *request, which therefore has to live until the end of the
  // function.
  const auto& [pm, structure, cases] = *request;

  pm.PMFd->print("#       starting  ending  sequence     gap  min gap  max gap   number\n");
  pm.PMFd->print("# Case      time    time    length  length   length   length  of gaps\n");
  for (const int i : cases) {
    const CaseRuns states = structure.runs_of(i);
    const std::span<const StateRun> observed = states.observed();
    const TimeAxis span = span_of(observed);
    // A case without valid states still gets a record here, with -1 for both times. The printed
    // length comes from span, not from this substitute.
    const TimeAxis shown = span.length() > 0 ? span : TimeAxis{-1, -1};
    const Gaps gaps = find_gaps(observed);
    pm.PMFd->print("%8d %7d %7d %9d %7d %8d %8d %8d ", i + 1, shown.first, shown.last, span.length(),
                   gaps.total, gaps.shortest, gaps.longest, gaps.count);
    end_record(pm, i);
  }
  prn_ssel(pm, cases);
  if (failed(report_records(pm, std::ssize(cases)))) return Status::failed;
  describe_gaps(pm, std::ssize(cases));
  return Status::ok;
}

Status seqgc(Command& command) {
  const auto request = read_request(command, "Sequence characteristics.");
  if (!request) return Status::failed;
  const auto& [pm, structure, cases] = *request;

  Index records = 0;
  for (const int i : cases) {
    const CaseRuns states = structure.runs_of(i);
    const std::span<const StateRun> observed = states.observed();
    // Unlike in seqlg, an empty sequence gets no record, so the number reported below is counted
    // in the loop and can be smaller than the number of cases.
    if (observed.empty()) continue;
    const Characteristics found = characterise(structure, observed);
    pm.PMFd->print("%6d %4d %4d %4d ", i + 1, span_of(observed).length(), found.different_states,
                   found.changes);
    // Both arrays end with the entry for missing states, so DURM and NEPM follow the columns of
    // the states.
    for (const Index duration : found.durations) pm.PMFd->print("%4d ", duration);
    for (const Index episodes : found.episodes) pm.PMFd->print("%4d ", episodes);
    end_record(pm, i);
    ++records;
  }
  prn_ssel(pm, cases);
  if (failed(report_records(pm, records))) return Status::failed;
  describe_characteristics(pm, structure, records);
  return Status::ok;
}

Status seqsi(Command& command) {
  const auto request = read_request(command, "Printing state indicator matrix.");
  if (!request) return Status::failed;
  const auto& [pm, structure, cases] = *request;
  if (pm.PMTP.empty()) return fail(Message::need_time_points);
  // In this mode a case is written when it has a valid state at all the chosen times; otherwise
  // missing states are let through.
  const bool complete_only = pm.PMM == 2;

  Index records = 0;
  for (const int i : cases) {
    const CaseRuns states = structure.runs_of(i);
    Array<int> codes;
    // The codes are collected before anything is printed, so that a case can still be dropped
    // without leaving half a record.
    for (const double time : pm.PMTP) codes.push_back(states.seq_sget(saturated_int(time)));
    if (complete_only && !std::all_of(codes.begin(), codes.end(), is_state)) continue;
    pm.PMFd->print("%6d ", i + 1);
    for (const int code : codes) {
      // With the states 1, 2 and 3, code 2 gives 0 1 0. A missing code equals none of the states
      // and gives a zero for each.
      for (const int state : structure.SeqSTNI) pm.PMFd->write(code == state ? "1 " : "0 ");
    }
    end_record(pm, i);
    ++records;
  }
  prn_ssel(pm, cases);
  if (failed(report_output_records(pm, records))) return Status::failed;
  describe_indicators(pm, structure, records);
  return Status::ok;
}

}  // namespace zub::sequence
