#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/sorting.h"
#include "store/variables.h"

namespace zub {

/// Finds the cases of the data matrix that have given values in some key variables.
class CaseMatcher {
 public:
  /// Sorts the cases by the keys and says so.
  static std::optional<CaseMatcher> sorted_by(std::span<const VariableId> keys);

  /// The cases whose keys all lie within `EPSI2` of `values`; one binary search for each key.
  std::span<const int> fnd_match(std::span<const double> values) const;

 private:
  Order VSORTPtr;                           ///< the cases in ascending order of the keys
  std::vector<Array<double>> sorted_keys_;  ///< the values of each key in that order
};

}  // namespace zub
