/*
 * Reads state codes from data variables and finds the time axis and the states of a structure.
 * `scan` has to succeed first: it checks the data and stores the axis and the recode table, on
 * which `get_sdata`, `runs_of` and `states_of` then rely. `runs_of` turns a case into stretches,
 * and `states_of` spreads these over the axis with one code for each time point.
 */
#include "sequence/structure.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "base/constants.h"
#include "base/conversion.h"
#include "base/messages.h"
#include "command/finite_values.h"
#include "store/data_access.h"

namespace zub::sequence {
namespace {

constexpr int lowest_recodable = -9;

int code_of(const SequenceStructure& structure, Index k, Index current_case) {
  // For pairs the step is 2: state 1 stands in variable 2 and its time in variable 3, counted from
  // 0.
  return saturated_int(get_data(structure.SeqDV[k * static_cast<int>(structure.SeqDT)], current_case));
}

/// The time at which the state of pair `k` begins.
Index start_of(const SequenceStructure& structure, Index k, Index current_case) {
  return saturated_int(get_data(structure.SeqDV[2 * k + 1], current_case));
}

int recoded(const std::map<int, int>& table, int code) {
  const auto entry = table.find(code);
  return entry == table.end() ? code : entry->second;
}

std::optional<TimeAxis> find_time_axis(const SequenceStructure& structure) {
  if (structure.SeqDT == SequenceType::state_per_time) return TimeAxis{0, structure.state_variables() - 1};
  // Starts reversed so that the first time replaces the minimum. Without cases it stays so, and
  // `scan` then stops at the empty set of codes.
  TimeAxis axis{INTMAX, 0};
  for (Index i = 0; i < data_matrix.NOC; ++i) {
    // Admits 0 as the first time and refuses negative ones.
    Index previous = -1;
    for (Index k = 0; k < structure.state_variables(); ++k) {
      const Index time = start_of(structure, k, i);
      if (time <= previous) return fail("Error in case %d: need ascending event times.\n", i + 1);
      axis = axis.joined_with({time, time});
      previous = time;
    }
  }
  return axis;
}

/// The codes in the data, before recoding.
std::set<int> find_codes(const SequenceStructure& structure) {
  std::set<int> codes;
  for (Index k = 0; k < structure.state_variables(); ++k) {
    for (Index i = 0; i < data_matrix.NOC; ++i) codes.insert(code_of(structure, k, i));
  }
  return codes;
}

/// The recode table for data whose largest code is `largest`.
std::optional<std::map<int, int>> seq_rc(std::span<const Recoding> recodings, int largest) {
  std::map<int, int> table;
  for (const auto& [new_code, old_codes] : recodings) {
    for (const int old_code : old_codes) {
      if (std::min(new_code, old_code) < lowest_recodable || old_code > largest) {
        return fail("Syntax error or unknown states in recode option.\n");
      }
      // A later entry for the same old code replaces the earlier one.
      table[old_code] = new_code;
    }
  }
  return table;
}

// Steps down past recoded codes, then takes in the new ones: a largest code of 5 that is recoded
// to 2 gives 4, even if 4 does not occur.
int largest_after(const std::map<int, int>& table, int largest) {
  while (table.contains(largest)) --largest;
  for (const auto& entry : table) largest = std::max(largest, entry.second);
  return largest;
}

Failure no_valid_states() { return fail("Error: cannot find any valid states.\n"); }

}  // namespace

// Missing states between valid ones stay inside: codes -1 2 -1 2 -1 from time 3 on give 4 to 6.
TimeAxis CaseStates::observed() const {
  const auto begin = std::find_if(codes.begin(), codes.end(), is_state);
  if (begin == codes.end()) return {first_time, first_time - 1};
  const auto end = std::find_if(codes.rbegin(), codes.rend(), is_state).base();
  return {first_time + (begin - codes.begin()), first_time + (end - codes.begin()) - 1};
}

// `axis` has to lie within the stored time points. The span points into `codes` and must not
// outlive it.
std::span<const int> CaseStates::during(TimeAxis axis) const {
  return std::span(codes).subspan(axis.first - first_time, axis.length());
}

Status SequenceStructure::scan() {
  if (failed(refuse_noncategorical(SeqDV, CategoryStore::narrow))) return Status::failed;
  const auto found_axis = find_time_axis(*this);
  if (!found_axis) return Status::failed;
  const std::set<int> codes = find_codes(*this);
  if (codes.empty() || !is_state(*codes.rbegin())) return no_valid_states();
  const auto table = seq_rc(recodings, *codes.rbegin());
  if (!table) return Status::failed;

  std::set<int> states;
  for (const int code : codes) states.insert(recoded(*table, code));
  axis = *found_axis;
  // `lower_bound(0)` drops the missing states: codes -3, 1, 2 and 5 with 5 recoded to 2 leave the
  // states 1 and 2.
  SeqSTNI.assign(states.lower_bound(0), states.end());
  SeqRC = *table;
  largest_code = largest_after(SeqRC, *codes.rbegin());
  lowest_code = *codes.begin();
  return SeqSTNI.empty() ? no_valid_states() : Status::ok;
}

// A missing code gets the position after the last state: with states 1, 4 and 7, code 4 gives 1
// and code -1 gives 3.
int SequenceStructure::SeqSTNII(int code) const {
  const auto position =
      is_state(code) ? std::lower_bound(SeqSTNI.begin(), SeqSTNI.end(), code) : SeqSTNI.end();
  return static_cast<int>(position - SeqSTNI.begin());
}

int SequenceStructure::get_sdata(Index k, Index current_case) const {
  return recoded(SeqRC, code_of(*this, k, current_case));
}

int CaseRuns::seq_sget(Index time) const {
  // Finds the first stretch that begins after `time`, which needs them in ascending order; the one
  // before it is the sole candidate, unless it has already ended.
  const auto after = std::ranges::upper_bound(runs, time, {}, &StateRun::first);
  return after != runs.begin() && time < std::prev(after)->end() ? std::prev(after)->code : no_state;
}

std::span<const StateRun> CaseRuns::observed() const {
  const auto valid = [](const StateRun& run) { return is_state(run.code); };
  const auto begin = std::ranges::find_if(runs, valid);
  if (begin == runs.end()) return {};
  const auto end = std::find_if(runs.rbegin(), runs.rend(), valid).base();
  return std::span(begin, end);
}

TimeAxis span_of(std::span<const StateRun> observed) {
  if (observed.empty()) return {};
  return {observed.front().first, observed.back().end() - 1};
}

CaseRuns SequenceStructure::runs_of(Index current_case) const {
  CaseRuns states;
  const Index count = state_variables();
  for (Index k = 0; k < count; ++k) {
    if (SeqDT == SequenceType::state_per_time) {
      states.runs.push_back({k, 1, get_sdata(k, current_case)});
    } else {
      const Index start = start_of(*this, k, current_case);
      // Positive because `scan` enforces ascending times. Starts 2 and 5 give durations 3 and 1:
      // the last state has no successor and gets one point, so the axis can end at the largest
      // start.
      const Index duration = k + 1 < count ? start_of(*this, k + 1, current_case) - start : 1;
      states.runs.push_back({start, duration, get_sdata(k, current_case)});
    }
  }
  return states;
}

CaseStates SequenceStructure::states_of(Index current_case) const {
  CaseStates states{axis.first, Array<int>(axis.length(), no_state)};
  for (const StateRun& run : runs_of(current_case).runs) {
    // Relies on stretches inside the scanned axis, so changed times need a new scan first.
    std::fill_n(states.codes.begin() + (run.first - axis.first), run.length, run.code);
  }
  return states;
}

}  // namespace zub::sequence
