/*
 * Holds the pieces at risk and their covariates in memory, so that a pass over the likelihood need
 * not split the episodes again. The constructor maps parameters to covariate columns and gathers
 * at once, unless gathering again can give other values; then `begin_pass` does it, and must come
 * before pieces are read. `kept_`, `covariates_` and, where episodes are split, `stretches_` share
 * one index, the piece number.
 */
#include "events/rate/parametric/sample.h"

#include <algorithm>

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
      // Neighbouring parameters whose covariates lie in neighbouring columns share one source, so
      // that `take_covariates` copies them in one go: parameters 5, 6 and 7 from columns 0, 1 and
      // 2 become {5, 0, 3}. A constant in between ends the run and keeps the factor 1 that `x_`
      // starts with.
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
    // The failures of the single gathering count anew in each pass.
    count_problem(NumProblem::episode_variable_failed, errors_);
  }
}

void RateSample::gather() {
  const bool splits = !setup_.data.definition.SPLITVar.empty();
  kept_.clear();
  kept_.reserve(data_matrix.NOC);
  stretches_.clear();
  if (splits) stretches_.reserve(data_matrix.NOC);
  const Index width = std::ssize(columns_);
  covariates_ = NarrowRows(0, width);
  if (covariates_change_) covariates_.reserve(data_matrix.NOC);
  Array<double> values(width);

  EpisodeSplitter splitter(setup_.data);
  while (const auto piece = splitter.get_spell()) {
    const std::optional<int> origin = setup_.data.table.find_origin(piece->sn, piece->org);
    // Skipped before anything is stored, so that pieces, stretches and covariate rows keep the
    // same numbers.
    if (!origin) continue;
    const int current_case = piece->current_case;
    kept_.push_back({Moment::log_of(piece->tf), current_case, *origin});
    if (splits) stretches_.push_back({piece->ts, piece->tf, piece->des});
    if (!covariates_change_) continue;
    // Read while the splitter stands at this piece, since a computed covariate can differ for the
    // next one.
    for (Index k = 0; k < width; ++k) values[k] = get_data(columns_[k], current_case);
    covariates_.add_row(values);
  }
  errors_ = splitter.NSPLEvalErr();
  // Comes after the loop because it needs the final number of pieces and their cases.
  if (!covariates_change_) gather_by_columns();
}

void RateSample::gather_by_columns() {
  const Index width = std::ssize(columns_);
  covariates_ = NarrowRows(size(), width);
  // A block of pieces at a time: the rows of their cases, then each covariate for all of them.
  constexpr Index block = 4096;
  Array<int> rows(block);
  Array<double> values(block);
  Array<float> floats(block);  // for the columns that hold floats, which need no look at each value
  // The last block can be shorter: 10000 pieces go in blocks of 4096, 4096 and 1808.
  for (Index first = 0; first < size(); first += block) {
    const Index count = std::min(block, size() - first);
    for (Index i = 0; i < count; ++i) {
      rows[i] = static_cast<int>(data_matrix.row_of(kept_[first + i].current_case));
    }
    const std::span<const int> block_rows = std::span(rows).first(count);
    for (Index column = 0; column < width; ++column) {
      const Column& source = variable(columns_[column]).VDPtr;
      if (source.holds_floats()) {
        source.read(block_rows, std::span(floats).first(count));
        covariates_.set_column(first, column, std::span<const float>(floats).first(count));
      } else {
        source.read(block_rows, std::span(values).first(count));
        covariates_.set_column(first, column, std::span<const double>(values).first(count));
      }
    }
  }
}

void RateSample::restore_episode_variables(const SamplePiece& piece) {
  // Values that can come out differently when computed again are left alone.
  if (has_state_) return;
  const Origin& from = origin(piece);
  episode_variables_.compute_for_piece(piece.current_case,
                                       {from.sn, from.org, piece.des, piece.ts, piece.tf});
}

}  // namespace zub::events
