#pragma once

// The derivatives of one pending value, for all lanes of a batch. Only those that are not known to be zero
// are stored, so a linear predictor of n arguments costs n operations, and a function of it n^2.

#include <span>

#include "base/array.h"

namespace zub {

/// Some components of a long vector, each with a number for every lane. The others are zero.
class SparseLanes {
 public:
  /// Makes all components zero.
  void reset(Index lanes);

  Index lanes() const { return lanes_; }
  bool empty() const { return components_.empty(); }

  /// The stored components, in no particular order, and the lanes of the `k`th of them.
  Index size() const { return std::ssize(components_); }
  int component(Index k) const { return components_[k]; }
  const double* stored(Index k) const { return values_.data() + k * lanes_; }

  /// The lanes of a component, to be changed; valid until another one is asked for.
  double* operator[](Index component);

  bool is_zero_in(Index lane) const;

  /// Multiplies each lane by its factor.
  void scale(const double* factors);
  void negate();

  /// Adds `other`, as it is or with a factor for each lane.
  void add(const SparseLanes& other);
  void add(const SparseLanes& other, const double* factors);

  /// Adds the lanes of `other` to the lanes listed in `targets`.
  void add_at(std::span<const Index> targets, const SparseLanes& other);

  /// Becomes the listed lanes of `other`.
  void select(const SparseLanes& other, std::span<const Index> sources);

  /// Adds one lane, or the sum of all, to the long vector `totals`.
  void add_lane_to(Index lane, std::span<double> totals) const;
  void add_all_lanes_to(std::span<double> totals) const;

 private:
  static constexpr int not_stored = -1;

  Index lanes_ = 0;
  Array<int> components_;
  Array<int> places_;     ///< for each component its place in `components_`
  Array<double> values_;  ///< never shrinks
};

struct LaneDerivatives {
  SparseLanes gradient;  ///< by argument
  SparseLanes hessian;   ///< by `packed_index` of two arguments

  void reset(Index lanes) {
    gradient.reset(lanes);
    hessian.reset(lanes);
  }

  bool varies() const { return !gradient.empty() || !hessian.empty(); }

  void add_at(std::span<const Index> targets, const LaneDerivatives& other) {
    gradient.add_at(targets, other.gradient);
    hessian.add_at(targets, other.hessian);
  }
};

/// Adds factor a a' to `hessian`, lane by lane.
void add_square(SparseLanes& hessian, const double* factors, const SparseLanes& a);

/// Adds factor (a b' + b a').
void add_cross_products(SparseLanes& hessian, const double* factors, const SparseLanes& a,
                        const SparseLanes& b);

}  // namespace zub
