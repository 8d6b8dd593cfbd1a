#pragma once

// How the gradient methods learn curvature from their steps and turn a gradient into a direction.

#include <optional>

#include "base/matrix.h"
#include "numeric/minimise/points.h"

namespace zub {

/// A step and the change of the gradient along it. Their inner product is positive.
struct SecantPair {
  Array<double> step;
  Array<double> change;
};

class SearchDirections {
 public:
  virtual ~SearchDirections() = default;

  /// Forgets all steps.
  virtual void reset() = 0;

  /// Learns from the latest step, and gives the direction from the point with this `gradient`.
  virtual Array<double> next(SecantPair latest, std::span<const double> gradient) = 0;

  /// Whether the length of the last direction is a good first guess for the step.
  virtual bool is_scaled() const = 0;
};

/// Shanno's (1978) form of conjugate gradients: the identity, scaled and given one BFGS update for the step
/// of the last Beale restart and one for the latest step. O(n) time and storage.
class ConjugateDirections final : public SearchDirections {
 public:
  void reset() override { restart_.reset(); }
  Array<double> next(SecantPair latest, std::span<const double> gradient) override;
  bool is_scaled() const override { return steps_since_restart_ == 1; }

 private:
  std::optional<SecantPair> restart_;
  Index steps_since_restart_ = 0;
};

/// The BFGS approximation of the inverse Hessian, scaled at its first update. O(n^2) time and storage.
class BfgsDirections final : public SearchDirections {
 public:
  void reset() override { inverse_ = Matrix(); }
  Array<double> next(SecantPair latest, std::span<const double> gradient) override;
  bool is_scaled() const override { return true; }

 private:
  Matrix inverse_;
};

}  // namespace zub
