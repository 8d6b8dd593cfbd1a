/*
 * Builds a plot file with a coordinate system that fits given data, for commands that make their
 * own plot. The data extent is collected first, then each axis is rounded outwards to multiples of
 * a power of ten. Only when both axes are usable is the open plot closed and the new file created.
 * The coordinate system has to be set up before the two axes are drawn in it.
 */
#include "plot/quick/fitted_system.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "plot/draw/axes.h"
#include "plot/file/report.h"

namespace zub {
namespace {

constexpr std::string_view default_plot_file = "xplot.ps";

/// The smallest n, from -10 on, with step <= 10^(n+1).
int x_getn(double step) {
  int exponent = -10;
  // A step of 2 stops at power 1 and gives 0; a step of 0.3 stops at 0.1 and gives -1.
  for (double power = 1e-10; 10 * power < step; power *= 10) ++exponent;
  return exponent;
}

/// count * 10^exponent, as near as a decimal number would be read.
double multiple(double count, int exponent) {
  // The power is taken with a positive exponent and divided by if need be, because 0.1 has no
  // exact binary form: 3 / 10 gives 0.3, but 3 * 0.1 gives 0.30000000000000004.
  const double power = std::pow(10, std::abs(exponent));
  return (exponent < 0 ? count / power : count * power) + 0.0;  // adding zero turns -0 into 0
}

/// Whether the data spread in both directions.
bool x_cchk(const DataExtent& extent) {
  // With no finite point the extent is still inverted, and the difference overflows to minus
  // infinity, so it is refused as well.
  const Point size = extent.max - extent.min;
  return is_finite(size) && size.x >= EPSI1 && size.y >= EPSI1;
}

/// Reports the system and makes it the current one.
void x_psetup(const PlotCoordinates& system) {
  print_plot_area(system);
  ps_inis(system);
  print_user_coordinates(system);
}

/// Draws one of its axes.
Status x_plaxis(AxisKind kind, const RoundAxis& axis, const ParameterStore& pm) {
  AxisStyle style = AxisStyle::with_labels_of(pm);
  style.spacing = axis.tick_spacing;
  style.intervals = axis.tick_intervals;
  return pl_axis(kind, style, kind == AxisKind::x ? "plxa" : "plya");
}

}  // namespace

void DataExtent::include(std::span<const Point> points) {
  for (const Point point : points) {
    if (!is_finite(point)) continue;
    min = {std::min(min.x, point.x), std::min(min.y, point.y)};
    max = {std::max(max.x, point.x), std::max(max.y, point.y)};
  }
}

void DataExtent::print() const {
  printf1("X Min %g  Max %g\n", min.x, max.x);
  printf1("Y Min %g  Max %g\n", min.y, max.y);
}

RoundAxis x_getaxval(double a, double b, AxisFit fit) {
  constexpr int most_major_ticks = 20;
  // A fifth of the range sets the unit. Data from 0 to 40 give a step of 8 and a unit of 1, hence
  // 40 units; that is crowded, so ticks stand every 10 units with 10 intervals.
  const int exponent = x_getn(std::max((b - a) / 5, EPSI1));
  const double unit = multiple(1, exponent);
  double first = a >= 0 && a <= EPSI1 ? 0 : std::floor(a / unit);
  double last = b >= -EPSI1 && b <= 0 ? 0 : std::ceil(b / unit);
  if (fit == AxisFit::with_margin) {
    // An end that falls on the data is pushed out by one unit: data from 0 to 10 get an axis from
    // -1 to 11.
    if (std::abs(first * unit - a) <= EPSI1) --first;
    if (std::abs(last * unit - b) <= EPSI1) ++last;
  }
  const bool crowded = last - first > most_major_ticks;
  return {.low = multiple(first, exponent),
          .high = multiple(last, exponent),
          .tick_spacing = multiple(crowded ? 10 : 1, exponent),
          .tick_intervals = crowded ? 10 : 0};
}

Status x_cpsf(const DataExtent& extent, AxisFit fit, const ParameterStore& pm) {
  const auto impossible = [] { return fail("\nError: can't create a coordinate system.\n"); };
  // All checks come before closing, so unsuitable data leave the open plot file alone.
  if (!x_cchk(extent)) return impossible();
  const RoundAxis x = x_getaxval(extent.min.x, extent.max.x, fit);
  const RoundAxis y = x_getaxval(extent.min.y, extent.max.y, fit);
  const PlotCoordinates system{.x = {x.low, x.high, pm.PMXLen}, .y = {y.low, y.high, pm.PMYLen}};
  if (!system.x.is_valid() || !system.y.is_valid()) return impossible();

  if (plot_file().PSFd) printf1("Current PostScript file will be closed.\n");
  if (failed(ps_close())) return Status::failed;
  newline();
  if (failed(create_plot_file(default_plot_file))) return Status::failed;
  printf1("New PostScript file: %s\n", default_plot_file);
  x_psetup(system);
  if (failed(x_plaxis(AxisKind::x, x, pm))) return Status::failed;
  return x_plaxis(AxisKind::y, y, pm);
}

int first_line_type(const ParameterStore& pm) {
  // A line type out of range is replaced by the solid line without a message.
  return pm.PMLT >= solid_line && pm.PMLT <= last_line_type ? pm.PMLT : solid_line;
}

}  // namespace zub
