#pragma once

#include <concepts>
#include <limits>
#include <optional>

namespace zub {

/// `value` truncated toward zero, or nothing when it is not a number or does not fit.
template <std::signed_integral Integer = int>
constexpr std::optional<Integer> checked_int(double value) {
  constexpr auto lowest = static_cast<double>(std::numeric_limits<Integer>::min());
  if (!(value - lowest > -1 && value < -lowest)) return std::nullopt;
  return static_cast<Integer>(value);
}

/// `value` truncated toward zero and held within the range of the type; not-a-number gives the lowest value.
template <std::signed_integral Integer = int>
constexpr Integer saturated_int(double value) {
  using Limits = std::numeric_limits<Integer>;
  return checked_int<Integer>(value).value_or(value > 0 ? Limits::max() : Limits::min());
}

}  // namespace zub
