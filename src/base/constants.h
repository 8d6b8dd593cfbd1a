#pragma once

#include <limits>

namespace zub {

inline constexpr double VERSION = 6.4;  ///< shown in the banner and written into system files

inline constexpr double EPSI = std::numeric_limits<double>::epsilon();  ///< machine epsilon, 2^-52
inline constexpr double EPSI1 = 0x1p-26;      ///< its square root: smaller magnitudes count as zero or false
inline constexpr double EPSI2 = 1000 * EPSI;  ///< the zero test of comparisons in expressions
inline constexpr double DBLMAX = std::numeric_limits<double>::max();  ///< largest finite number
inline constexpr double DBLMIN = std::numeric_limits<double>::min();  ///< smallest safely invertible number
inline constexpr int INTMAX = std::numeric_limits<int>::max();        ///< largest integer

}  // namespace zub
