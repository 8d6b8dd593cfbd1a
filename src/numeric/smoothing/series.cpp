#include "numeric/smoothing/series.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/array.h"
#include "base/constants.h"
#include "base/scanner.h"

namespace zub {
namespace {

using Series = std::span<const double>;

/// One letter of a compound smoother.
struct Step {
  char letter;
  bool repeated = false;     ///< a 3 or 5 that is followed by R
  bool second_half = false;  ///< a 2 or 4 that undoes the shift of the one before
};

struct CompoundSmoother {
  std::vector<Step> steps;
  bool twicing = false;
};

std::optional<CompoundSmoother> read_smoother(std::string_view spec) {
  CompoundSmoother smoother{.twicing = spec.ends_with('t')};
  if (smoother.twicing) spec.remove_suffix(1);
  bool shifted = false;
  for (Scanner text(spec); !text.at_end();) {
    Step step{.letter = text.take(1).front()};
    if (step.letter == '3' || step.letter == '5') {
      step.repeated = text.accept('R');
    } else if (step.letter == '2' || step.letter == '4') {
      step.second_half = shifted;
      shifted = !shifted;
    } else if (step.letter != 'H' && step.letter != 'S') {
      return std::nullopt;
    }
    smoother.steps.push_back(step);
  }
  return smoother;
}

double median(double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

/// The medians of the 3, 4 or 5 values from y[first] on. Of four values, the larger of the minima of two
/// pairs and the smaller of their maxima are the middle two.
double med3(Series y, Index first) { return median(y[first], y[first + 1], y[first + 2]); }

std::pair<double, double> middle_two(Series y, Index first) {
  const auto [low1, high1] = std::minmax(y[first], y[first + 1]);
  const auto [low2, high2] = std::minmax(y[first + 2], y[first + 3]);
  return {std::max(low1, low2), std::min(high1, high2)};
}

double med4(Series y, Index first) {
  const auto [a, b] = middle_two(y, first);
  return (a + b) / 2;
}

double med5(Series y, Index first) {
  const auto [a, b] = middle_two(y, first);
  return median(a, b, y[first + 4]);
}

/// Tukey's rule for an `end` value, given its neighbour and the value beyond that.
double smoothed_end(double end, double near, double far) { return median(3 * near - 2 * far, end, near); }

void hanning(Series y, std::span<double> z, EndRule rule) {
  const Index last = std::ssize(y) - 1;
  for (Index i = 1; i < last; ++i) z[i] = y[i - 1] / 4 + y[i] / 2 + y[i + 1] / 4;
  if (rule != EndRule::replicate) return;
  z[0] = 0.75 * y[0] + 0.25 * y[1];
  z[last] = 0.75 * y[last] + 0.25 * y[last - 1];
}

/// Whether y[i] and y[i + 1] are a flat of two points with both neighbours above it or both below it.
bool two_point_peak_or_valley(Series y, Index i) {
  if (y[i] != y[i + 1]) return false;
  const double before = y[i - 1];
  const double after = y[i + 2];
  return (before < y[i] && after < y[i]) || (before > y[i] && after > y[i]);
}

/// Treats both values of a two-point flat that is a peak or a valley as if the series ended there. Longer
/// flats and steps on a slope stay as they are.
void split_flats(Series y, std::span<double> z) {
  for (Index i = 2; i + 3 < std::ssize(y); ++i) {
    if (!two_point_peak_or_valley(y, i)) continue;
    z[i] = smoothed_end(y[i], y[i - 1], y[i - 2]);
    z[i + 1] = smoothed_end(y[i + 1], y[i + 2], y[i + 3]);
  }
}

void means_of_two(Series y, std::span<double> z, bool second_half) {
  for (Index i = 1; i < std::ssize(y); ++i) z[second_half ? i - 1 : i] = (y[i - 1] + y[i]) / 2;
}

void medians_of_four(Series y, std::span<double> z, bool second_half) {
  const Index n = std::ssize(y);
  for (Index i = 1; i < n - 1; ++i) {
    const Index first = second_half ? i - 1 : i - 2;
    z[i] = first >= 0 && first + 4 <= n ? med4(y, first) : med3(y, i - 1);
  }
}

void odd_medians(Series y, std::span<double> z, bool of_five, EndRule rule) {
  const Index last = std::ssize(y) - 1;
  for (Index i = 1; i < last; ++i) z[i] = of_five && i > 1 && i < last - 1 ? med5(y, i - 2) : med3(y, i - 1);
  if (rule != EndRule::smooth) return;
  z[0] = smoothed_end(y[0], z[1], z[2]);
  z[last] = smoothed_end(y[last], z[last - 1], z[last - 2]);
}

/// Applies one step. Where it sets no value, the old one stays.
void s_smdd(std::span<double> y, const Step& step, EndRule rule) {
  if (y.size() <= 2) return;
  const Index max_passes = step.repeated ? 100 + 4 * std::ssize(y) : 1;  // medians settle long before
  const auto same = [](double a, double b) { return !(std::abs(a - b) > EPSI1); };
  Array<double> before;
  for (Index pass = 0; pass < max_passes; ++pass) {
    before.assign(y.begin(), y.end());
    switch (step.letter) {
      case 'H': hanning(before, y, rule); break;
      case 'S': split_flats(before, y); break;
      case '2': means_of_two(before, y, step.second_half); break;
      case '4': medians_of_four(before, y, step.second_half); break;
      default: odd_medians(before, y, step.letter == '5', rule);
    }
    if (std::ranges::equal(before, y, same)) break;
  }
}

}  // namespace

void s_sma(std::span<double> y, std::span<const double> weights, int repeat, EndRule rule) {
  if (weights.empty()) return;
  const Index n = std::ssize(y);
  const Index reach = std::ssize(weights) - 1;
  const Index margin = rule == EndRule::copy_on ? reach : 0;
  Array<double> before;
  for (int pass = 0; pass < std::max(repeat, 1); ++pass) {
    before.assign(y.begin(), y.end());
    for (Index i = margin; i < n - margin; ++i) {
      double sum = weights[0] * before[i];
      for (Index m = 1; m <= reach; ++m) {
        sum += weights[m] * (before[std::min(i + m, n - 1)] + before[std::max<Index>(i - m, 0)]);
      }
      y[i] = sum;
    }
  }
}

bool s_smd(std::span<double> y, std::string_view spec, EndRule rule) {
  if (y.size() <= 1) return true;
  const auto smoother = read_smoother(spec);
  if (!smoother) return false;
  const auto smooth = [&](std::span<double> series) {
    for (const Step& step : smoother->steps) s_smdd(series, step, rule);
  };

  Array<double> residuals(y.begin(), y.end());
  smooth(y);
  if (smoother->twicing) {
    for (Index i = 0; i < std::ssize(y); ++i) residuals[i] -= y[i];
    smooth(residuals);
    for (Index i = 0; i < std::ssize(y); ++i) y[i] += residuals[i];
  }
  return true;
}

bool is_compound_smoother(std::string_view spec) { return read_smoother(spec).has_value(); }

}  // namespace zub
