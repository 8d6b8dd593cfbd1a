/*
 * Counts changes of state between neighbouring time points, over all selected cases or separately
 * for each step of time. Both commands first count every pair of valid states and then drop the
 * pairs of equal states. The kinds that remain, in the order of the map, become the rows of seqev
 * and the event columns of seqevd. All counting goes through one traversal, so the totals and the
 * counts over time see the same pairs.
 */
#include "sequence/event_counts.h"

#include <algorithm>

#include "sequence/records.h"

namespace zub::sequence {
namespace {

/// Calls `visit(t, event)` for each pair of valid states at the time points t and t + 1 of the axis.
template <class Visit>
void for_each_step(const SequenceStructure& structure, const Order& cases, Visit visit) {
  for (const int i : cases) {
    const Array<int> codes = structure.states_of(i).codes;
    for (Index t = 0; t + 1 < std::ssize(codes); ++t) {
      // An invalid state breaks the chain: 1, invalid, 2 yields no pair, not a change from 1 to 2.
      if (is_state(codes[t]) && is_state(codes[t + 1])) visit(t, Event{codes[t], codes[t + 1]});
    }
  }
}

/// The counts of the changes; nothing when there is not even a pair of equal states.
std::optional<EventCounts> count_changes(const Request& request) {
  EventCounts counts = get_ev(request.structure, request.cases);
  // Tested before the equal pairs are erased. Cases that stay in one state, such as 1, 1, 1,
  // therefore succeed with an empty result, while cases without any valid pair fail.
  if (counts.empty()) return fail("Error: number of cases is zero.\n");
  std::erase_if(counts, [](const auto& entry) { return entry.first.from == entry.first.to; });
  return counts;
}

struct EventsOverTime {
  Array<int> cases;  ///< for each step of time, those with valid states on both sides
  Grid<int> events;  ///< a row for each step, a column for each kind
};

// `kinds` must be sorted and contain every change that occurs in these cases, because the binary
// search below takes its result as a column without checking for a match.
EventsOverTime count_over_time(const Request& request, std::span<const Event> kinds) {
  const Index steps = request.structure.axis.length() - 1;
  EventsOverTime counts{Array<int>(steps), Grid<int>(steps, std::ssize(kinds))};
  for_each_step(request.structure, request.cases, [&](Index t, Event event) {
    // Equal pairs count here too. The states 1, 1, 2 add one case to each of steps 0 and 1, but an
    // event only to step 1.
    ++counts.cases[t];
    if (event.from != event.to) {
      ++counts.events(t, std::lower_bound(kinds.begin(), kinds.end(), event) - kinds.begin());
    }
  });
  return counts;
}

// The columns have to follow the order in which seqevd prints them: time, cases, one for each
// kind, total.
void describe_events(const ParameterStore& pm, std::span<const Event> kinds, Index records) {
  auto description = begin_description(pm, records, ColumnStyle::spaced);
  if (!description) return;
  description->column("TIME <5>[6.0]", "time");
  description->column("NCAS <5>[6.0]", "number of cases");
  for (const auto& [from, to] : kinds) {
    description->column(formatted("EV%d_%d <5>[4.0]", from, to),
                        formatted("number of events (%d,%d)", from, to));
  }
  description->column("NEV <5>[6.0]", "total number of events");
  description->finish();
}

}  // namespace

EventCounts get_ev(const SequenceStructure& structure, const Order& cases) {
  EventCounts counts;
  for_each_step(structure, cases, [&](Index, Event event) { ++counts[event]; });
  return counts;
}

Status seqev(Command& command) {
  const auto request = read_request(command, "Counting events.", Need::optional);
  const auto counts = request ? count_changes(*request) : std::nullopt;
  if (!counts) return Status::failed;

  const ParameterStore& pm = request->pm;
  // The heading goes only with the printed table; an output file gets bare records.
  if (!pm.PMFd) {
    printf1("\nEvent type    Number\n");
    print_rule(20);
  }
  Writer& out = pm.PMFd ? *pm.PMFd : results();
  for (const auto& [event, count] : *counts) out.print("%4d %4d %10d\n", event.from, event.to, count);
  if (pm.PMFd && failed(report_records(pm, std::ssize(*counts)))) return Status::failed;
  return Status::ok;
}

Status seqevd(Command& command) {
  const auto request = read_request(command, "Counting events separately for each time point.");
  const auto overall = request ? count_changes(*request) : std::nullopt;
  if (!overall) return Status::failed;

  Array<Event> kinds;
  // A map iterates in ascending order, which gives the sorted kinds that count_over_time needs.
  for (const auto& entry : *overall) kinds.push_back(entry.first);
  const EventsOverTime counts = count_over_time(*request, kinds);

  const ParameterStore& pm = request->pm;
  for (Index t = 0; t < counts.events.rows(); ++t) {
    // A step is labelled with its later time point: on an axis that starts at 0, the change from 0
    // to 1 is printed as 1.
    pm.PMFd->print("%6d %6d ", request->structure.axis.first + t + 1, counts.cases[t]);
    int total = 0;
    for (const int count : counts.events.row(t)) {
      pm.PMFd->print("%4d ", count);
      total += count;
    }
    pm.PMFd->print("%6d\n", total);
  }
  if (failed(report_records(pm, counts.events.rows()))) return Status::failed;
  describe_events(pm, kinds, counts.events.rows());
  return Status::ok;
}

}  // namespace zub::sequence
