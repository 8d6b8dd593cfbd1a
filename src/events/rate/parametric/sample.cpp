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
  const EpisodeVariables computed(columns_);
  covariates_change_ = !computed.empty();
  has_state_ = computed.has_state();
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
  pieces_.clear();
  pieces_.reserve(data_matrix.NOC);
  covariates_.clear();
  narrow_covariates_.clear();
  const Index cells = cell_count(data_matrix.NOC, std::ssize(columns_));
  if (covariates_change_ && narrow_) narrow_covariates_.reserve(cells);
  if (covariates_change_ && !narrow_) covariates_.reserve(cells);

  EpisodeSplitter splitter(setup_.data);
  while (const auto piece = splitter.get_spell()) {
    const std::optional<int> origin = setup_.data.table.find_origin(piece->sn, piece->org);
    if (!origin) continue;
    const int current_case = piece->current_case;
    pieces_.push_back({piece->ts, piece->tf, Moment::log_of(piece->tf), current_case, piece->des, *origin});
    if (!covariates_change_) continue;
    for (const VariableId id : columns_) {
      const double value = get_data(id, current_case);
      if (narrow_ && is_float(value)) {
        narrow_covariates_.push_back(static_cast<float>(value));
        continue;
      }
      if (narrow_) widen(cells);
      covariates_.push_back(value);
    }
  }
  errors_ = splitter.NSPLEvalErr();
  if (!covariates_change_) gather_by_columns();
}

void RateSample::gather_by_columns() {
  const Index width = std::ssize(columns_);
  const Index cells = std::ssize(pieces_) * width;
  if (narrow_) {
    narrow_covariates_.resize(cells);
  } else {
    covariates_.resize(cells);
  }
  // A block of pieces at a time: the rows of their cases, then each covariate for all of them.
  constexpr Index block = 4096;
  Array<int> rows(block);
  Array<double> values(block);
  for (Index first = 0; first < std::ssize(pieces_); first += block) {
    const Index count = std::min(block, std::ssize(pieces_) - first);
    for (Index i = 0; i < count; ++i) {
      rows[i] = static_cast<int>(data_matrix.row_of(pieces_[first + i].current_case));
    }
    for (Index column = 0; column < width; ++column) {
      const std::span<double> read = std::span(values).first(count);
      variable(columns_[column]).VDPtr.read(std::span(rows).first(count), read);
      if (narrow_ && std::all_of(read.begin(), read.end(), is_float)) {
        for (Index i = 0; i < count; ++i)
          narrow_covariates_[(first + i) * width + column] = static_cast<float>(read[i]);
        continue;
      }
      if (narrow_) widen(cells);
      for (Index i = 0; i < count; ++i) covariates_[(first + i) * width + column] = read[i];
    }
  }
}

void RateSample::widen(Index cells) {
  // From now on doubles, also in later passes.
  narrow_ = false;
  covariates_.reserve(cells);
  covariates_.assign(narrow_covariates_.begin(), narrow_covariates_.end());
  release(narrow_covariates_);
}

void RateSample::restore_episode_variables(const SamplePiece& piece) {
  if (has_state_) return;
  const Origin& from = origin(piece);
  episode_variables_.compute_for_piece(piece.current_case,
                                       {from.sn, from.org, piece.des, piece.ts, piece.tf});
}

}  // namespace zub::events
