#include "expr/interval.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zub {
namespace {

constexpr double pi = std::numbers::pi;

/// Whether `x` contains `phase` plus some multiple of 2 pi.
bool reaches(Interval x, double phase) {
  return phase + 2 * pi * std::ceil((x.lower - phase) / (2 * pi)) <= x.upper;
}

/// The range over `x` of a wave with period 2 pi and a crest at `crest`, from its values at the ends.
Interval wave_range(Interval x, double crest, double at_lower, double at_upper) {
  if (x.lower == x.upper) return Interval::point(at_lower);
  if (x.upper - x.lower >= 2 * pi) return {-1, 1};
  return {reaches(x, crest + pi) ? -1 : std::min(at_lower, at_upper),
          reaches(x, crest) ? 1 : std::max(at_lower, at_upper)};
}

}  // namespace

Interval ia_mul(Interval a, Interval b) {
  const auto [lowest, highest] =
      std::minmax({a.lower * b.lower, a.lower * b.upper, a.upper * b.lower, a.upper * b.upper});
  return {lowest, highest};
}

Interval ia_iv(Interval a, Interval b) { return {std::min(a.lower, b.lower), std::max(a.upper, b.upper)}; }

Interval ia_sin(Interval x) { return wave_range(x, pi / 2, std::sin(x.lower), std::sin(x.upper)); }

Interval ia_cos(Interval x) { return wave_range(x, 0, std::cos(x.lower), std::cos(x.upper)); }

}  // namespace zub
