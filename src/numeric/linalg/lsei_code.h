#pragma once

namespace zub {

/// How a constrained least-squares problem ended. Some messages show the numbers.
enum class LseiCode {
  solved = 0,
  contradictory_equalities = -1,  ///< x meets them as well as it can, and is valid
  incompatible_inequalities = -2,
  contradictory_and_incompatible = -3,
  iteration_limit = -5,
};

}  // namespace zub
