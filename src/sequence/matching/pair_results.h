#pragma once

// What seqm writes for one pair of sequences: its result columns, their description and the test output.

#include "data/description.h"
#include "sequence/matching/alignment.h"

namespace zub::sequence {

/// What s= asks for.
enum class ResultColumns { distance, diagonal, subsequence };

struct CaseSequence {
  Index current_case;
  Sequence states;
};

class PairResults {
 public:
  /// Begins the test file, if df= asks for one.
  PairResults(const ParameterStore& pm, const CostModel& costs, Index SeqMLen);

  Lengths lengths() const { return lengths_; }
  Index SeqNMD() const { return alignments_; }  ///< the number of pairs written

  /// Whether `write` aligns every pair itself, because more than the distance is wanted.
  bool needs_tables() const;

  /// The distances that `write` is to be given; zeros when it does not look at them.
  Array<float> plain_distances(Sequence a, std::span<const Sequence> others) const;

  /// Writes the result columns of a pair and returns its distance.
  float write(CaseSequence a, CaseSequence b, float plain_distance);

  /// Describes the result columns: of the pair in a record, of the two structures, or of a reference case.
  void describe_pair(DescriptionWriter& description) const;
  void describe_parallel(DescriptionWriter& description) const;
  void describe_reference(DescriptionWriter& description, int reference) const;

 private:
  void seq_pseq(const Grid<float>& table);
  void seq_plcs(const Grid<float>& table, Sequence a, Sequence b);
  void seq_dmat(char letter, const Grid<float>& table, Sequence a, Sequence b);
  void write_initial_tables();
  void describe_distance(DescriptionWriter& description) const;
  bool tests(int kind) const { return pm_.PMF1d && pm_.PMTST[kind]; }

  const ParameterStore& pm_;
  const CostModel& costs_;
  Index SeqMLen;  ///< the length of the time axis, and so of the longest possible sequence
  ResultColumns columns_;
  Lengths lengths_;
  NumberFormat format_;
  Index alignments_ = 0;
};

}  // namespace zub::sequence
