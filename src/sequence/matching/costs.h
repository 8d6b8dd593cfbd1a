#pragma once

// What it costs to insert, delete and substitute states. Costs and distances are kept in single precision.

#include <optional>

#include "base/matrix.h"
#include "sequence/matching/extraction.h"

namespace zub::sequence {

/// A gap of k positions costs alpha + (k - 1) beta.
struct AffineGaps {
  float ICAlpha;  ///< for opening a gap
  float ICBeta;   ///< for each further position
};

enum class Substitution { constant, absolute_difference, table };

struct CostModel {
  static constexpr float default_indel = 1;
  static constexpr float default_substitution = 2;

  Array<int> states;   ///< the state list
  Array<float> ICost;  ///< of an insertion or deletion at each position; unused with affine gaps
  std::optional<AffineGaps> affine;  ///< replaces `ICost`
  Substitution SCostTyp = Substitution::constant;
  Grid<float> SCost;  ///< the table, by positions in the state list, with a zero diagonal
  int band = 0;       ///< max=: how far an alignment may stray from the diagonal; 0 for any distance

  /// The cost of substituting the state at position `b` of the list for that at `a`.
  float substitution(int a, int b) const {
    if (SCostTyp == Substitution::table) return SCost(a, b);
    if (SCostTyp == Substitution::absolute_difference) {
      return static_cast<float>(std::abs(states[a] - states[b]));
    }
    return a == b ? 0 : default_substitution;
  }

  bool is_default() const;
};

/// Reads and announces icost=, scost= and max= for sequences of at most `SeqMLen` states. Costs that depend
/// on the data are taken from `sequences`.
std::optional<CostModel> get_costf(const ParameterStore& pm, const SequenceStructure& structure,
                                   Index SeqMLen, const SequenceSet& sequences);

/// Begins the test file with the costs.
void seqm_pcost(Writer& out, const NumberFormat& format, const CostModel& costs, Index SeqMLen);

}  // namespace zub::sequence
