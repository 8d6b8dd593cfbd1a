#pragma once

// What a minimiser sees of the world: the function, and someone who watches its progress.

#include <optional>
#include <span>
#include <string_view>

#include "base/status.h"
#include "base/writer.h"
#include "numeric/minimise/settings.h"
#include "numeric/minimise/split_packed_symmetric.h"

namespace zub {

/// A function at one point. Derivatives that were not asked for are empty.
struct Evaluation {
  double value = 0;
  Array<double> gradient;
  SplitPackedSymmetric hessian;
};

/// The function to be minimised.
class Objective {
 public:
  virtual ~Objective() = default;

  /// Finite numbers, or nothing after an evaluation error, which ends the minimisation.
  virtual std::optional<Evaluation> at(std::span<const double> x, EvaluationLevel level) = 0;

  std::optional<double> value_at(std::span<const double> x) {
    const auto evaluation = at(x, EvaluationLevel::value);
    if (!evaluation) return std::nullopt;
    return evaluation->value;
  }
};

/// A line of the progress table.
struct IterationLine {
  int iteration;
  double value;
  double measure;                ///< what the algorithm wants small: step length, variance or gradient
  std::optional<double> change;  ///< of the parameters
};

/// Is told what a minimiser does. This base class ignores it all.
class MinimiserObserver {
 public:
  virtual ~MinimiserObserver() = default;

  virtual void begin_table() {}
  virtual void iteration(const IterationLine&) {}

  /// A Newton iteration has tried to factor its `hessian`.
  virtual void hessian_examined(const SplitPackedSymmetric& /*hessian*/, bool /*positive_definite*/) {}

  /// The simplex method begins again.
  virtual void restart() {}

  /// Where the details of each iteration go; null when nobody wants them.
  virtual Writer* details() { return nullptr; }

  // Details under a title.
  virtual void show(std::string_view, double) {}
  virtual void show(std::string_view, std::span<const double>) {}
  virtual void show(std::string_view, const SplitPackedSymmetric&) {}
  virtual void show(std::string_view, const Matrix&) {}

  /// A detail in words.
  template <class... Args>
  void remark(Format<Args...> format, const Args&... args) {
    if (Writer* out = details()) out->print<Args...>(format, args...);
  }
};

}  // namespace zub
