#include "events/rate/parametric/sample.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "events/episodes/splitting.h"
#include "store/data_access.h"

namespace zub::events {

RateSample::RateSample(const RateSetup& setup) : setup_(setup), x_(setup.layout.NParm(), 1) {
  for (const TransitionParameters& transition : setup.layout.transitions) {
    std::vector<Source>& sources = sources_.emplace_back();
    for (Index k = transition.all.first; k < transition.all.end(); ++k) {
      const std::optional<VariableId> covariate = setup.layout.parameters[k].covariate;
      if (!covariate) continue;
      const Index column = std::find(columns_.begin(), columns_.end(), *covariate) - columns_.begin();
      if (column == std::ssize(columns_)) columns_.push_back(*covariate);
      if (!sources.empty() && sources.back().parameter + sources.back().count == k &&
          sources.back().column + sources.back().count == column) {
        ++sources.back().count;
      } else {
        sources.push_back({static_cast<int>(k), static_cast<int>(column)});
      }
    }
  }
  has_state_ = EpisodeVariables(columns_).has_state();
  if (!has_state_) gather();
}

void RateSample::begin_pass() {
  if (has_state_) {
    gather();
  } else {
    count_problem(NumProblem::episode_variable_failed, errors_);
  }
}

void RateSample::gather() {
  const Index cells = cell_count(data_matrix.NOC, std::ssize(columns_));
  pieces_.clear();
  pieces_.reserve(data_matrix.NOC);
  covariates_.clear();
  narrow_covariates_.clear();
  if (narrow_) {
    narrow_covariates_.reserve(cells);
  } else {
    covariates_.reserve(cells);
  }

  EpisodeSplitter splitter(setup_.data);
  while (const auto piece = splitter.get_spell()) {
    const std::optional<int> origin = setup_.data.table.find_origin(piece->sn, piece->org);
    if (!origin) continue;
    const int current_case = piece->current_case;
    pieces_.push_back({piece->ts, piece->tf, Moment::log_of(piece->ts), Moment::log_of(piece->tf),
                       case_weight(current_case), current_case, piece->des, *origin});
    for (const VariableId id : columns_) {
      const double value = get_data(id, current_case);
      if (narrow_ && std::abs(value) <= std::numeric_limits<float>::max() &&
          static_cast<float>(value) == value) {
        narrow_covariates_.push_back(static_cast<float>(value));
        continue;
      }
      if (narrow_) {
        // From now on doubles, also in later passes.
        narrow_ = false;
        covariates_.reserve(cells);
        covariates_.assign(narrow_covariates_.begin(), narrow_covariates_.end());
        release(narrow_covariates_);
      }
      covariates_.push_back(value);
    }
  }
  errors_ = splitter.NSPLEvalErr();
}

void RateSample::restore_episode_variables(const SamplePiece& piece) {
  if (has_state_) return;
  const Origin& from = origin(piece);
  episode_variables_.compute_for_piece(piece.current_case,
                                       {from.sn, from.org, piece.des, piece.ts, piece.tf});
}

}  // namespace zub::events
