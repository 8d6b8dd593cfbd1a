/*
 * Writes the result columns for a pair of sequences, describes them, and fills the test file. A
 * pair takes one of two ways: its distance comes ready from a batch, or `write` builds the
 * alignment tables itself when more than the distance is wanted. needs_tables decides this for
 * both plain_distances and `write`, so callers pass on what the first returns without knowing the
 * way. The describing methods must name exactly the columns that `write` produces, in the same
 * order.
 */
#include "sequence/matching/pair_results.h"

#include <algorithm>
#include <cmath>

#include "sequence/records.h"

namespace zub::sequence {
namespace {

// The values of tst=.
constexpr int initial_tables = 1;
constexpr int sequences = 2;
constexpr int final_tables = 3;

ResultColumns choose_columns(const ParameterStore& pm, const CostModel& costs) {
  if (pm.PMS == 1) return ResultColumns::diagonal;
  // With other costs s=2 falls back to the distance alone. With indel 1 and substitution 2, a
  // substitution costs as much as a deletion plus an insertion, so an unrestricted distance is n +
  // m - 2 LCS: lengths 4 and 3 with a common subsequence of 2 give 3.
  return pm.PMS == 2 && costs.is_default() ? ResultColumns::subsequence : ResultColumns::distance;
}

/// A cell outside the band is shown as -1.
float shown(float cost) { return std::isinf(cost) ? -1 : cost; }

void write_table(Writer& out, const NumberFormat& format, const Grid<float>& table) {
  for (Index i = 0; i < table.rows(); ++i) {
    for (const float cost : table.row(i)) out.number(format, cost);
    out.newline();
  }
}

}  // namespace

PairResults::PairResults(const ParameterStore& pm, const CostModel& costs, Index SeqMLen)
    : pm_(pm),
      costs_(costs),
      SeqMLen(SeqMLen),
      columns_(choose_columns(pm, costs)),
      lengths_(pm.PMRRN > 0 ? Lengths::common : Lengths::full),
      format_(pm.PMTFmt.or_default(5, 2)) {
  if (pm.PMF1d) seqm_pcost(*pm.PMF1d, pm.PMFmt, costs, SeqMLen);
  if (tests(initial_tables)) write_initial_tables();
}

bool PairResults::needs_tables() const { return columns_ != ResultColumns::distance || tests(final_tables); }

Array<float> PairResults::plain_distances(Sequence a, std::span<const Sequence> others) const {
  // The zeros only keep the array as long as `others`; computing real distances here would align
  // each pair twice.
  return needs_tables() ? Array<float>(others.size()) : distances(costs_, a, others, lengths_);
}

float PairResults::write(CaseSequence a, CaseSequence b, float plain_distance) {
  const auto [first, second] = cut(a.states, b.states, lengths_);
  if (tests(sequences)) {
    seq_pps(*pm_.PMF1d, 'A', a.current_case, first, costs_.states);
    seq_pps(*pm_.PMF1d, 'B', b.current_case, second, costs_.states);
    pm_.PMF1d->newline();
  }
  // Counted before the two ways part, so the total covers both.
  count_done(++alignments_);
  if (!needs_tables()) {
    pm_.PMFd->number(format_, plain_distance);
    return plain_distance;
  }

  const AlignmentTables tables = align(costs_, first, second);
  if (tests(final_tables)) {
    seq_dmat('D', tables.SeqMD, first, second);
    if (costs_.affine) seq_dmat('E', tables.SeqME, first, second);
    if (costs_.affine) seq_dmat('F', tables.SeqMF, first, second);
  }
  if (columns_ == ResultColumns::diagonal) {
    seq_pseq(tables.SeqMD);
  } else {
    pm_.PMFd->number(format_, tables.distance());
  }
  if (columns_ == ResultColumns::subsequence) seq_plcs(tables.SeqMD, first, second);
  // The full distance is returned even when the diagonal was written, so the caller can still
  // track the maximum.
  return tables.distance();
}

/// The distances of ever longer beginnings: down the diagonal and then along the edge of the table.
void PairResults::seq_pseq(const Grid<float>& table) {
  const Index n = table.rows() - 1;
  const Index m = table.cols() - 1;
  for (Index t = 1; t <= SeqMLen; ++t) {
    // For n = 2 and m = 4 the cells are (1,1), (2,2), (2,3) and (2,4). Later columns get -1, so
    // every record has SeqMLen of them.
    pm_.PMFd->number(format_, t <= std::max(n, m) ? shown(table(std::min(t, n), std::min(t, m))) : -1);
  }
}

/// A longest common subsequence, behind its length.
void PairResults::seq_plcs(const Grid<float>& table, Sequence a, Sequence b) {
  const Array<int> common = longest_common_subsequence(table, a, b);
  pm_.PMFd->print("%4d ", common.size());
  for (Index t = 0; t < SeqMLen; ++t) {
    // Padding with `no_state` keeps the number of columns fixed, as the description expects.
    pm_.PMFd->print("%2d ", t < std::ssize(common) ? costs_.states[common[t]] : no_state);
  }
}

/// One of the tables, with the sequences along its edges.
void PairResults::seq_dmat(char letter, const Grid<float>& table, Sequence a, Sequence b) {
  Writer& out = *pm_.PMF1d;
  const auto rule = [&] {
    out.print("\n         ");
    out.rule('-', 8 * table.cols());
  };
  out.print("%c Matrix  ", letter);
  for (Index j = 0; j < table.cols(); ++j) out.print("%7d ", j);
  rule();
  out.print("                B ");
  for (const int position : b) out.print("%7d ", costs_.states[position]);
  rule();
  for (Index i = 0; i < table.rows(); ++i) {
    if (i == 0) {
      out.print("%4d   A |", i);
    } else {
      // Row 0 stands for the empty beginning of A, so row i belongs to element i - 1.
      out.print("%4d %3d |", i, costs_.states[a[i - 1]]);
    }
    for (const float cost : table.row(i)) out.print("%7.2f ", shown(cost));
    out.newline();
  }
  out.newline();
}

void PairResults::write_initial_tables() {
  Writer& out = *pm_.PMF1d;
  const AlignmentTables tables = seqm_init(costs_, SeqMLen, SeqMLen);
  out.print("Initial D matrix\n");
  write_table(out, pm_.PMFmt, tables.SeqMD);
  // The E and F tables are written only for affine gaps, as in `write`.
  if (costs_.affine) {
    out.print("\nInitial E matrix\n");
    write_table(out, pm_.PMFmt, tables.SeqME);
    out.print("\nInitial F matrix\n");
    write_table(out, pm_.PMFmt, tables.SeqMF);
  }
  out.newline();
}

void PairResults::describe_distance(DescriptionWriter& description) const {
  description.column("DIST  <4>" + format_part(format_), "distance");
  // The distance column stands first, and the subsequence columns follow only for s=2, as `write`
  // puts them.
  if (columns_ != ResultColumns::subsequence) return;
  description.column(formatted("LCSL  %s[4.0]", storage_for(SeqMLen)), "length of LCS");
  for (Index t = 1; t <= SeqMLen; ++t) {
    description.column(formatted("LCS%d %s[2.0]", t, storage_for(costs_.states.back())),
                       formatted("LCS t=%d", t));
  }
}

void PairResults::describe_pair(DescriptionWriter& description) const {
  if (columns_ != ResultColumns::diagonal) return describe_distance(description);
  for (Index t = 1; t <= SeqMLen; ++t) {
    description.column(formatted("DIST%d <4>%s", t, format_part(format_)), formatted("distance, time %d", t));
  }
}

void PairResults::describe_parallel(DescriptionWriter& description) const {
  if (columns_ != ResultColumns::diagonal) return describe_distance(description);
  for (Index t = 1; t <= SeqMLen; ++t) {
    description.column(formatted("DIST1_%d <4>%s", t, format_part(format_)), formatted("distance, t=%d", t));
  }
}

void PairResults::describe_reference(DescriptionWriter& description, int reference) const {
  const std::string format = format_part(format_);
  if (columns_ == ResultColumns::diagonal) {
    for (Index t = 1; t <= SeqMLen; ++t) {
      // The reference number keeps the names apart within a record: case 7 at t = 3 gives DIST7_3.
      description.column(formatted("DIST%d_%d <4>%s", reference, t, format),
                         formatted("distance, t=%d, cn=%d", t, reference));
    }
    return;
  }
  description.column(formatted("DIST%d <4>%s", reference, format),
                     formatted("distance to sequence cn=%d", reference));
  if (columns_ != ResultColumns::subsequence) return;
  description.column(formatted("LCSL%d %s[4.0]", reference, storage_for(SeqMLen)),
                     formatted("length of LCS, cn=%d", reference));
  for (Index t = 1; t <= SeqMLen; ++t) {
    description.column(formatted("LCS%d_%d %s[2.0]", reference, t, storage_for(costs_.states.back())),
                       formatted("LCS t=%d, cn=%d", t, reference));
  }
}

}  // namespace zub::sequence
