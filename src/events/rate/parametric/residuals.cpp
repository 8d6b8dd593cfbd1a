/*
 * Decides whether generalized residuals can be given, and writes them as a table with one row for
 * each piece that the likelihood walks through, taking rate and cumulated rate from its rate
 * function.
 */
#include "events/rate/parametric/residuals.h"

#include <cmath>
#include <limits>

#include "base/output.h"
#include "events/blanks.h"

namespace zub::events {
namespace {

void write_head(Writer& out, int width) {
  // "Survivor" stands above "Function" as one heading: with a width of 10 both end at column 58.
  out.print("# Generalized residuals.\n# %sSurvivor\n", blanks(4 * width + 8));
  out.print("# Case Org Des %sTS%sTF%sRate%sFunction %sResidual %sWeight\n# ", blanks(width - 2),
            blanks(width - 1), blanks(width - 3), blanks(width - 7), blanks(width - 8), blanks(width - 6));
  out.rule('-', 6 * width + 18);
}

}  // namespace

bool has_residuals(const RateSetup& setup) {
  return setup.data.table.NTran1() == 1 && !setup.data.definition.MEFlg() && !setup.model.MixTyp;
}

void prn_resid(OutputFile& out, const NumberFormat& format, ContinuousTimeLikelihood& likelihood,
               std::span<const double> estimates) {
  constexpr double unknown = std::numeric_limits<double>::quiet_NaN();
  // Relies on `has_residuals`: with a single transition, its origin holds for all rows.
  const int org = likelihood.setup().data.table.transitions[0].org;
  printf1("Calculating generalized residuals; will be written to: %s\n", out.name());
  write_head(out, format.width);
  likelihood.for_each_unit(estimates, [&](const SamplePiece& piece, const Unit& unit) {
    // A piece whose rate cannot be computed keeps its row, with its own times and NaN for rate,
    // survivor function and residual.
    const auto [ts, tf, rate, residual] =
        likelihood.rate_function().over_piece(unit).value_or(Stretch{piece.ts, piece.tf, unknown, unknown});
    out.print("%6d %3d %3d ", piece.current_case + 1, org, piece.des);
    out.numbers(format, std::array{ts, tf, rate, std::exp(-residual), residual, RateSample::weight(piece)});
    out.newline();
  });
  newline();
}

}  // namespace zub::events
