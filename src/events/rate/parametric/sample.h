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

  /// The number of pieces whose origin has a transition.
  Index size() const { return std::ssize(kept_); }

  /// Piece number `i`, in the order of the cases.
  SamplePiece piece(Index i) const {
    const KeptPiece& kept = kept_[i];
    if (!stretches_.empty()) {
      const Stretch& own = stretches_[i];
      return {own.ts, own.tf, kept.log_tf, kept.current_case, own.des, kept.origin};
    }
    const Episode& episode = setup_.data.episodes[kept.current_case];
    return {episode.ts, episode.tf, kept.log_tf, kept.current_case, episode.des, kept.origin};
  }

  const Origin& origin(const SamplePiece& piece) const { return setup_.data.table.origins[piece.origin]; }

  /// The weight of the piece's case.
  static double weight(const SamplePiece& piece) { return case_weight(piece.current_case); }

  /// The factor of each parameter; see `unit`.
  std::span<const double> x() const { return x_; }

  /// Piece number `i`, which is `piece`, at risk of a transition of its origin. Sets the elements of `x`
  /// that belong to this transition, and leaves those of the others alone.
  Unit unit(Index i, const SamplePiece& piece, int transition, std::span<const double> TPar) {
    covariates_.visit_row(i, [&](const auto* row) { take_covariates(row, transition); });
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
  /// What a piece keeps of its own. Where no episode is split, each piece is its episode and takes its
  /// times and destination from there, which saves more than half the memory of the pieces.
  struct KeptPiece {
    double log_tf;
    int current_case;
    int origin;
  };
  /// The times and destination of a piece of a split episode.
  struct Stretch {
    double ts;
    double tf;
    int des;
  };

  Array<KeptPiece> kept_;
  Array<Stretch> stretches_;  ///< one for each piece where episodes are split, else none
  NarrowRows covariates_;     ///< a row for each piece, a column for each of `columns_`
  Index errors_ = 0;
  Array<double> x_;
};

}  // namespace zub::events
