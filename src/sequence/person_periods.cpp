/*
 * Turns sequences into data for a model of one target event, with a record for each case and
 * period in which the case is at risk. seqmd checks the event, chooses the periods and counts the
 * risk sets, which it prints; if there is an output file, write_records then writes the records
 * and their description. Target::at_risk decides both what is counted and what is written, so the
 * number of records is known before the first one. Event variables from the parameters add columns
 * about earlier events or the time since a date.
 */
#include "sequence/person_periods.h"

#include <algorithm>
#include <numeric>
#include <variant>

#include "base/conversion.h"
#include "sequence/event_counts.h"
#include "sequence/records.h"
#include "sequence/structure_table.h"
#include "store/data_access.h"

namespace zub::sequence {
namespace {

/// The event to be modelled, and the times at which it may happen.
struct Target {
  const SequenceStructure& structure;
  Event event;
  Array<Index> periods;

  // A case is at risk if it was in the origin state one time point earlier and its state now is
  // valid. It can be at risk again after an event: for the event 1 to 2 and the states 1 1 2 1 1
  // at times 0 to 4, the records are at times 1, 2 and 4, with the event at 2.
  bool at_risk(const CaseStates& states, Index time) const {
    return states.seq_sget(time - 1) == event.from && is_state(states.seq_sget(time));
  }
  // Looks at the destination alone, so it means an event just where at_risk holds as well.
  bool happens(const CaseStates& states, Index time) const { return states.seq_sget(time) == event.to; }
};

Status check_event(const SequenceStructure& structure, Event event, const Order& cases) {
  const auto occurs = [&](int state) {
    // The binary search requires SeqSTNI to be in ascending order.
    return std::binary_search(structure.SeqSTNI.begin(), structure.SeqSTNI.end(), state);
  };
  if (event.from == event.to) return fail("Error: not an event.\n");
  if (std::max(event.from, event.to) > structure.largest_code) {
    return fail("Error: maximal state number is %d.\n", structure.largest_code);
  }
  if (!occurs(event.from) || !occurs(event.to)) {
    return fail("Error: event does not occur in the selected sequence data structure.\n");
  }
  // The counts cover the selected cases but not the chosen periods, which are settled later. An
  // event that passes here may still be absent from the table of risk sets.
  const EventCounts counts = get_ev(structure, cases);
  if (counts.empty()) return fail("Error: number of selected cases is zero.\n");
  if (!counts.contains(event)) return fail("Error: number of events is zero.\n");
  return Status::ok;
}

std::optional<Array<Index>> choose_periods(const ParameterStore& pm, TimeAxis axis) {
  Array<Index> periods;
  for (const double time : pm.PMTP) periods.push_back(saturated_int(time));
  if (periods.empty()) {
    periods.resize(axis.length() - 1);
    // By default each time point but the first is used, because an event needs a state before it.
    // An axis from 0 to 4 gives the periods 1, 2, 3 and 4.
    std::iota(periods.begin(), periods.end(), axis.first + 1);
  }
  printf1("Selected time axis for events: %d -- %d\n", periods.front(), periods.back());
  // The first time of the axis is refused as well, since at_risk looks one time point back.
  if (periods.front() <= axis.first || periods.back() > axis.last || periods.back() < periods.front()) {
    return fail("Error: cannot use this time axis. Max range is: %d -- %d\n", axis.first + 1, axis.last);
  }
  return periods;
}

// The sum of at_risk over the periods equals records, and events[k] is at most at_risk[k].
struct RiskSets {
  Array<int> at_risk;  ///< for each period
  Array<int> events;
  Index units = 0;  ///< cases that are ever at risk
  Index records = 0;
};

RiskSets count_risk_sets(const Target& target, const Order& cases) {
  RiskSets sets{Array<int>(target.periods.size()), Array<int>(target.periods.size())};
  for (const int i : cases) {
    const CaseStates states = target.structure.states_of(i);
    const Index earlier_records = sets.records;
    for (Index k = 0; k < std::ssize(target.periods); ++k) {
      if (!target.at_risk(states, target.periods[k])) continue;
      ++sets.records;
      ++sets.at_risk[k];
      // The comparison adds 1 or 0. It is reached after the test for risk, so events are a part of
      // the risk set.
      sets.events[k] += target.happens(states, target.periods[k]);
    }
    // The case counts as one unit if it has added a record, however many it added.
    sets.units += sets.records > earlier_records;
  }
  return sets;
}

void print_risk_sets(const Target& target, const RiskSets& sets) {
  printf1("\nTime  Risk Set  Events\n");
  print_rule(22);
  for (Index k = 0; k < std::ssize(target.periods); ++k) {
    printf1("%4d  %8d %7d\n", target.periods[k], sets.at_risk[k], sets.events[k]);
  }
}

// The event variables of xe=.

/// How often, and how long ago, an event has happened in some structure.
struct EventHistory {
  // Can be another structure than that of the target, with its own axis and states.
  const SequenceStructure* structure;
  Event event;
  int largest_lag;

  /// The names of its columns.
  std::vector<std::string> names() const {
    // The order is that of write_history: the number of events, the time of the last one, then one
    // indicator per lag from 0. A negative largest_lag gives no indicators.
    std::vector<std::string> list{formatted("E_%d_%d", event.from, event.to),
                                  formatted("ED_%d_%d", event.from, event.to)};
    for (Index lag = 0; lag <= largest_lag; ++lag) {
      list.push_back(formatted("E%d_%d_%d", lag, event.from, event.to));
    }
    return list;
  }

  /// The times of the event in a case, ascending.
  Array<Index> times_in(Index current_case) const {
    const CaseStates states = structure->states_of(current_case);
    Array<Index> times;
    // Covers the whole axis of this structure, not just the target periods, so events before the
    // first period are known too. Starts one later because a transition needs a state before it.
    for (Index t = structure->axis.first + 1; t <= structure->axis.last; ++t) {
      if (Event{states.seq_sget(t - 1), states.seq_sget(t)} == event) times.push_back(t);
    }
    return times;
  }
};

/// Either the time since the date in a variable, or an event history.
using EventVariable = std::variant<VariableId, EventHistory>;

// Expects four integers: structure, origin, destination and largest lag. For example, 2,1,3,1
// takes the event 1 to 3 from structure 2 and makes the columns E_1_3, ED_1_3, E0_1_3 and E1_1_3.
std::optional<EventVariable> read_event_history(Scanner scan) {
  std::array<int, 4> numbers{};
  for (int& number : numbers) {
    const auto value = scan.integer();
    // A comma has to follow each number but the last, after which the text must end; the addresses
    // tell which one is being read.
    if (!value || (&number == &numbers.back() ? !scan.at_end() : !scan.accept(','))) {
      return fail("Syntax error in definition of event variables.\n");
    }
    number = *value;
  }
  const auto [number, from, to, largest_lag] = numbers;
  const SequenceStructure* structure = find_structure(number);
  if (!structure) return fail("error: sequence %d not defined.\n", number);
  if (std::min(from, to) < 0 || std::max(from, to) > structure->largest_code) {
    return fail("error: event [%d,%d] not defined.\n", from, to);
  }
  require_memory(std::max(largest_lag, 0), sizeof(std::string));
  const EventHistory history{structure, {from, to}, largest_lag};
  for (const std::string& name : history.names()) printf1("%s  ", name);
  newline();
  return history;
}

std::optional<EventVariable> read_event_variable(std::string_view group) {
  printf1("%-17s", formatted("[%s]", group));
  const std::string_view name = Scanner(group).name();
  // A group that does not begin with a name is read as numbers, by a new scanner that starts at
  // the beginning of the text.
  if (name.empty()) return read_event_history(Scanner(group));
  const auto date = get_vidx(name);
  if (!date) return fail("error: variable does not exist.\n");
  printf1("%s_D\n", name);
  return *date;
}

/// Reads and lists the groups of xe=.
std::optional<std::vector<EventVariable>> get_nxe(const std::vector<std::string>& groups) {
  std::vector<EventVariable> variables;
  // No groups is a valid request and gives an empty list; nullopt is kept for a group that cannot
  // be read.
  if (groups.empty()) return variables;
  std::string text;
  for (const std::string& group : groups) append_formatted(text, "%s[%s]", text.empty() ? "" : ",", group);
  printf1("p:%s:\n", text);
  printf1("\nDefinition       Variables\n");
  print_rule(26);
  for (const std::string& group : groups) {
    const auto event_variable = read_event_variable(group);
    if (!event_variable) return std::nullopt;
    variables.push_back(*event_variable);
  }
  newline();
  return variables;
}

/// Writes what is known before `time` of an event that happens at `times`.
void write_history(Writer& out, std::span<const Index> times, Index time, int largest_lag) {
  // Events at time itself are left out, so a record does not show what happens in its own period.
  // The search needs times in ascending order, as times_in returns them.
  const Index count = std::lower_bound(times.begin(), times.end(), time) - times.begin();
  // Without an earlier event the time is written as -1. With events at 3 and 7, time 9 and a
  // largest lag of 2, the output is 2, 7, 0 0 1: the last event is two time points back.
  const Index last = count > 0 ? times[count - 1] : -1;
  out.print("%4d %4d ", count, last);
  for (Index lag = 0; lag <= largest_lag; ++lag) out.write(count > 0 && last + lag == time ? "1 " : "0 ");
}

void write_case(const ParameterStore& pm, const Target& target, std::span<const EventVariable> variables,
                Index i) {
  const CaseStates states = target.structure.states_of(i);
  // Holds one entry per variable, so that k is valid in both lists; the entry of a date variable
  // stays empty. The times are found once per case and serve all its periods.
  std::vector<Array<Index>> event_times(variables.size());
  for (Index k = 0; k < std::ssize(variables); ++k) {
    if (const auto* history = std::get_if<EventHistory>(&variables[k])) event_times[k] = history->times_in(i);
  }
  Writer& out = *pm.PMFd;
  for (const Index time : target.periods) {
    if (!target.at_risk(states, time)) continue;
    out.print("%6d %4d %d ", i + 1, time, target.happens(states, time));
    // Marks the current period: with the periods 1, 2 and 3, time 2 gives 0 1 0.
    for (const Index period : target.periods) out.write(period == time ? "1 " : "0 ");
    seq_pvar(pm, i);
    for (Index k = 0; k < std::ssize(variables); ++k) {
      if (const auto* history = std::get_if<EventHistory>(&variables[k])) {
        write_history(out, event_times[k], time, history->largest_lag);
      } else {
        // The difference is negative while the date still lies ahead: a date of 5 gives 3 at time
        // 8 and -1 at time 4.
        out.print("%4d ", time - saturated_int(get_data(std::get<VariableId>(variables[k]), i)));
      }
    }
    out.newline();
  }
}

void describe(const ParameterStore& pm, const Target& target, std::span<const EventVariable> variables,
              Index records) {
  auto description = begin_description(pm, records, ColumnStyle::spaced);
  if (!description) return;
  description->column("ID   <5>[6.0]", "ID");
  description->column("TIME <5>[4.0]", "time");
  description->column("Z    <1>[1.0]", "target event");
  for (const Index time : target.periods) {
    description->column(formatted("P%-4d<1>[1.0]", time), formatted("period %d", time));
  }
  description->set_style(ColumnStyle::plain);
  for (const VariableId id : pm.PMVIdx) description->column(declaration(id));
  for (const EventVariable& event_variable : variables) {
    if (const auto* history = std::get_if<EventHistory>(&event_variable)) {
      const std::vector<std::string> names = history->names();
      // The time of the last event is bounded by the axis of the history's own structure, so that
      // axis decides the storage.
      const std::string_view storage = storage_for(history->structure->axis.last);
      for (const std::string& name : names) {
        // The width of the second name pads the shorter first one, so E_1_2 lines up with ED_1_2.
        description->column(formatted("%-*s %s[4.0]", names[1].size(), name, storage));
      }
    } else {
      description->column(formatted("%s_D <5>[4.0]", variable(std::get<VariableId>(event_variable)).VName));
    }
  }
  description->finish();
}

Status write_records(const ParameterStore& pm, const Target& target, const Order& cases,
                     const RiskSets& sets) {
  printf1("\nCreating data matrix: %d records, %d units.\n", sets.records, sets.units);
  printf1("Number of time-independent covariates: %d\n", pm.PMVIdx.size());
  printf1("Number of event variables: %d\n", pm.xe_groups.size());
  // The event variables are read before the first record, so a mistake in one of them ends the
  // command with no case written.
  const auto variables = get_nxe(pm.xe_groups);
  if (!variables) return Status::failed;
  for (const int i : cases) write_case(pm, target, *variables, i);
  if (failed(report_records(pm, sets.records))) return Status::failed;
  describe(pm, target, *variables, sets.records);
  return Status::ok;
}

}  // namespace

Status seqmd(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Creating data for model estimation.");
  // The output file is optional: without one, the command ends after the table of risk sets.
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::optional, Sel::applied);
  if (!pm) return Status::failed;
  if (pm->PMEVSN < 1) return fail("Error: need the definition of an event.\n");
  const Event event{pm->PMEV1, pm->PMEV2};
  printf1("Selected target event: [%d,%d,%d]\n", pm->PMEVSN, event.from, event.to);
  const SequenceStructure* structure = seq_getsn(pm->PMEVSN);
  if (!structure) return Status::failed;

  const Order cases = pm->selection.cases();
  // Checked before any counting of risk sets, so the steps below can take it that the event occurs
  // among the selected cases.
  if (failed(check_event(*structure, event, cases))) return Status::failed;
  auto periods = choose_periods(*pm, structure->axis);
  if (!periods) return Status::failed;
  // Target keeps a reference to the structure, and takes over the periods by move.
  const Target target{*structure, event, std::move(*periods)};
  const RiskSets sets = count_risk_sets(target, cases);
  print_risk_sets(target, sets);
  return pm->PMFd ? write_records(*pm, target, cases, sets) : Status::ok;
}

}  // namespace zub::sequence
