#pragma once

// The base-30 numbers of a portable file: their digits and the powers of 30 that they are scaled by.

#include <string_view>

namespace zub {

inline constexpr std::string_view DIG30 = "0123456789ABCDEFGHIJKLMNOPQRST";  ///< the base-30 digits

/// 30 to the power k, the very value that std::pow(30.0L, k) gives, so that a field is written and read
/// alike whichever way the power comes. Most come from a table: a portable file needs one or two for each
/// value, and std::pow is slow.
long double power_of_30(long long k);

}  // namespace zub
