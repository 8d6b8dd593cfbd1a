// epsdat: how many individuals are in which state at given times.

#include <algorithm>

#include "command/command.h"
#include "events/commands.h"
#include "events/episodes/episode_data.h"

namespace zub {
namespace {

using namespace events;

struct StateDistribution {
  Array<int> states;   ///< those that are the origin of some episode, ascending
  Grid<Index> counts;  ///< a row for each time, a column for each state
  Index individuals = 0;
};

Array<int> origin_states(const TransitionTable& table) {
  Array<int> states;
  for (const TransitionRow& row : table.rows) states.push_back(row.OrgTran);
  std::sort(states.begin(), states.end());
  states.erase(std::unique(states.begin(), states.end()), states.end());
  return states;
}

/// The position of the first of the ascending `values` that is not below `value`.
template <class Value>
Index first_from(const Array<Value>& values, Value value) {
  return std::lower_bound(values.begin(), values.end(), value) - values.begin();
}

/// An individual is a run of cases with one identifier. Its state at time t is the origin of the first of its
/// episodes with ts <= t < tf.
std::optional<StateDistribution> count_states(const EpisodeData& data, const Array<double>& times) {
  const Order ascending = sortdp(times);
  const Array<double> sorted_times = gather(times, ascending);
  StateDistribution result{.states = origin_states(data.table)};
  result.counts = Grid<Index>(std::ssize(times), std::ssize(result.states));

  Array<Index> last_counted(times.size());  // the number of an individual, from 1
  Identifiers identifiers(data.definition);
  std::optional<std::int64_t> previous_id;
  for (Index i = 0; i < std::ssize(data.episodes); ++i) {
    const std::optional<std::int64_t> id = identifiers.get_id(i);
    if (!id) return fail(Message::episode_data_failed);
    if (id != previous_id) ++result.individuals;
    previous_id = id;

    const Episode& episode = data.episodes[i];
    const Index state = first_from(result.states, episode.org);
    const Index end = first_from(sorted_times, episode.tf);
    for (Index t = first_from(sorted_times, episode.ts); t < end; ++t) {
      if (last_counted[t] != result.individuals) ++result.counts(ascending[t], state);
      last_counted[t] = result.individuals;
    }
  }
  return result;
}

void write_distribution(Writer& out, const StateDistribution& distribution, std::span<const double> times) {
  out.write("# State distributions.\n# Time    ");
  for (const int state : distribution.states) out.print(" %6d", state);
  out.write("    Total  Missing\n");
  for (Index t = 0; t < std::ssize(times); ++t) {
    out.print("%10.4lf", times[t]);
    Index total = 0;
    for (const Index count : distribution.counts.row(t)) {
      out.print(" %6d", count);
      total += count;
    }
    out.print(" %8d %8d\n", total, distribution.individuals - total);
  }
}

}  // namespace

Status epsdat(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  if (!EDAvail()) return ignored(Message::no_episode_data);
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  const EpisodeData* data = pm ? current_episodes() : nullptr;
  if (!data) return Status::failed;
  if (pm->PMTP.empty()) return fail(Message::need_time_points);

  const bool multi_episode = data->definition.MEFlg();
  if (shows_progress()) printfe("Writing state distributions to: %s\n", pm->PMFd->name());
  printf1("Writing state distributions to: %s\nUsing %sepisode data.\n", pm->PMFd->name(),
          multi_episode ? "multi-" : "single ");
  const std::optional<StateDistribution> distribution = count_states(*data, pm->PMTP);
  if (!distribution) return Status::failed;
  write_distribution(*pm->PMFd, *distribution, pm->PMTP);
  printf1("Number of %s: %d\n", multi_episode ? "individuals" : "single episodes", distribution->individuals);
  return Status::ok;
}

}  // namespace zub
