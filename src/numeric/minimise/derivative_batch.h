#pragma once

// The derivatives of many terms of a sum, carried on to the parameters a batch at a time.

#include <algorithm>
#include <span>
#include <vector>

#include "numeric/minimise/split_packed_symmetric.h"

namespace zub {

/// Parameters that stand next to each other.
struct Segment {
  Index first = 0;
  Index count = 0;

  Index end() const { return first + count; }
};

/// The derivatives of terms that depend on the parameters only through a few linear predictors: predictor i
/// is the sum over its segment of parameters times the term's values there, x_(i). A term whose first and
/// second derivatives by its predictors are s_i and c_ij adds s_i x_(i) to the gradient and c_ij x_(i)
/// x_(j)' to the Hessian. Added term by term, that loads and stores the whole Hessian for every term, which
/// costs more than the arithmetic when the terms are many and their predictors short. A batch keeps the
/// terms until it is full and then sums each element of the gradient and the Hessian over them in a
/// register. Every element receives the same numbers, rounded alike and in the same order, as term by term
/// with `add_outer_product` and `add_cross_product`: the sums agree to the last bit.
class DerivativeBatch {
 public:
  /// `predictors` in ascending order, none sharing a parameter with another. Without a `hessian` only
  /// slopes are kept.
  DerivativeBatch(std::span<const Segment> predictors, std::span<double> gradient,
                  SplitPackedSymmetric* hessian);

  /// The parameters of the predictors.
  std::span<const Segment> predictors() const { return predictors_; }

  /// Keeps a term: `x` has an element for each parameter, `slopes` one for each predictor and `curvatures`
  /// one for each pair (i, j <= i) in the order of a packed lower triangle. Both are weighted already.
  void add(std::span<const double> x, std::span<const double> slopes, std::span<const double> curvatures) {
    double* values = next_values().data();
    if (adjoining_) {
      std::copy_n(x.begin() + predictors_.front().first, width_, values);
    } else {
      for (const Segment& segment : predictors_) {
        for (Index k = segment.first; k < segment.end(); ++k) *values++ = x[k];
      }
    }
    keep(slopes, curvatures);
  }

  /// How many more terms the batch keeps before it adds them to the sums.
  Index room() const { return capacity - count_; }

  /// Where the values of the next `count` terms go, at most `room()`: the predictors' parameters one after
  /// the other, term after term. A caller that has them elsewhere writes them here itself, which saves a
  /// copy, and then calls `keep` for each term in turn; a term that is not kept leaves its place to the
  /// next.
  std::span<double> next_values(Index count = 1) {
    return std::span(values_).subspan(count_ * width_, count * width_);
  }

  /// Keeps the next term, whose values are in `next_values()`, with its slopes and curvatures as for `add`.
  void keep(std::span<const double> slopes, std::span<const double> curvatures) {
    std::copy(slopes.begin(), slopes.end(), slopes_.begin() + count_ * std::ssize(predictors_));
    if (hessian_) std::copy(curvatures.begin(), curvatures.end(), curvatures_.begin() + count_ * pairs_);
    if (++count_ == capacity) flush();
  }

  /// The same for a batch of one predictor.
  void keep(double slope, double curvature) {
    slopes_[count_] = slope;
    if (hessian_) curvatures_[count_] = curvature;
    if (++count_ == capacity) flush();
  }

  /// Keeps the next terms of a batch of one predictor, at most `room()`: a slope and a curvature for each,
  /// and their values in `next_values(std::ssize(slopes))`.
  void keep_run(std::span<const double> slopes, std::span<const double> curvatures) {
    std::copy(slopes.begin(), slopes.end(), slopes_.begin() + count_);
    if (hessian_) std::copy(curvatures.begin(), curvatures.end(), curvatures_.begin() + count_);
    count_ += std::ssize(slopes);
    if (count_ == capacity) flush();
  }

  /// Adds the terms kept to the sums. To be called before these are read.
  void flush();

  /// Terms in a batch: enough to make the loads and stores of the sums rare, few enough for the cache.
  static constexpr Index capacity = 64;

 private:
  std::vector<Segment> predictors_;
  std::span<double> gradient_;
  SplitPackedSymmetric* hessian_;
  Index width_ = 0;           ///< the values of one term: the parameters of all predictors
  bool adjoining_ = false;    ///< whether each predictor's parameters follow those of the one before
  Index pairs_ = 0;           ///< the pairs of predictors
  Index count_ = 0;           ///< the terms kept
  Array<double> values_;      ///< x of each term, the predictors' parameters one after the other
  Array<double> slopes_;      ///< of each term, by each predictor
  Array<double> curvatures_;  ///< of each term, by each pair of predictors
};

}  // namespace zub
