/*
 * Finds or opens the batch that collects the derivatives for one set of predictors, and gives up
 * batching for the rest of the pass once predictors overlap or are out of order; the null pointer
 * then makes `add` go on one unit at a time.
 */
#include "events/rate/parametric/unit.h"

namespace zub::events {

DerivativeBatch* UnitSums::find_batch(std::span<const ParameterRange> predictors) {
  if (!batched_) return nullptr;
  for (Index i = 0; i < std::ssize(batches_); ++i) {
    // Compares addresses, not contents, so the array of predictors must stay in place and
    // unchanged while its batch lives.
    if (batches_[i].predictors == predictors.data()) {
      last_batch_ = i;
      return &batches_[i].batch;
    }
  }

  // The predictors of a batch must follow each other without sharing a parameter, also with the batches
  // that are there already.
  std::vector<Segment> segments;
  for (const ParameterRange& range : predictors) {
    if (!segments.empty() && range.first < segments.back().end()) {
      end_batches_now();
      return nullptr;
    }
    segments.push_back({range.first, range.count});
  }
  // The ends are exclusive: 0 to 3 and 3 to 5 do not meet, but 0 to 3 and 2 to 5 do.
  const auto meet = [](const Segment& a, const Segment& b) { return a.first < b.end() && b.first < a.end(); };
  for (const PredictorBatch& known : batches_) {
    for (const Segment& old : known.batch.predictors()) {
      for (const Segment& segment : segments) {
        if (meet(old, segment)) {
          end_batches_now();
          return nullptr;
        }
      }
    }
  }
  batches_.push_back({predictors.data(),
                      DerivativeBatch(segments, sums_.Grad, wants_curvatures() ? &sums_.hessian : nullptr)});
  last_batch_ = std::ssize(batches_) - 1;
  return &batches_.back().batch;
}

void UnitSums::end_batches_now() {
  // Flushing comes before clearing, or the derivatives still held would be lost.
  for (PredictorBatch& known : batches_) known.batch.flush();
  batches_.clear();
  last_batch_ = -1;
  batched_ = false;
}

}  // namespace zub::events
