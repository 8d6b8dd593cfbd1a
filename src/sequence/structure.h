#pragma once

// Sequence structures: for every case a state at each point of a discrete time axis, read from variables of
// the data matrix.

#include <map>
#include <optional>
#include <span>

#include "base/array.h"
#include "command/parameters.h"
#include "store/variables.h"

namespace zub::sequence {

/// States are the numbers from 0 on; every negative number is a missing state.
constexpr bool is_state(int code) { return code >= 0; }

/// The state outside a case's sequence.
inline constexpr int no_state = -1;

/// The time points from `first` to `last`.
struct TimeAxis {
  Index first = 0;
  Index last = -1;

  Index length() const { return last - first + 1; }
  TimeAxis joined_with(TimeAxis other) const {
    return {std::min(first, other.first), std::max(last, other.last)};
  }
};

/// The states of one case along the time axis of its structure.
struct CaseStates {
  Index first_time = 0;
  Array<int> codes;

  /// The state at any time, inside the axis or not.
  int seq_sget(Index time) const {
    return time >= first_time && time - first_time < std::ssize(codes) ? codes[time - first_time] : no_state;
  }

  /// From the first to the last valid state; of length 0 when there is none.
  TimeAxis observed() const;
  std::span<const int> during(TimeAxis axis) const;
};

/// A stretch of time points in one state.
struct StateRun {
  Index first = 0;  ///< its first time point
  Index length = 0;
  int code = no_state;

  Index end() const { return first + length; }
};

/// The states of one case as stretches in time order, with no entry for each time point: the time axis may
/// be far longer than the data. Outside the stretches the case has no state.
struct CaseRuns {
  Array<StateRun> runs;

  int seq_sget(Index time) const;

  /// From the stretch of the first valid state to that of the last; none when there is none.
  std::span<const StateRun> observed() const;
};

/// The time points of the stretches of `observed`; of length 0 when there are none.
TimeAxis span_of(std::span<const StateRun> observed);

enum class SequenceType {
  state_per_time = 1,    ///< variable k holds the state at time k
  state_time_pairs = 2,  ///< each state is followed by the time at which it begins
};

struct SequenceStructure {
  int number = 1;  ///< as users count, from 1
  SequenceType SeqDT = SequenceType::state_per_time;
  VariableList SeqDV;               ///< the variables
  std::vector<Recoding> recodings;  ///< rc=

  // What `scan` finds.
  TimeAxis axis;
  Array<int> SeqSTNI;        ///< the states that occur, ascending
  std::map<int, int> SeqRC;  ///< the new code of each old code that is recoded
  int largest_code = 0;      ///< the largest state that the recoding can give, whether or not it occurs
  int lowest_code = 0;       ///< the lowest code in the data, which may be a missing state

  /// Goes through all current cases to find the time axis and the states.
  Status scan();

  Index SeqSTN() const { return std::ssize(SeqSTNI); }  ///< the number of states

  /// The position in `SeqSTNI` of a state that occurs; `SeqSTN()` for a missing one.
  int SeqSTNII(int code) const;

  /// The number of variables that hold states.
  Index state_variables() const { return std::ssize(SeqDV) / static_cast<int>(SeqDT); }

  /// The recoded value of state variable `k` in a case.
  int get_sdata(Index k, Index current_case) const;

  CaseStates states_of(Index current_case) const;
  CaseRuns runs_of(Index current_case) const;
};

}  // namespace zub::sequence
