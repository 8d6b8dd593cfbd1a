// spl: interpolating and smoothing splines.

#include <cfloat>

#include "base/conversion.h"
#include "command/finite_values.h"
#include "descr/commands.h"
#include "descr/common.h"
#include "numeric/smoothing/smoothing_spline.h"
#include "store/data_access.h"

namespace zub {
namespace {

using namespace descr;

/// In ascending order of x.
struct SplineData {
  // The three arrays run in parallel, and w is filled with ones when no weights were given.
  Array<double> x, y, w;
  bool weighted;
};

std::optional<SplineData> read_points(const VariableList& list) {
  if (failed(refuse_nonfinite(list))) return std::nullopt;
  // A third variable, if there is one, holds the weights.
  const bool weighted = list.size() == 3;
  const Array<double> w = weighted ? get_column(list[2]) : Array<double>(data_matrix.NOC, 1.0);
  for (Index i = 0; i < std::ssize(w); ++i) {
    // The negated comparison would also refuse a NaN, for which w[i] <= 0 is false.
    if (!(w[i] > 0)) return fail("Error: found zero or negative weight in case %d.\n", i + 1);
  }
  const Order order = sortdp(get_column(list[0]));
  // One order, taken from x, is applied to all three columns, which keeps the values of a case
  // together.
  SplineData data{get_column(list[0], order), get_column(list[1], order), gather(w, order), weighted};
  // After the sort equal values of x are neighbours, so looking at adjacent pairs finds every
  // duplicate.
  if (std::ranges::adjacent_find(data.x) != data.x.end()) {
    return fail("Error: cannot sort into strictly ascending order.\n");
  }
  return data;
}

SplineOptions read_options(const ParameterStore& pm) {
  SplineOptions options{
      .degree = std::max(pm.PMDEG, 2), .smoothing = std::max(0.0, pm.PMSIG), .max_knots = pm.PMMax};
  // A missing limit, or one below 1, leaves the default of the options in place.
  if (pm.MxIter.value_or(0) >= 1) options.max_iterations = *pm.MxIter;
  const Index n = data_matrix.NOC;
  const Index fewest_knots = 3 * options.degree + 1;
  // A limit that is given but too small is replaced, not refused. For degree 3 the least is 10:
  // with 20 cases, 5 becomes 20 + 3 + 1 = 24 without smoothing, and max(11, 10) = 11 with it.
  if (options.max_knots < fewest_knots) {
    options.max_knots = options.smoothing == 0 ? n + options.degree + 1 : std::max(n / 2 + 1, fewest_knots);
  }
  return options;
}

Status report_fit(const SplineFit& fit) {
  using enum SplineOutcome;
  if (is_failure(fit.outcome)) {
    printf1("Error (%d)", static_cast<int>(fit.outcome));
    if (fit.outcome == too_many_knots) printf1(": exceeded max number of knots");
    if (fit.outcome == too_many_iterations) printf1(": exceeded max number of iterations");
    return fail(".\n");
  }
  constexpr const char* kinds[] = {"smoothing spline", "interpolating spline", "OLS approximation"};
  // The outcome is the index here, so the order of the texts must follow the values of the
  // enumerators that are not failures.
  printf1("Successful calculation of %s.\n", kinds[static_cast<int>(fit.outcome)]);
  printf1("Actual number of knots: %d\n", fit.spline.knots.size());
  printf1("Interval for interpolation: [%lg,%lg]\n", fit.spline.start(), fit.spline.end());
  return Status::ok;
}

/// The points of rx=a(d)b within the spline's interval. As a, d and b are single-precision numbers, a point
/// counts as an end when it is one to that precision.
Array<double> grid_points(double a, double d, double b, const BSpline& spline) {
  constexpr double overhang = 1e-6;
  // Capped at half a step, so that with a very small d the tolerance cannot let in points that lie
  // a whole step outside.
  const double rounding = std::min(FLT_EPSILON * (std::abs(a) + std::abs(b)), d / 2);
  // Counts in steps from a, not from the start of the spline, so leaving out points does not shift
  // the grid: with a = 0, d = 1 and a spline that starts at 2.5, the first point is 3.
  const double first = std::max(0.0, std::ceil((spline.start() - rounding - a) / d));
  // With a = 0 and b = 1, a single-precision 0.1 is slightly more than a tenth, and 1 / d falls
  // just short of 10. The tolerance lifts it over 10, so the point at b is kept.
  const double last = std::floor((std::min(b, spline.end() + overhang) + rounding - a) / d);
  if (last < first) return {};
  const auto count = checked_int(last - first + 1);
  if (!count) throw std::bad_alloc();  // no memory would hold so many
  Array<double> points(*count);
  for (Index i = 0; i < std::ssize(points); ++i) {
    // Multiplying by such a step can overshoot b slightly, which the minimum undoes.
    points[i] = std::min(a + (first + static_cast<double>(i)) * d, b);
  }
  return points;
}

void write_at_points(Writer& out, const NumberFormat& format, const BSpline& spline,
                     std::span<const double> x) {
  for (Index i = 0; i < std::ssize(x); ++i) {
    out.print("%6d ", i + 1);
    out.number(format, x[i]);
    write_row(out, format, spline.spld(x[i]));
  }
}

void write_at_data(Writer& out, const NumberFormat& format, const BSpline& spline, const SplineData& data) {
  for (Index i = 0; i < std::ssize(data.x); ++i) {
    out.print("%6d ", i + 1);
    out.numbers(format, std::array{data.x[i], data.y[i]});
    out.numbers(format, spline.spld(data.x[i]));
    // Weights that were filled in as ones are not written, so the file has this column only if the
    // user named a weight variable.
    if (data.weighted) out.number(format, data.w[i]);
    out.newline();
  }
}

Status fit_spline(const ParameterStore& pm) {
  if (pm.PMVIdx.size() < 2 || pm.PMVIdx.size() > 3) {
    return fail("Error: need two or three variables on right-hand side.\n");
  }
  const SplineOptions options = read_options(pm);
  printf1("Degree: %d. Smoothing factor: %lg\n", options.degree, options.smoothing);
  printf1("Max number of iterations: %d\nMax number of knots: %d\n", options.max_iterations,
          options.max_knots);
  const auto data = read_points(pm.PMVIdx);
  if (!data) return Status::failed;

  const SplineFit fit = splf(data->x, data->y, data->w, options);
  if (failed(report_fit(fit))) return Status::failed;
  // Without an output file the command ends with the report on the fit, and the spline is not
  // evaluated.
  if (!pm.PMF1d) return Status::ok;

  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  if (pm.PMRXFlg) {
    printf1("Request is interpolation in [%lg,%lg], increment: %lg\n", pm.PMRXA, pm.PMRXB, pm.PMRXD);
    const Array<double> points = grid_points(pm.PMRXA, pm.PMRXD, pm.PMRXB, fit.spline);
    write_at_points(*pm.PMF1d, format, fit.spline, points);
    report_records(std::ssize(points), *pm.PMF1d);
  } else {
    // The points come out in ascending order of x, so the number at the start of a line is a rank
    // and not the number of the case.
    write_at_data(*pm.PMF1d, format, fit.spline, *data);
    report_records(std::ssize(data->x), *pm.PMF1d);
  }
  return Status::ok;
}

}  // namespace

Status spl(Command& command) { return run_on_data(command, {"Smoothing spline function."}, fit_spline); }

}  // namespace zub
