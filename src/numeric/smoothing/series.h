#pragma once

// Smoothers of a series of equally spaced values. They work in place.

#include <span>
#include <string_view>

namespace zub {

/// What happens at the ends of a series, numbered as in opt=.
enum class EndRule {
  copy_on = 1,    ///< the end values stay
  replicate = 2,  ///< the series is extended by repeating its end values
  smooth = 3,     ///< Tukey's end-value smoothing; for running medians only
};

/// A symmetric moving average, applied `repeat` times (at least once). weights[0] belongs to the centre and
/// weights[m] to both neighbours at distance m; they are not normalised.
void s_sma(std::span<double> y, std::span<const double> weights, int repeat, EndRule rule);

/// A compound resistant smoother (Tukey 1977, Velleman 1980) such as "3RSSH" or "4253Ht": running medians of
/// 2 to 5 values, R to repeat a 3 or a 5, S for splitting, H for hanning and a final t for twicing. False
/// when `spec` is not such a text; it is not looked at for fewer than two values.
[[nodiscard]] bool s_smd(std::span<double> y, std::string_view spec, EndRule rule);

/// Whether `s_smd` understands `spec`.
bool is_compound_smoother(std::string_view spec);

}  // namespace zub
