// ltb: life tables for every origin and group.

#include <map>

#include "command/command.h"
#include "events/blanks.h"
#include "events/commands.h"
#include "events/episodes/groups.h"
#include "events/episodes/periods.h"
#include "events/episodes/splitting.h"
#include "events/survivor/life_table.h"
#include "events/survivor/rounding.h"
#include "events/survivor/table_fields.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace events;

/// The episodes of one origin and group.
struct Tally {
  Origin origin;
  Group group;
  Index episodes = 0;
  double weight = 0;
  Array<double> censored;               ///< by interval
  std::map<int, Array<double>> events;  ///< by interval, for each destination that occurs

  // Adds one weighted exit. The size of `censored` is the number of intervals, so it must be set
  // before the first call.
  void add(const Episode& episode, double episode_weight, Index interval) {
    ++episodes;
    weight += episode_weight;
    Array<double>& exits = episode.censored() ? censored : events[episode.des];
    // A destination that occurs for the first time has an empty array, which gets its size here.
    // Later calls change nothing.
    exits.resize(censored.size());
    exits[interval] += episode_weight;
  }

  IntervalCounts counts() const {
    IntervalCounts result{censored, Matrix(std::ssize(censored), std::ssize(events))};
    Index column = 0;
    // The map yields the destinations in ascending order. The columns, and so the destinations of
    // each table row, follow it, and the heads that loop over `events` name the right columns.
    for (const auto& [des, by_interval] : events) result.events.set_column(column++, by_interval);
    return result;
  }
};

struct Tallies {
  std::vector<Tally> tables;  ///< by origin, then by group
  bool starts_late = false;   ///< some piece does not start at time 0
};

std::optional<Tallies> tally_durations(const EpisodeData& data, const std::vector<Group>& groups,
                                       std::span<const double> starts) {
  Tallies tallies;
  // The order of these loops fixes the place of each tally: the origin's number times the number
  // of groups, plus the position of the group. With 3 groups, origin 1 has places 3 to 5.
  for (const Origin& origin : data.table.origins) {
    for (const Group& group : groups) {
      tallies.tables.push_back({.origin = origin, .group = group, .censored = Array<double>(starts.size())});
    }
  }

  EpisodeSplitter splitter(data);
  while (const auto piece = splitter.get_spell()) {
    // Noted before the origin is looked up, so a piece that enters no table counts here as well.
    tallies.starts_late |= piece->ts > EPSI1;
    const std::optional<int> origin = data.table.find_origin(piece->sn, piece->org);
    if (!origin) continue;
    for (Tally& tally : std::span(tallies.tables).subspan(*origin * groups.size(), groups.size())) {
      // A case that belongs to several groups is counted in each of them.
      if (!tally.group.contains(piece->current_case)) continue;
      // A duration before the first time point has no interval, and ends the whole command.
      // `starts` must not be empty here; ltb checks that beforehand.
      if (piece->duration() < starts[0]) return fail(Message::periods_must_begin_at_zero);
      tally.add(*piece, case_weight(piece->current_case), period_of(starts, piece->duration()));
    }
  }
  // A table needs at least one event, so an origin and group with censored episodes only gets
  // none. The removal has to wait until all pieces are read, because it shifts the places that the
  // loop above computes.
  std::erase_if(tallies.tables, [](const Tally& tally) { return tally.events.empty(); });
  return tallies;
}

void write_interval(Writer& out, const LifeTableRow& row) {
  // The row begins with the line break, so the heads end without one. The midpoint and its star
  // both take 10 characters.
  out.print("\n%10.2f", row.start);
  if (row.midpoint) {
    out.print(" %8.2f ", *row.midpoint);
  } else {
    out.write("        * ");
  }
}

/// The head of the table of counts.
void prltb1_head(Writer& out, const Tally& tally, int width) {
  out.print("# Life table. SN %d. Origin state %d. ", tally.origin.sn, tally.origin.org);
  if (tally.group.indicator) out.print("\n# Group: %s", tally.group.name());
  out.print("\n# Cases: %d  weighted: %lg\n", tally.episodes, tally.weight);
  out.write("\n# Start of          Number   Number   Exposed   ");
  // Each destination takes width + 8 characters in this line and in the second one: 13 + (width -
  // 5) here, 7 + (width - 5) + 6 there.
  for (const auto& [des, events] : tally.events) out.print("  D-State %-3d%s", des, blanks(width - 5));
  out.write("\n# Interval Midpoint Entering Censored   to Risk ");
  for (std::size_t d = 0; d < tally.events.size(); ++d) out.print("Events %sProb  ", blanks(width - 5));
}

/// A row of the table of counts.
void prltb1(Writer& out, const LifeTableRow& row, const NumberFormat& format) {
  write_interval(out, row);
  // Weighted counts need not be whole, so they are converted for print. The probabilities below
  // use the unconverted values and can differ from the quotient of the printed numbers.
  out.print("%8d %8d %9.1lf ", whole_count(row.entering), whole_count(row.censored), row.exposed);
  for (const DestinationEstimates& destination : row.destinations) {
    out.print("%6d ", whole_count(destination.events));
    write_or_star(out, format,
                  row.exposed > 0 ? std::optional(destination.events / row.exposed) : std::nullopt);
  }
}

/// The head of the table of estimates.
void prltb2_head(Writer& out, const Tally& tally, int width) {
  // life_table gives errors only for a single destination. The rows test the same condition, so
  // that head and rows have the same number of columns.
  const bool with_errors = tally.events.size() == 1;
  out.print("\n\n# Start of          %s     Survivor%s", blanks(width - 8), blanks(width - 3));
  for (const auto& [des, events] : tally.events) {
    // With errors the state is named twice, once above the density and its error and once above
    // the rate and its error.
    for (int i = 0; i < (with_errors ? 2 : 1); ++i)
      out.print("%s  D-State %-3d  ", blanks(2 * width - 13), des);
  }
  out.print("\n# Interval Midpoint %sFunction%sError ", blanks(width - 7), blanks(width - 5));
  for (std::size_t d = 0; d < tally.events.size(); ++d) {
    out.print("%sDensity %s", blanks(width - 7), blanks(width - 5));
    if (with_errors) {
      out.print("Error %s   Rate %sError", blanks(width - 7), blanks(width - 5));
    } else {
      out.write(" Rate ");
    }
  }
}

/// A row of the table of estimates.
void prltb2(Writer& out, const LifeTableRow& row, const NumberFormat& format) {
  write_interval(out, row);
  out.number(format, row.survivor);
  out.number(format, row.survivor_error);
  for (const DestinationEstimates& destination : row.destinations) {
    // The order of value and error within density and rate is that of the head.
    for (const IntervalEstimate& estimate : {destination.density, destination.rate}) {
      write_or_star(out, format, estimate.value);
      if (row.destinations.size() == 1) write_or_star(out, format, estimate.error);
    }
  }
}

void write_tables(Writer& out, const Tally& tally, const LifeTable& table, const NumberFormat& format) {
  prltb1_head(out, tally, format.width);
  for (const LifeTableRow& row : table.rows) prltb1(out, row, format);
  prltb2_head(out, tally, format.width);
  for (const LifeTableRow& row : table.rows) {
    // A row without exposed episodes has nothing to estimate. It appears in the table of counts
    // only.
    if (row.exposed > 0) prltb2(out, row, format);
  }
  // The line is left out if the survivor function does not fall to one half in a closed interval.
  if (table.median) out.print("\n# Median duration: %4.2lf", *table.median);
  out.write("\n\n");
}

void print_summary_line(const Tally& tally, const LifeTable& table) {
  printf1("%2d %4d  ", tally.origin.sn, tally.origin.org);
  if (tally.group.indicator) {
    printf1("%4d  ", tally.group.number);
    prn_vname(*tally.group.indicator);
  } else {
    printf1("  --  ");
  }
  if (table.median) {
    printf1("%8.2lf ", *table.median);
  } else {
    printf1("     --- ");
  }
  // The number of destinations that occur, then the episodes as a plain count and as a sum of
  // weights.
  printf1("  %5d   %12d %9.2lf\n", tally.events.size(), tally.episodes, tally.weight);
}

/// Writes the tables, and prints a line about each.
void lifetab(const std::vector<Tally>& tallies, const ParameterStore& pm) {
  const NumberFormat format = pm.PMFmt.given ? pm.PMFmt : survivor_table_format;
  // Without groups the column for the name of the indicator variable disappears.
  const int name_width = pm.PM1VIdx.empty() ? 0 : variable_table.VNameLen + 1;
  printf1("SN  Org  Group %s  Median  Dest.States  Episodes  Weighted\n", blanks(name_width));
  // Without that name, both the heading and a summary line are 56 characters wide.
  print_rule(name_width + 56);
  for (const Tally& tally : tallies) {
    // The tallies were made with the same time points, so the counts have one entry for each
    // interval.
    const LifeTable table = life_table(tally.counts(), pm.PMTP, pm.PMCFrac);
    write_tables(*pm.PMFd, tally, table, format);
    print_summary_line(tally, table);
  }
  print_rule(name_width + 56);
  if (failed(pm.PMFd->check())) return;
  printf1("%d table(s) written to: %s\n", tallies.size(), pm.PMFd->name());
}

}  // namespace

Status ltb(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Life table estimation.");
  if (!EDAvail()) return ignored(Message::no_episode_data);
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  // Missing parameters also leave `data` null, so the next test covers both failures.
  const EpisodeData* data = pm ? current_episodes() : nullptr;
  if (!data) return Status::failed;
  // This must precede the tally, which reads the first time point.
  if (pm->PMTP.empty()) return fail(Message::need_time_points);
  // Only a warning: the pieces of split episodes are then tallied as they come, each by its own
  // duration.
  if (!data->definition.SPLITVar.empty()) p_warn(Warning::incompatible_with_splitting);
  newline();

  const std::optional<Tallies> tallies = tally_durations(*data, groups_of(pm->PM1VIdx), pm->PMTP);
  if (!tallies) return Status::failed;
  lifetab(tallies->tables, *pm);
  // The tables are already written at this point. The command still reports failure, because the
  // tally goes by durations and ignores when a piece starts.
  if (tallies->starts_late) {
    return fail(
        "\nWarning: at least one starting time is not zero.\nResults are probably wrong.\n"
        "Error: ltb failed: its tables need every starting time to be zero.\n");
  }
  return Status::ok;
}

}  // namespace zub
