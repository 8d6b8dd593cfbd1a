/*
 * Turns the episodes of all cases into the transition table and prints it. Episodes are first
 * tallied by spell number, origin and destination in an ordered map, so the rows come out sorted.
 * That order lets the later steps take the rows block by block, one block for each spell number
 * and origin, and derive from each block its transitions and at most one origin. Lookup and
 * printing then work on the finished table alone.
 */
#include "events/episodes/transition_table.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "base/messages.h"
#include "store/data_access.h"

namespace zub::events {
namespace {

using Rows = std::span<const TransitionRow>;

/// The rows at the front of `rows` that share spell number and origin.
Rows first_block(Rows rows) {
  // `rows[0]` is read only inside the predicate, so an empty list gives an empty block.
  const auto end = std::find_if(rows.begin(), rows.end(), [&](const TransitionRow& row) {
    return row.SnTran != rows[0].SnTran || row.OrgTran != rows[0].OrgTran;
  });
  return {rows.begin(), end};
}

/// Nothing when there are more than `limit` rows.
std::optional<Array<TransitionRow>> count_rows(std::span<const Episode> episodes, int limit) {
  struct Tally {
    TransitionRow row;
    double total_duration = 0;
  };
  std::map<std::tuple<int, int, int>, Tally> tallies;
  Tally* last = nullptr;  // episodes of one kind often follow each other
  for (Index i = 0; i < std::ssize(episodes); ++i) {
    const Episode& episode = episodes[i];
    // Only a change of kind costs a lookup in the map. The pointer stays valid when other tallies
    // are added, because a map never moves its elements.
    if (!last || last->row.SnTran != episode.sn || last->row.OrgTran != episode.org ||
        last->row.DesTran != episode.des) {
      last = &tallies[{episode.sn, episode.org, episode.des}];
    }
    auto& [row, total_duration] = *last;
    // A count of 0 marks a tally that was just created. Its smallest starting time must begin with
    // this episode's, since the minimum with the default 0 could never rise above 0.
    if (row.TranNE == 0) {
      if (std::ssize(tallies) > limit) return std::nullopt;
      row = {.SnTran = episode.sn, .OrgTran = episode.org, .DesTran = episode.des, .TranTSM = episode.ts};
    }
    const double weight = case_weight(i);
    ++row.TranNE;
    row.TranWE += weight;
    row.TranTSM = std::min(row.TranTSM, episode.ts);
    row.TranTFM = std::max(row.TranTFM, episode.tf);
    total_duration += weight * episode.duration();
  }

  Array<TransitionRow> rows;
  for (auto& [key, tally] : tallies) {
    // Durations 2 and 5 with weights 1 and 3 give 17 / 4 = 4.25.
    if (tally.row.TranWE != 0) tally.row.TranMD = tally.total_duration / tally.row.TranWE;
    rows.push_back(tally.row);
  }
  return rows;
}

/// Enters the real transitions among the rows of one origin.
void add_transitions(TransitionTable& table, Rows block) {
  double exposure = 0;
  // Weight times mean gives back the total duration of a row. The rows without a move are
  // included, as their episodes spend time in the origin too.
  for (const TransitionRow& row : block) exposure += row.TranWE * row.TranMD;

  Origin origin{.sn = block[0].SnTran, .org = block[0].OrgTran, .TranPtr = static_cast<int>(table.NTran1())};
  for (const TransitionRow& row : block) {
    // A destination equal to the origin stands for a censored episode, which adds to the exposure
    // but is no transition.
    if (row.DesTran == row.OrgTran) continue;
    table.transitions.push_back({.sn = row.SnTran,
                                 .org = row.OrgTran,
                                 .des = row.DesTran,
                                 .origin = static_cast<int>(table.origins.size()),
                                 .TWFreq = row.TranWE,
                                 .TWDur = exposure});
    ++origin.destinations;
  }
  // Entered after its transitions, which have already stored this place as their `origin`. Without
  // a destination nothing refers to it, and the next block takes the place.
  if (origin.destinations > 0) table.origins.push_back(origin);
}

void print_sum(Rows rows) {
  Index episodes = 0;
  double weight = 0;
  for (const TransitionRow& row : rows) {
    episodes += row.TranNE;
    weight += row.TranWE;
  }
  printf1("Sum         %9d %12.2lf\n", episodes, weight);
}

}  // namespace

std::optional<int> TransitionTable::find_transition(int sn, int org, int des) const {
  const std::optional<int> origin = find_origin(sn, org);
  if (!origin) return std::nullopt;
  for (int i = origins[*origin].TranPtr; i < origins[*origin].end(); ++i) {
    if (transitions[i].des == des) return i;
  }
  return std::nullopt;
}

std::optional<TransitionTable> tabulate_transitions(std::span<const Episode> episodes, int MaxTran) {
  std::optional<Array<TransitionRow>> rows = count_rows(episodes, MaxTran);
  // No value means too many rows; an empty list means that there were no episodes.
  if (!rows || rows->empty()) {
    printf1("Error in checking transitions.\n");
    if (!rows) return fail("Number of transitions exceeds the defined maximum (%d).\n", MaxTran);
    return fail("Error %d in frequency distribution.\n", 0);
  }

  TransitionTable table{.rows = std::move(*rows)};
  // The blocks are views into `table.rows`, which must not change in this loop; `add_transitions`
  // appends only to the other two lists.
  for (Rows rest = table.rows; !rest.empty();) {
    const Rows block = first_block(rest);
    add_transitions(table, block);
    rest = rest.subspan(block.size());
  }
  if (table.transitions.empty()) return fail("Number of transitions is zero.\n");
  return table;
}

void prn_edat(const TransitionTable& table) {
  printf1("%45s\n", "Mean");
  printf1("SN  Org Des   Episodes    Weighted     Duration     TS Min      TF Max  Excl\n");
  bool any_excluded = false;
  for (Rows rest = table.rows; !rest.empty();) {
    const Rows block = first_block(rest);
    // An origin is missing from the table when all rows of its block are censored.
    const bool excluded = !table.find_origin(block[0].SnTran, block[0].OrgTran);
    any_excluded |= excluded;
    print_rule();
    for (const TransitionRow& row : block) {
      printf1("%2d %4d %3d %9d %12.2lf %11.2lf %11.2lf %11.2lf    %s\n", row.SnTran, row.OrgTran, row.DesTran,
              row.TranNE, row.TranWE, row.TranMD, row.TranTSM, row.TranTFM, excluded ? "*" : "-");
    }
    print_sum(block);
    rest = rest.subspan(block.size());
  }
  // With a single block the total would only repeat its sum.
  if (first_block(table.rows).size() < table.rows.size()) {
    print_rule();
    print_sum(table.rows);
  }
  if (any_excluded) {
    printf1("\nWarning: episodes with * in column Excl do not belong to any transition\n");
    printf1("and will be excluded from all estimation procedures.\n");
  }
}

}  // namespace zub::events
