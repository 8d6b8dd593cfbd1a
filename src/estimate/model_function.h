#pragma once

// All that the engine knows of a model.

#include <functional>
#include <span>

#include "base/status.h"
#include "base/writer.h"
#include "numeric/minimise/split_packed_symmetric.h"

namespace zub {

/// The gradient of one unit's term of the sum. A model says what its units are: cases, waves, episode pieces.
struct UnitGradient {
  Index unit;       ///< its row in the mpgrad matrix, from 0; what is reported for one row adds up
  Index data_case;  ///< the case that it comes from
  double weight;
  std::span<const double> gradient;  ///< unweighted; the parameters that it leaves out have 0
  Index first = 0;                   ///< the parameter that `gradient` begins with
};

/// The sums of one evaluation. They are 0 when the model gets them, and it adds its units' terms with their
/// natural sign. The value is always wanted.
struct ModelSums {
  bool LGrad = false;  ///< the gradient is wanted
  bool LSec = false;   ///< the second derivatives are wanted as well

  double FTmp = 0;               ///< the weighted log likelihood, or the function value
  Array<double> Grad;            ///< its gradient; empty unless wanted
  SplitPackedSymmetric hessian;  ///< its second derivatives; empty unless wanted
  Index NOCUsed = 0;             ///< the number of units, to be set in every evaluation

  /// Empty during the search. In the few passes after it that need the gradient of every unit (outer
  /// products, mpgrad=), the model calls it for each, besides adding to `Grad`.
  std::function<void(const UnitGradient&)> report_unit;
};

inline constexpr double OFMax = 3.3333333e33;  ///< the largest value or derivative that a model may deliver
inline constexpr double OFMin = -OFMax;        ///< the smallest

/// What follows when a sum is so large that the engine has to clamp it.
enum class OnOverflow { stop, stop_with_message, go_on };

class ModelFunction {
 public:
  virtual ~ModelFunction() = default;

  /// The number of parameters.
  virtual Index NParm() const = 0;

  /// Adds the model's terms at the parameters `TPar` to `sums`. A failure ends the estimation.
  virtual Status evaluate(std::span<const double> TPar, ModelSums& sums) = 0;

  virtual OnOverflow on_overflow() const { return OnOverflow::stop; }

  /// Writes the first line of the protocol file and the empty line after it.
  virtual void write_protocol_title(Writer& protocol) const = 0;

  /// Writes what the protocol shows after the start values.
  virtual void write_protocol_layout(Writer&) const {}
};

}  // namespace zub
