#pragma once

// The pieces that a parametric model is estimated from, gathered once with their covariates.

#include <algorithm>
#include <vector>

#include "base/narrow_rows.h"
#include "events/episodes/episode_variables.h"
#include "events/rate/parametric/unit.h"
#include "store/data_access.h"

namespace zub::events {

struct SamplePiece {
  double ts;
  double tf;
  double log_tf;  ///< its logarithm, as a moment carries it; the start is mostly 0 and needs none
  int current_case;
  int des;
  int origin;  ///< its place in the transition table
};

class RateSample {
 public:
  explicit RateSample(const RateSetup& setup);

  /// To be called before each pass. Covariates that draw random numbers are gathered anew, and those that
  /// could not be computed are counted as a numerical problem.
  void begin_pass();

  /// The pieces whose origin has a transition, in the order of the cases.
  std::span<const SamplePiece> pieces() const { return pieces_; }

  const Origin& origin(const SamplePiece& piece) const { return setup_.data.table.origins[piece.origin]; }

  /// The weight of the piece's case.
  static double weight(const SamplePiece& piece) { return case_weight(piece.current_case); }

  /// The factor of each parameter; see `unit`.
  std::span<const double> x() const { return x_; }

  /// Piece number `i` at risk of a transition of its origin. Sets the elements of `x` that belong to this
  /// transition, and leaves those of the others alone.
  Unit unit(Index i, int transition, std::span<const double> TPar) {
    covariates_.visit_row(i, [&](const auto* row) { take_covariates(row, transition); });

    const SamplePiece& piece = pieces_[i];
    return {.layout = setup_.layout.transitions[transition],
            .TPar = TPar,
            .x = x_,
            .ts = piece.ts,
            .tf = piece.tf,
            .entry = setup_.model.MixTyp ? setup_.data.episodes[piece.current_case].ts : 0,
            .event = piece.des == setup_.data.table.transitions[transition].des,
            .log_tf = piece.log_tf};
  }

  /// Puts the values that the type 5 variables have for a piece back into the data matrix.
  void restore_episode_variables(const SamplePiece& piece);

 private:
  /// Where the covariates of parameters that follow each other are: in columns that follow each other.
  struct Source {
    int parameter;
    int column;
    int count = 1;
  };

  void gather();

  /// Copies the covariates of all pieces, where none of them changes from piece to piece.
  void gather_by_columns();

  template <class Value>
  void take_covariates(const Value* row, int transition) {
    for (const auto [parameter, column, count] : sources_[transition]) {
      std::copy_n(row + column, count, x_.begin() + parameter);
    }
  }

  const RateSetup& setup_;
  VariableList columns_;                      ///< the covariates of the model, each once
  std::vector<std::vector<Source>> sources_;  ///< for each transition
  bool has_state_;                            ///< gathering again can give other values
  /// Whether some covariate is computed for each piece; otherwise they stay as the data matrix holds them.
  bool covariates_change_ = false;
  EpisodeVariables episode_variables_{all_episode_variables()};
  Array<SamplePiece> pieces_;
  NarrowRows covariates_;  ///< a row for each piece, a column for each of `columns_`
  Index errors_ = 0;
  Array<double> x_;
};

}  // namespace zub::events
