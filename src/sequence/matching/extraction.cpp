/*
 * Reduces each case to a sequence of positions in the state list and numbers the different
 * sequences in order of appearance. Cases with equal sequences share one number, so later steps
 * can work per kind instead of per case. Two small helpers print a sequence and report progress.
 */
#include "sequence/matching/extraction.h"

#include <algorithm>

#include "base/output.h"
#include "store/cases.h"

namespace zub::sequence {

Array<int> seq_gst(const SequenceStructure& structure, Index current_case, Extraction extraction) {
  const CaseStates states = structure.states_of(current_case);
  Array<int> sequence;
  for (const int code : states.during(states.observed())) {
    if (!is_state(code)) {
      if (extraction.skip_gaps) continue;
      return {};
    }
    const int position = structure.SeqSTNII(code);
    // Skipped gaps leave no trace, so with both options 0 0 gap 0 1 becomes 0 1.
    if (!extraction.skip_repeats || sequence.empty() || sequence.back() != position) {
      sequence.push_back(position);
    }
  }
  sequence.shrink_to_fit();
  return sequence;
}

SequenceSet::SequenceSet(const SequenceStructure& structure, Extraction extraction)
    : kind_of_case_(data_matrix.NOC, unused) {
  for (Index i = 0; i < cases(); ++i) {
    Array<int> sequence = seq_gst(structure, i, extraction);
    if (sequence.empty()) continue;
    const auto [entry, is_new] =
        kind_of_sequence_.try_emplace(std::move(sequence), static_cast<int>(kinds_.size()));
    // The entry views the key inside the map, whose nodes stay in place as it grows.
    if (is_new) kinds_.push_back(entry->first);
    kind_of_case_[i] = entry->second;
  }
}

Index SequenceSet::rejected() const { return std::count(kind_of_case_.begin(), kind_of_case_.end(), unused); }

void seq_pps(Writer& out, char letter, Index current_case, Sequence sequence, std::span<const int> states) {
  out.print("Sequence %c (case number %d)\n", letter, current_case + 1);
  for (const int position : sequence) out.print(" %2d", states[position]);
  out.newline();
}

void count_done(Index done, bool final) {
  if (final || done % 100 == 0) show_progress("Done", done, final);
}

}  // namespace zub::sequence
