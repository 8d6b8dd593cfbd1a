/*
 * Hands out the episodes piece by piece: a case's cuts are found when its first piece is due, and
 * the case and piece counters carry the pass from call to call.
 */
#include "events/episodes/splitting.h"

#include <algorithm>

#include "store/data_access.h"

namespace zub::events {

std::optional<EpisodeSplit> EpisodeSplitter::get_spell() {
  if (case_ == std::ssize(data_.episodes)) return std::nullopt;
  if (piece_ == 0 && !data_.definition.SPLITVar.empty()) find_cuts();

  EpisodeSplit piece{data_.episodes[case_], case_, piece_ + 1, static_cast<int>(cuts_.size()) + 1};
  if (piece_ > 0) piece.ts = cuts_[piece_ - 1];
  // Cuts 3 and 5 turn an episode from 0 to 9 into 0 to 3, 3 to 5 and 5 to 9; only the last keeps
  // the real destination.
  if (piece.split < piece.nsplit) {
    piece.tf = cuts_[piece_++];
    piece.des = piece.org;
  } else {
    ++case_;
    piece_ = 0;
  }
  if (!variables_.empty()) variables_.compute_for_piece(piece.current_case, piece);
  ++delivered_;
  return piece;
}

void EpisodeSplitter::find_cuts() {
  const Episode& episode = data_.episodes[case_];
  cuts_.clear();
  for (const VariableId id : data_.definition.SPLITVar) {
    const double time = get_data(id, case_);
    if (episode.ts < time && time < episode.tf) cuts_.push_back(time);
  }
  std::sort(cuts_.begin(), cuts_.end());
  cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
}

}  // namespace zub::events
