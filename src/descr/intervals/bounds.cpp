// imean, ivar and igini: how small and how large the mean, the variance and the shares of the total can be
// when each case gives only an interval that holds its value.

#include <cmath>

#include "descr/commands.h"
#include "descr/common.h"
#include "expr/interval.h"
#include "numeric/intervals/branch_and_bound.h"
#include "store/data_access.h"

namespace zub {
namespace {

using namespace descr;

struct IntervalVariable {
  Array<double> lower;
  Array<double> upper;
};

enum class Signs { any, not_negative };

/// The two variables of the right-hand side over all current cases, each case with ordered bounds.
std::optional<IntervalVariable> read_variable(const ParameterStore& pm, Signs signs = Signs::any) {
  if (pm.PMVIdx.size() != 2) return fail(Message::syntax);
  IntervalVariable data{get_column(pm.PMVIdx[0]), get_column(pm.PMVIdx[1])};
  for (Index i = 0; i < std::ssize(data.lower); ++i) {
    const double lower = data.lower[i], upper = data.upper[i];
    if (!(lower <= upper) || (signs == Signs::not_negative && lower < 0)) {
      return fail("Error in case %d, found: %lg,%lg\n", i + 1, lower, upper);
    }
  }
  if (data.lower.empty()) return fail(Message::no_cases_selected);
  return data;
}

ValueRange range_of(const IntervalVariable& data) {
  return {*std::min_element(data.lower.begin(), data.lower.end()),
          *std::max_element(data.upper.begin(), data.upper.end())};
}

void print_range(const IntervalVariable& data) {
  const ValueRange range = range_of(data);
  printf1("Range of variable: [%lg,%lg]\n", range.minimum, range.maximum);
}

double mean_of(std::span<const double> values) {
  long double sum = 0;
  for (const double value : values) sum += value;
  return static_cast<double>(sum / static_cast<long double>(values.size()));
}

// ------------------------------------------------------------------------------------------------ imean

Status bound_mean(const ParameterStore& pm) {
  const std::optional<IntervalVariable> data = read_variable(pm);
  if (!data) return Status::failed;
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  print_range(*data);
  printf1("Minimum mean value: %s\n", format(mean_of(data->lower)));
  printf1("Maximum mean value: %s\n", format(mean_of(data->upper)));
  return Status::ok;
}

// ------------------------------------------------------------------------------------------------- ivar

/// The variance with divisor n of one value from each case's interval, the coordinates of the search.
class Variance final : public BoxObjective {
 public:
  std::optional<double> value(std::span<const double> x, PointKind) override {
    const double mean = mean_of(x);
    long double sum = 0;
    for (const double value : x) sum += (value - mean) * (value - mean);
    return static_cast<double>(sum / static_cast<long double>(x.size()));
  }

  /// The sum of the squares of [l_i, u_i] less the interval of the mean; the partial derivatives
  /// 2 (x_i - mean) / n lie between 2 (l_i - mean of u) / n and 2 (u_i - mean of l) / n.
  std::optional<BoxBounds> bounds(std::span<const double> lower, std::span<const double> upper,
                                  bool slopes) override {
    const double n = static_cast<double>(lower.size());
    const Interval mean = {mean_of(lower), mean_of(upper)};
    Interval sum;
    for (std::size_t i = 0; i < lower.size(); ++i) {
      const Interval deviation = Interval{lower[i], upper[i]} - mean;
      sum = sum + ia_mul(deviation, deviation);
    }
    BoxBounds bounds{sum.lower / n, sum.upper / n};
    if (slopes) {
      for (std::size_t i = 0; i < lower.size(); ++i) {
        bounds.slope_lower.push_back(2 * (lower[i] - mean.upper) / n);
        bounds.slope_upper.push_back(2 * (upper[i] - mean.lower) / n);
      }
    }
    return bounds;
  }
};

/// The settings of ivar, from its own defaults.
BoxSearchSettings search_settings(const ParameterStore& pm) {
  return {.MxIter = pm.MxIter.value_or(0) >= 1 ? *pm.MxIter : 100,
          .PMNBOX = pm.PMNBOX >= 1 ? pm.PMNBOX : 100,
          .TOLBW = pm.TOLBW.value_or(1e-4),
          .TOLFD = pm.TOLFD.value_or(1e-6),
          .TOLFE = pm.TOLFE.value_or(1e-6),
          .monotonicity = true};
}

/// Searches for the minimum and then the maximum of `objective` over the box of the cases' intervals.
Status f_range(BoxObjective& objective, BoxSearchSettings settings, const IntervalVariable& data,
               const NumberFormat& format) {
  Array<double> middle(data.lower.size());
  for (std::size_t i = 0; i < middle.size(); ++i) middle[i] = (data.lower[i] + data.upper[i]) / 2;
  print_search_settings(settings);
  for (const bool maximise : {false, true}) {
    printf1("\nFunction %s.\n", maximise ? "maximization" : "minimization");
    settings.maximise = maximise;
    std::optional<BoxSearch> search = igmin(objective, settings, middle, data.lower, data.upper);
    if (!search) return Status::failed;
    if (search->list_full) return fail("Exceeded maximum number of boxes.\n");
    igmin_res(*search, summarise(*search, settings), maximise, format);
  }
  newline();
  return Status::ok;
}

Status bound_variance(const ParameterStore& pm) {
  const std::optional<IntervalVariable> data = read_variable(pm);
  if (!data) return Status::failed;
  newline();
  Variance variance;
  return f_range(variance, search_settings(pm), *data, pm.PMFmt.or_default(10, 4));
}

// ------------------------------------------------------------------------------------------------ igini

struct Shares {
  double smallest;
  double largest;
};

/// The share of the total that the values up to `t` hold. It is smallest when every case that can lie above
/// t takes its upper bound and every other its lower bound, and largest when every case that can lie at or
/// below t takes the largest such value and every other its lower bound.
Shares shares_up_to(const IntervalVariable& data, double t) {
  long double low_part = 0, low_total = 0, high_part = 0, high_total = 0;
  for (std::size_t i = 0; i < data.lower.size(); ++i) {
    const double lower = data.lower[i], upper = data.upper[i];
    if (upper > t) {
      low_total += upper;
    } else {
      low_part += lower;
      low_total += lower;
    }
    if (lower <= t) {
      high_part += std::min(upper, t);
      high_total += std::min(upper, t);
    } else {
      high_total += lower;
    }
  }
  const auto share = [](long double part, long double total) {
    return total > 0 ? static_cast<double>(part / total) : 0.0;
  };
  return {share(low_part, low_total), share(high_part, high_total)};
}

Status bound_shares(const ParameterStore& pm) {
  if (pm.PMTP.empty()) return fail("Error: need x parameter.\n");
  const std::optional<IntervalVariable> data = read_variable(pm, Signs::not_negative);
  if (!data) return Status::failed;
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  newline();
  print_range(*data);
  printf1("\n Threshold  Min share  Max share\n");
  for (const double t : pm.PMTP) {
    const Shares shares = shares_up_to(*data, t);
    const double row[] = {t, shares.smallest, shares.largest};
    write_row(results(), format, row);
    if (pm.PMF1d) write_row(*pm.PMF1d, format, row);
  }
  newline();
  if (pm.PMF1d) report_records(std::ssize(pm.PMTP), *pm.PMF1d);
  return Status::ok;
}

}  // namespace

Status imean(Command& command) {
  return run_on_data(command, {"Mean of interval-valued variable."}, bound_mean);
}

Status ivar(Command& command) {
  return run_on_data(command, {"Variance of interval-valued variable."}, bound_variance);
}

Status igini(Command& command) {
  return run_on_data(command, {"Gini coefficient of interval-valued variable."}, bound_shares);
}

}  // namespace zub
