// ple: product-limit estimates for every transition and group.

#include <algorithm>
#include <cmath>

#include "command/command.h"
#include "events/blanks.h"
#include "events/commands.h"
#include "events/episodes/episode_data.h"
#include "events/episodes/groups.h"
#include "events/survivor/group_comparison.h"
#include "events/survivor/product_limit.h"
#include "events/survivor/rounding.h"
#include "events/survivor/table_fields.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace events;

/// What the list of numbers asks for.
enum class Quantiles { none, times_at_levels, levels_at_times };

// An empty result means that the list was refused with a message. Quantiles::none is a valid
// answer: no quantiles were asked for.
std::optional<Quantiles> quantiles_wanted(const ParameterStore& pm) {
  if (pm.PMQBothFlg) {
    printf1("Warning: qo= and qt= share one list: only the last given, %s, is used.\n",
            pm.PMQOFlg ? "qo=" : "qt=");
  }
  const auto all = [&](auto valid) { return std::all_of(pm.PMTP.begin(), pm.PMTP.end(), valid); };
  // `before` is the relation that neighbours must not have, since adjacent_find looks for the
  // first pair that meets it. With less_equal, 0.75, 0.5 passes and 0.5, 0.5 is refused; with
  // greater, 5, 5 passes and 10, 5 is refused. prquant relies on this order when it stops early.
  const auto ordered = [&](auto before) {
    return std::ranges::adjacent_find(pm.PMTP, before) == pm.PMTP.end();
  };
  if (pm.PMQOFlg) {  // levels that decrease
    if (all([](double level) { return level > 0 && level < 1; }) && ordered(std::less_equal<>())) {
      return Quantiles::times_at_levels;
    }
    return fail("Error in qo parameter.\n");
  }
  if (pm.PMQTFlg) {  // times that do not decrease
    if (all([](double time) { return time > 0; }) && ordered(std::greater<>()))
      return Quantiles::levels_at_times;
    return fail("Error in qt parameter.\n");
  }
  return Quantiles::none;
}

/// The head of a table.
void prple_head(Writer& out, const Transition& transition, const Group& group, int width) {
  out.print("# SN %d. Transition: %d,%d - Product-Limit Estimation\n", transition.sn, transition.org,
            transition.des);
  if (group.indicator) out.print("\n# Group: %s", group.name());
  // The padding follows the number format: width 7 asks for 0 and 2 blanks. The line stays open,
  // because prple and write_summary start their lines with the newline.
  out.print("\n#                      Number  Number    Exposed %s Survivor%s Std. %s Cum. ",
            blanks(width - 7), blanks(width - 5), blanks(width - 5));
  out.print("\n# ID Index      Time   Events  Censored  to Risk %s Function%sError %s Rate ",
            blanks(width - 7), blanks(width - 5), blanks(width - 5));
}

/// A row of a table. A last step that only counts censored episodes is a comment.
void prple(Writer& out, Index table, Index row, const SurvivorStep& step, const NumberFormat& format) {
  // The step at time 0 has no events either, but its survivor value is 1, so it stays a data row.
  // With events at 3 and 5 and a last ending time of 9, the step at 9 becomes a comment that stops
  // after the censored count.
  const bool is_comment = step.events == 0 && step.survivor < 1;
  if (is_comment) {
    out.print("\n# %2d %5d", table, row);
  } else {
    out.print("\n%4d %5d", table, row);
  }
  out.print(" %9.2lf %8d %8d", step.time, whole_count(step.events), whole_count(step.censored));
  if (is_comment) return;

  out.print(" %9d  ", whole_count(step.at_risk));
  out.number(format, step.survivor);
  write_or_star(out, format, step.error);
  // The cumulated rate is minus the logarithm of the survivor function, 0.69315 at 0.5. Taking
  // std::abs keeps log(1) from becoming a minus zero. At 0 the logarithm is infinite, so a star is
  // written.
  write_or_star(out, format,
                step.survivor > 0 ? std::optional(std::abs(std::log(step.survivor))) : std::nullopt);
}

/// The lines below a table.
void write_summary(Writer& out, const SurvivorFunction& steps, const Cohort& cohort) {
  if (const std::optional<double> median = time_at_level(steps, 0.5)) {
    out.print("\n# Median Duration: %4.2lf", *median);
    // A median needs a step that has fallen below 1 after the one at time 0, so there are at least
    // two steps and end()[-2] exists.
    if (steps.back().censored > 0) out.print("\n# Duration times limited to: %lg", steps.end()[-2].time);
  }
  out.print("\n# Cases: %d  weighted: %lg\n\n", cohort.size(), cohort.weight());
}

/// The width of the column of groups in the table of quantiles.
int group_column_width(bool grouped) { return grouped ? variable_table.VNameLen + 7 : 0; }

/// The head of the table of quantiles.
void prquant_head(bool grouped) {
  const int width = group_column_width(grouped);
  printf1("\n%s  Survivor      Time\n", blanks(14 + width));
  printf1("SN  Org  Des  %-*s  Function    Quantile\n", width, grouped ? "Group" : "");
}

/// The quantiles of one survivor function, up to the first that does not exist.
void prquant(const Transition& transition, const Group& group, const SurvivorFunction& steps, Quantiles kind,
             std::span<const double> values) {
  const int group_width = group_column_width(group.indicator.has_value());
  print_rule(36 + group_width);
  printf1("%2d %4d %4d", transition.sn, transition.org, transition.des);
  if (group.indicator) {
    printf1("%4d  ", group.number);
    prn_vname(*group.indicator);
  }
  for (Index i = 0; i < std::ssize(values); ++i) {
    // The first pair continues the line of the transition. Later ones are indented by 12, the
    // width of the three numbers printed there, plus the column of groups.
    if (i > 0) printf1("\n%s", blanks(12 + group_width));
    const bool level_given = kind == Quantiles::times_at_levels;
    const std::optional<double> level = level_given ? values[i] : level_at_time(steps, values[i]);
    const std::optional<double> time = level_given ? time_at_level(steps, values[i]) : values[i];
    // Levels fall along the list and times do not, so after the first value without a counterpart
    // the rest have none either. If the function ends at 0.4, the levels 0.5, 0.25 and 0.1 give
    // one line.
    if (!level || !time) break;
    printf1(" %10.4lf %12.4lf", *level, *time);
  }
  newline();
}

/// Estimates the survivor functions, writes their tables and prints their quantiles.
void plest(const EpisodeData& data, std::span<const SortedCases> origins, Quantiles quantiles,
           const ParameterStore& pm) {
  const NumberFormat format = pm.PMFmt.given ? pm.PMFmt : survivor_table_format;
  if (quantiles != Quantiles::none) prquant_head(!pm.PM1VIdx.empty());

  // This is the ID in the rows, counted from 0, and at the end the number of tables written.
  Index tables = 0;
  for (const Transition& transition : data.table.transitions) {
    for (const Group& group : groups_of(pm.PM1VIdx)) {
      // `origin` is the position in `origins`, while `org` is the state number that gets printed.
      // Transitions with the same origin share one sorted list.
      const Cohort cohort(data.episodes, origins[transition.origin], group.member_flags());
      const SurvivorFunction steps = product_limit(cohort, transition.des);
      if (pm.PMFd) {
        prple_head(*pm.PMFd, transition, group, format.width);
        for (Index row = 0; row < std::ssize(steps); ++row) prple(*pm.PMFd, tables, row, steps[row], format);
        write_summary(*pm.PMFd, steps, cohort);
        ++tables;
      }
      if (quantiles != Quantiles::none) prquant(transition, group, steps, quantiles, pm.PMTP);
    }
  }
  if (!pm.PMFd) return;
  if (quantiles != Quantiles::none) newline();
  // A write error has to show before the message reports the tables as written.
  if (failed(pm.PMFd->check())) return;
  printf1("%d table(s) written to: %s\n", tables, pm.PMFd->name());
}

}  // namespace

Status ple(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Product-limit estimation.");
  if (!EDAvail()) return ignored(Message::no_episode_data);
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::optional);
  const EpisodeData* data = pm ? current_episodes() : nullptr;
  if (!data) return Status::failed;
  prn_cwt();
  newline();

  const std::vector<SortedCases> origins = sort_ed(*data);
  const std::optional<Quantiles> quantiles = quantiles_wanted(*pm);
  if (!quantiles) return Status::failed;
  // When only the comparison is asked for, no estimates are made here.
  if (pm->PMFd || *quantiles != Quantiles::none) {
    printf1("\nProduct-limit estimation.\n");
    plest(*data, origins, *quantiles, *pm);
  }
  if (pm->PMCSF) {
    printf1("\nComparing survivor functions.\n");
    // This test follows plest, so tables and quantiles asked for in the same command are already
    // out when the comparison is dropped.
    if (pm->PM1VIdx.size() < 2) {
      return ignored(Message::need_two_groups);
    }
    csf_stat(*data, origins, *pm);
  }
  return Status::ok;
}

}  // namespace zub
