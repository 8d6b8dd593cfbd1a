#include "numeric/random.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "numeric/distributions.h"

namespace zub {
namespace {

/// The multiplicative congruential generator x <- 5^5 x mod 2^26. Its period is 2^24.
class UniformGenerator {
 public:
  double operator()() {
    state_ = advanced(state_);
    return static_cast<double>(state_) / modulus;
  }

 private:
  static constexpr std::uint64_t multiplier = 3125;
  static constexpr std::uint64_t modulus = 1 << 26;
  static constexpr std::uint64_t seed = 13421773;  ///< odd, so that no state is 0

  static constexpr std::uint64_t advanced(std::uint64_t state) { return state * multiplier % modulus; }

  std::uint64_t state_ = advanced(seed);
};

/// What the generators keep from one draw to the next.
struct Generators {
  std::array<UniformGenerator, 3> uniform;
  std::optional<double> spare_deviate;  ///< the second of the last pair of `normal`
  double spare_uniform = 0;             ///< what `normal1` has left over of its last uniform number
} generators;

/// Brent's method cuts the half line into intervals of probability 1/2, 1/4, ...; entry i (from 1) is the
/// width of interval i, to nine decimals.
using IntervalWidths = std::array<double, 61>;

IntervalWidths interval_widths() {
  constexpr double nine_decimals = 1e9;
  IntervalWidths widths{};
  double start = 0;
  for (int i = 1; i < std::ssize(widths); ++i) {
    const double end = -cdnif1(std::ldexp(1.0, -(i + 1)));
    widths[i] = std::round((end - start) * nine_decimals) / nine_decimals;
    start = end;
  }
  return widths;
}

/// Forsythe's test: draws while the numbers fall, starting from `threshold`, and accepts a run of odd length.
/// Either way `spare` becomes a new uniform number, made from the last two.
bool passes_comparison(double threshold, double& spare) {
  for (bool odd = true;; odd = !odd) {
    const double next = random1();
    if (next >= threshold) {
      spare = (next - threshold) / (1 - threshold);
      return odd;
    }
    threshold = next;
  }
}

}  // namespace

double random1() { return generators.uniform[0](); }
double random2() { return generators.uniform[1](); }
double random3() { return generators.uniform[2](); }

double normal() {
  if (const auto spare = std::exchange(generators.spare_deviate, std::nullopt)) return *spare;
  for (;;) {
    const double p = random1();
    const double q = 2 * random1() - 1;
    const double squared_radius = p * p + q * q;
    if (squared_radius > 1) continue;
    const double scale = std::sqrt(-2 * std::log(random1())) / squared_radius;
    generators.spare_deviate = 2 * p * q * scale;
    return (p * p - q * q) * scale;
  }
}

double normal1() {
  static const IntervalWidths DD = interval_widths();
  double& u = generators.spare_uniform;

  // The leading one bits of u choose the interval; a double has fewer bits than there are intervals.
  int interval = 1;
  double start = 0;
  for (u *= 2; u >= 1; u = 2 * (u - 1)) start += DD[interval++];

  double offset = 0;
  do {
    offset = DD[interval] * u;
  } while (!passes_comparison(offset * (offset / 2 + start), u));

  // One more bit is the sign.
  u *= 2;
  if (u < 1) return 0 - start - offset;
  u -= 1;
  return start + offset;
}

std::optional<int> rdp1(double mean) {
  constexpr double largest_mean = 350;
  if (!(mean > 0 && mean <= largest_mean)) return std::nullopt;
  const double limit = std::exp(-mean);
  int count = 0;
  for (double product = random3(); product > limit; product *= random3()) ++count;
  return count;
}

}  // namespace zub
