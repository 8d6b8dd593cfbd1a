#pragma once

// The sequences that are aligned or searched: a case's states without their times.

#include <span>

#include "base/writer.h"
#include "sequence/structure.h"

namespace zub::sequence {

/// A sequence as positions in the state list of its structure.
using Sequence = std::span<const int>;

/// What sm= asks for.
struct Extraction {
  bool skip_gaps;     ///< sm=1: leave out missing states instead of rejecting the case
  bool skip_repeats;  ///< sm=2: keep one of each run of equal states

  explicit Extraction(const FlagList& sm) : skip_gaps(sm[1]), skip_repeats(sm[2]) {}
};

/// The sequence of a case from its first to its last valid state; empty when there is none or it has a gap.
Array<int> seq_gst(const SequenceStructure& structure, Index current_case, Extraction extraction);

/// The sequences of all current cases. Real data repeat heavily, so each is kept once.
class SequenceSet {
 public:
  SequenceSet(const SequenceStructure& structure, Extraction extraction);

  Index cases() const { return std::ssize(kind_of_case_); }
  bool is_used(Index current_case) const { return kind_of(current_case) != unused; }
  Index rejected() const;

  /// The different sequences in the order of their first appearance, and which of them a used case has.
  std::span<const Sequence> kinds() const { return kinds_; }
  int kind_of(Index current_case) const { return kind_of_case_[current_case]; }

  Sequence operator[](Index current_case) const { return kinds_[kind_of(current_case)]; }

 private:
  static constexpr int unused = -1;

  std::map<Array<int>, int> kind_of_sequence_;
  Array<Sequence> kinds_;
  Array<int> kind_of_case_;
};

/// Writes a sequence to the test file under the heading of its letter, A or B.
void seq_pps(Writer& out, char letter, Index current_case, Sequence sequence, std::span<const int> states);

/// Shows on standard error how many sequences or pairs are done, at every hundredth and at the `final` count.
void count_done(Index done, bool final = false);

}  // namespace zub::sequence
