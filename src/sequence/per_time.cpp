/*
 * Describes the selected cases together at each time point: the distribution of states (seqsd),
 * its entropy (seqen) and the transitions to the next time point (seqtp). Each command gets its
 * request from seq_csel, fills a table of counts in one pass over the cases, and then writes one
 * record per time point or per step between two. Missing states are counted in an extra last
 * column, and each command decides whether that column enters its totals. Counts stay whole
 * numbers until share turns them into proportions at output.
 */
#include "sequence/per_time.h"

#include <cmath>
#include <numeric>

#include "sequence/records.h"

namespace zub::sequence {
namespace {

/// A request that must select at least one case.
std::optional<Request> seq_csel(Command& command, std::string_view title) {
  auto request = read_request(command, title);
  // With no case there would be nothing to count, so the commands can rely on a selection that is
  // not empty.
  if (request && request->cases.empty()) return fail("Error: no cases selected.\n");
  return request;
}

NumberFormat format_of_shares(const ParameterStore& pm) {
  // General notation gives way to a fixed choice of 10 and 4; a format with another notation is
  // used as given. The descriptions call this too, so that they state the format of the numbers
  // written.
  return pm.PMFmt.notation == Notation::general ? makefmt(10, 4) : NumberFormat(pm.PMFmt);
}

int sum(std::span<const int> counts) { return std::accumulate(counts.begin(), counts.end(), 0); }

// The cast prevents integer division. A whole of 0 gives 0, which covers time points without a
// valid state and states that no case is in.
double share(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : 0; }

/// A row for each time point; a column for each state and a last one for missing states.
Grid<int> count_states(const SequenceStructure& structure, const Order& cases) {
  Grid<int> counts(structure.axis.length(), structure.SeqSTN() + 1);
  for (const int i : cases) {
    const CaseStates states = structure.states_of(i);
    // Each case adds one to each row, so a row sums to the number of cases, missing ones included.
    for (Index t = 0; t < counts.rows(); ++t) ++counts(t, structure.SeqSTNII(states.codes[t]));
  }
  return counts;
}

/// Row t * S + i, with S states, is the distribution at time point t + 1 of the cases in state i at t.
Grid<int> count_transitions(const SequenceStructure& structure, const Order& cases) {
  const Index state_count = structure.SeqSTN();
  // One row less per state than there are time points, since the last point has no successor. With
  // 3 states, the cases at position 1 at time index 2 are in row 2 * 3 + 1 = 7.
  Grid<int> counts(cell_count(structure.axis.length() - 1, state_count), state_count + 1);
  for (const int i : cases) {
    const Array<int> codes = structure.states_of(i).codes;
    for (Index t = 0; t + 1 < std::ssize(codes); ++t) {
      // A case whose state is missing at t has no origin and is left out. If the state is missing
      // at t + 1 instead, it counts in the last column.
      if (is_state(codes[t])) {
        ++counts(t * state_count + structure.SeqSTNII(codes[t]), structure.SeqSTNII(codes[t + 1]));
      }
    }
  }
  return counts;
}

// Uses natural logarithms: counts of 2 and 2 give shares of 0.5 and an entropy of about 0.693,
// while one occupied state gives 0.
double entropy(std::span<const int> counts) {
  const int total = sum(counts);
  double result = 0;
  for (const int count : counts) {
    // An empty state adds nothing; it has to be skipped because the logarithm of 0 is not finite.
    if (count > 0) result -= share(count, total) * std::log(share(count, total));
  }
  return result;
}

// Writes one record from the block of rows that begins at first_row. Example with two states: the
// rows 3 1 0 and 0 4 2 hold 10 cases. The shares are 0.75 0.25 0 and 0 0.6667 0.3333, 3 + 4 = 7
// cases stay, and the last number is 3 / 10 = 0.3.
void write_transitions(Writer& out, const NumberFormat& format, Index time, const Grid<int>& counts,
                       Index first_row) {
  const Index state_count = counts.cols() - 1;
  // The sum over the whole block is the number of cases with a valid state at this time, wherever
  // they go next.
  const int cases = sum(counts.values().subspan(first_row * counts.cols(), state_count * counts.cols()));
  int staying = 0;
  out.print("%6d %6d ", time, cases);
  for (Index from = 0; from < state_count; ++from) {
    const std::span<const int> destinations = counts.row(first_row + from);
    const int total = sum(destinations);
    // The total includes moves to the missing state, so the shares of an origin sum to 1, or are
    // all 0 if nobody is in it.
    for (const int count : destinations) out.number(format, share(count, total));
    staying += destinations[from];
  }
  // The share of cases that do not stay in their state; a move to the missing state counts as
  // leaving.
  out.number(format, share(cases - staying, cases));
  out.newline();
}

void describe_distribution(const ParameterStore& pm, const SequenceStructure& structure, Index records) {
  auto description = begin_description(pm, records, ColumnStyle::plain);
  if (!description) return;
  // The storage is chosen by the end of the axis, the latest time that a record can carry.
  description->column(formatted("TIME  %s[6.0]", storage_for(structure.axis.last)), "time");
  for (const int state : structure.SeqSTNI) {
    description->column(formatted("NST%-2d <5>[6.0]", state), formatted("cases in state %d", state));
  }
  description->column("VALID <5>[6.0]", "cases in valid states");
  description->column("NMISS <5>[6.0]", "cases in missing state");
  description->column("TOTAL <5>[6.0]", "total number of cases");
  description->finish();
}

void describe_entropy(const ParameterStore& pm, const SequenceStructure& structure, Index records) {
  auto description = begin_description(pm, records, ColumnStyle::plain);
  if (!description) return;
  description->column(formatted("TIME %s[ 6.0]", storage_for(structure.axis.last)), "time");
  description->column("N    <5>[ 6.0]", "number of cases");
  description->column("ENT  <4>" + format_part(format_of_shares(pm)), "entropy");
  description->finish();
}

void describe_transitions(const ParameterStore& pm, const SequenceStructure& structure, Index records) {
  auto description = begin_description(pm, records, ColumnStyle::two_places);
  if (!description) return;
  const std::string format = format_part(format_of_shares(pm));
  description->column(formatted("TIME  %s[ 6.0]", storage_for(structure.axis.last)), "time");
  description->column("N     <5>[ 6.0]", "number of cases");
  // Destinations run fastest and the missing one closes each origin, as in the rows that
  // write_transitions prints.
  for (const int from : structure.SeqSTNI) {
    for (const int to : structure.SeqSTNI) {
      description->column(formatted("TP%d_%d <4>%s", from, to, format),
                          formatted("transition %d - %d", from, to));
    }
    description->column(formatted("TP%d_M <4>%s", from, format), formatted("transition %d - missing", from));
  }
  description->finish();
}

}  // namespace

Status seqsd(Command& command) {
  const auto request = seq_csel(command, "State distributions.");
  if (!request) return Status::failed;
  const auto& [pm, structure, cases] = *request;

  const Grid<int> counts = count_states(structure, cases);
  for (Index t = 0; t < counts.rows(); ++t) {
    // Cuts off the last column, so the sum is the number of cases with a valid state. Together
    // with the missing ones it gives the total printed at the end of the record.
    const std::span<const int> valid = counts.row(t).first(structure.SeqSTN());
    // Rows count from 0, while the records show time on the axis: with a first time of 5, row 2 is
    // time 7.
    pm.PMFd->print("%6d ", structure.axis.first + t);
    for (const int count : valid) pm.PMFd->print("%6d ", count);
    pm.PMFd->print("%6d %6d %6d\n", sum(valid), counts.row(t).back(), cases.size());
  }
  prn_ssel(pm, cases);
  if (failed(report_records(pm, counts.rows()))) return Status::failed;
  describe_distribution(pm, structure, counts.rows());
  return Status::ok;
}

Status seqen(Command& command) {
  const auto request = seq_csel(command, "Entropy measures.");
  if (!request) return Status::failed;
  const auto& [pm, structure, cases] = *request;

  const Grid<int> counts = count_states(structure, cases);
  const NumberFormat format = format_of_shares(pm);
  pm.PMFd->print("# Time      N    Entropy\n");
  for (Index t = 0; t < counts.rows(); ++t) {
    // Without the missing column, N and the shares in the entropy refer to the valid states at
    // this time, so N can differ from record to record.
    const std::span<const int> valid = counts.row(t).first(structure.SeqSTN());
    pm.PMFd->print("%6d %6d %s\n", structure.axis.first + t, sum(valid), format(entropy(valid)));
  }
  prn_ssel(pm, cases);
  if (failed(report_records(pm, counts.rows()))) return Status::failed;
  describe_entropy(pm, structure, counts.rows());
  return Status::ok;
}

Status seqtp(Command& command) {
  const auto request = seq_csel(command, "Transition probabilities.");
  if (!request) return Status::failed;
  const auto& [pm, structure, cases] = *request;

  const Grid<int> counts = count_transitions(structure, cases);
  // Transitions need two time points, hence one record less than the axis has points. Each carries
  // the time of the origin.
  const Index records = structure.axis.length() - 1;
  for (Index t = 0; t < records; ++t) {
    write_transitions(*pm.PMFd, format_of_shares(pm), structure.axis.first + t, counts,
                      t * structure.SeqSTN());
  }
  prn_ssel(pm, cases);
  if (failed(report_records(pm, records))) return Status::failed;
  describe_transitions(pm, structure, records);
  return Status::ok;
}

}  // namespace zub::sequence
