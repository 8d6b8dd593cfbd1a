/*
 * Turns the parameters into a CostModel and writes that model to the test file. Indel costs are
 * settled first, then substitution costs, then the band, and the first error ends the work without
 * a model. The state list is put into the model before either reader runs, because the
 * substitution table takes its size from it. Costs based on data also need the sequences to have
 * been extracted beforehand.
 */
#include "sequence/matching/costs.h"

#include <algorithm>
#include <numeric>

#include "base/messages.h"
#include "store/matrices.h"

namespace zub::sequence {
namespace {

// The first source that applies wins: a matrix, then beta, then alpha alone, then the default. A
// negative alpha or beta passes on to the next branch. With alpha=2 and beta=0.5 a gap of three
// positions costs 2 + 2 * 0.5 = 3, and ICost stays empty.
Status read_indel_costs(const ParameterStore& pm, Index SeqMLen, CostModel& costs) {
  if (pm.PMICOSTMAT) {
    const MatrixSlot& slot = matrix_slot(*pm.PMICOSTMAT);
    printf1("Indel cost defined by matrix: %s\n", slot.MatName);
    // Accepts a row or a column vector with exactly one cost per position. For SeqMLen = 5 both
    // 1x5 and 5x1 pass, while 1x6 and 5x2 fail.
    if (std::min(slot.MatVal.rows(), slot.MatVal.cols()) != 1 || slot.MatVal.size() != SeqMLen) {
      return fail("Error: need an (1,%d) or (%d,1) matrix.\n", SeqMLen, SeqMLen);
    }
    costs.ICost.assign(slot.MatVal.values().begin(), slot.MatVal.values().end());
  } else if (pm.PMICOSTB >= 0) {
    costs.affine = {static_cast<float>(pm.PMICOSTA), static_cast<float>(pm.PMICOSTB)};
    printf1("Linear indel cost function: alpha=%lg, beta=%lg.\n", pm.PMICOSTA, pm.PMICOSTB);
  } else if (pm.PMICOSTA >= 0) {
    costs.ICost.assign(SeqMLen, static_cast<float>(pm.PMICOSTA));
    printf1("Indel cost: %lg.\n", pm.PMICOSTA);
  } else {
    costs.ICost.assign(SeqMLen, CostModel::default_indel);
    printf1("Default indel cost: 1.\n");
  }
  return Status::ok;
}

/// A table with `cost(i, j)` off its diagonal.
template <class Cost>
Grid<float> substitution_table(Index states, Cost cost) {
  Grid<float> table(states, states);
  for (Index i = 0; i < states; ++i) {
    // The diagonal is forced to zero without asking `cost`, so a nonzero diagonal in a user's
    // matrix has no effect.
    for (Index j = 0; j < states; ++j) table(i, j) = i == j ? 0 : static_cast<float>(cost(i, j));
  }
  return table;
}

/// Costs 2 - p(i,j) - p(j,i) from the rates p at which states follow one another.
Grid<float> seq_scost(const SequenceSet& sequences, Index states) {
  Matrix rates(states, states);
  for (Index i = 0; i < sequences.cases(); ++i) {
    if (!sequences.is_used(i)) continue;
    const Sequence sequence = sequences[i];
    // Counts transitions per case, not per different sequence, so a sequence shared by ten cases
    // weighs ten times.
    for (Index t = 1; t < std::ssize(sequence); ++t) ++rates(sequence[t - 1], sequence[t]);
  }
  for (Index from = 0; from < states; ++from) {
    const double total = std::accumulate(rates.row(from).begin(), rates.row(from).end(), 0.0);
    // A state that nothing follows has total 0; dividing by 1 instead keeps its rates at zero and
    // avoids 0/0. Counts of 3 and 1 become 0.75 and 0.25.
    for (double& rate : rates.row(from)) rate /= std::max(total, 1.0);
  }
  // The sum makes the cost symmetric and keeps it between 0 and 2. Rates of 0.75 and 0.5 give 2 -
  // 1.25 = 0.75; states that never adjoin cost 2.
  return substitution_table(states, [&](Index i, Index j) { return 2 - (rates(i, j) + rates(j, i)); });
}

Status read_substitution_costs(const ParameterStore& pm, const SequenceSet& sequences, CostModel& costs) {
  const Index states = std::ssize(costs.states);
  if (pm.PMSCOSTMAT) {
    const MatrixSlot& slot = matrix_slot(*pm.PMSCOSTMAT);
    printf1("Substitution cost defined by matrix: %s\n", slot.MatName);
    // A larger matrix is accepted, but only its leading block of states by states is read.
    if (std::min(slot.MatVal.rows(), slot.MatVal.cols()) < states) {
      return fail("Error: need at least an (%d,%d) matrix.\n", states, states);
    }
    costs.SCostTyp = Substitution::table;
    costs.SCost = substitution_table(states, [&](Index i, Index j) { return slot.MatVal(i, j); });
  } else if (pm.PMSCOSTM == 1) {
    printf1("Substitution cost defined by absolute difference.\n");
    costs.SCostTyp = Substitution::absolute_difference;
  } else if (pm.PMSCOSTM == 2) {
    printf1("Substitution cost based on data, type %d.\n", pm.PMSCOSTM);
    costs.SCostTyp = Substitution::table;
    costs.SCost = seq_scost(sequences, states);
  } else {
    printf1("Default substitution cost: 2.\n");
  }
  return Status::ok;
}

}  // namespace

bool CostModel::is_default() const {
  // Judges indel costs by value but substitution by type: a matrix of ones still counts as
  // default, a substitution table never does, even if it holds 2 throughout.
  return !affine && SCostTyp == Substitution::constant &&
         std::all_of(ICost.begin(), ICost.end(), [](float cost) { return cost == default_indel; });
}

std::optional<CostModel> get_costf(const ParameterStore& pm, const SequenceStructure& structure,
                                   Index SeqMLen, const SequenceSet& sequences) {
  CostModel costs{.states = structure.SeqSTNI};
  if (failed(read_indel_costs(pm, SeqMLen, costs)) || failed(read_substitution_costs(pm, sequences, costs))) {
    return std::nullopt;
  }
  // Affine gaps leave the band at 0, whatever max= says.
  if (!costs.affine && pm.PMMax >= 1) {
    costs.band = pm.PMMax;
    printf1("Restricted alignment: max=%d\n", costs.band);
  }
  return costs;
}

void seqm_pcost(Writer& out, const NumberFormat& format, const CostModel& costs, Index SeqMLen) {
  const int states = static_cast<int>(costs.states.size());
  out.print("Optimal matching test output file.\n");
  out.print("Number of states: %d\n", states);
  out.print("Max sequence lenght: %d\n", SeqMLen);
  if (costs.affine) {
    out.print("\nLinear indel cost function: alpha=%lg, beta=%lg.\n", costs.affine->ICAlpha,
              costs.affine->ICBeta);
  } else {
    out.print("\nIndel cost\n");
    for (const float cost : costs.ICost) out.number(format, cost);
    out.newline();
  }
  if (costs.SCostTyp == Substitution::absolute_difference) {
    out.print("\nSubstitution cost: absolute difference.\n");
  } else {
    out.print("\nSubstitution cost\n");
    for (int a = 0; a < states; ++a) {
      // Asking the model for each cost also writes the constant default as a full table, 0 on the
      // diagonal and 2 elsewhere.
      for (int b = 0; b < states; ++b) out.number(format, costs.substitution(a, b));
      out.newline();
    }
  }
  out.newline();
}

}  // namespace zub::sequence
