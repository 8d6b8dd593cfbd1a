#include "files/spss/base30.h"

#include <array>
#include <cmath>

namespace zub {
namespace {

/// The table holds the powers from -reach to reach: those of the written fields (about -210 to 230) and
/// of the exponents that the reader takes (up to 1000).
constexpr long long reach = 1024;

}  // namespace

long double power_of_30(long long k) {
  static const std::array<long double, 2 * reach + 1> table = [] {
    std::array<long double, 2 * reach + 1> powers;
    for (long long i = -reach; i <= reach; ++i)
      powers[i + reach] = std::pow(30.0L, static_cast<long double>(i));
    return powers;
  }();
  if (k < -reach || k > reach) return std::pow(30.0L, static_cast<long double>(k));
  return table[k + reach];
}

}  // namespace zub
