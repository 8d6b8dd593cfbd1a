// ploth and plotd: histograms and kernel densities.

#include <algorithm>
#include <functional>

#include "base/constants.h"
#include "numeric/smoothing/kernels.h"
#include "plot/commands.h"
#include "plot/draw/common.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// The factor on the heights.
double height_scale(const ParameterStore& pm) { return pm.DScal > 0 ? *pm.DScal : 1; }

NumberFormat table_format(const ParameterStore& pm) { return pm.PMFmt.or_default(10, 4); }

// Null stands for a failed read as well as for a wrong number of variables, so callers need one
// test. After it, PMVIdx[0] exists.
const ParameterStore* read_distribution_command(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::variables);
  if (!pm || pm->PMVIdx.size() == 1) return pm;
  printf1("Error: there must be exactly one variable name.\n");
  return nullptr;
}

void begin_distribution(PlotObject& object, const ParameterStore& pm) {
  object.gsave();
  set_line_style(object, pm);
  clip_unless_refused(object, pm);
}

// A class starts with its limits alone. The weight is summed over the cases, and share and height
// follow once the total is known.
struct HistogramClass {
  double lower;
  double upper;
  double weight = 0;
  double share = 0;  ///< of the total weight
  double height = 0;
};

using Histogram = Array<HistogramClass>;

/// The class of a value that lies within the limits.
Index class_of(double value, std::span<const double> limits, bool closed_above) {
  // Leaving out the two outer limits keeps the index between 0 and the last class, even for a
  // value on an outer limit. With limits 0, 10, 20, 30 the value 10 belongs to class 0 if classes
  // are closed above and otherwise to class 1, while 30 belongs to class 2 either way.
  const auto inner = limits.subspan(1, limits.size() - 2);
  return (closed_above ? std::lower_bound(inner.begin(), inner.end(), value)
                       : std::upper_bound(inner.begin(), inner.end(), value)) -
         inner.begin();
}

// Counts the weighted cases per class, or returns nothing after the first bad case. It relies on
// pl_ploth having checked that there are at least two limits and that they strictly increase, so
// each class has a positive width.
std::optional<Histogram> count_classes(const ParameterStore& pm) {
  const Array<double>& limits = pm.PMTP;
  const Array<double> values = get_column(pm.PMVIdx[0]);
  // Without a weight variable each case counts as one.
  const Array<double> weights = pm.PMWVar ? get_column(*pm.PMWVar) : Array<double>(values.size(), 1);
  Histogram histogram;
  for (Index j = 1; j < std::ssize(limits); ++j) histogram.push_back({limits[j - 1], limits[j]});

  double total = 0;
  for (Index i = 0; i < std::ssize(values); ++i) {
    const double value = values[i];
    // The negated comparison also rejects a weight that is not a number. The test of the lower
    // limit is written the same way for the value, so the test of the upper limit can be a plain
    // one.
    if (!(weights[i] >= 0)) return fail("Error: found negative weight in case %d\n", i + 1);
    if (!(value >= limits.front())) {
      return fail("Error: value in case %d is %g (less than %g)\n", i + 1, value, limits.front());
    }
    if (value > limits.back()) {
      return fail("Error: value in case %d is %g (greater than %g)\n", i + 1, value, limits.back());
    }
    histogram[class_of(value, limits, pm.PMS == 1)].weight += weights[i];
    total += weights[i];
  }
  // This happens when there are no cases or when the weights are all zero; the shares below would
  // divide by zero.
  if (total <= 0) return fail("Error: sum of weights is zero.\n");

  for (HistogramClass& c : histogram) {
    c.share = c.weight / total;
    // The area of a bar, not its height, stands for the share. A weight of 5 out of 20 in a class
    // of width 10 gives a share of 0.25 and a height of 0.025, so with a factor of 1 the areas add
    // up to 1.
    c.height = height_scale(pm) * c.weight / (total * (c.upper - c.lower));
  }
  return histogram;
}

void write_histogram(Writer& out, const Histogram& histogram, const ParameterStore& pm) {
  out.print("# Frequency distribution: %s\n", variable(pm.PMVIdx[0]).VName);
  if (pm.PMWVar) out.print("# Using weights defined by: %s\n", variable(*pm.PMWVar).VName);
  // The heights in the table already contain this factor, but the shares do not.
  if (height_scale(pm) != 1) out.print("# Scaling factor: %g\n", height_scale(pm));
  for (const HistogramClass& c : histogram) {
    out.numbers(table_format(pm), {{c.lower, c.upper, c.weight, c.share, c.height}});
    out.newline();
  }
}

void draw_histogram(PlotObject& object, const Histogram& histogram, const ParameterStore& pm) {
  const Point start{histogram.front().lower, 0};
  Array<Point> outline{start};
  for (const HistogramClass& c : histogram)
    outline.insert(outline.end(), {{c.lower, c.height}, {c.upper, c.height}});
  // The outline starts and ends on the base line. Classes 0 to 1 of height 0.3 and 1 to 2 of
  // height 0.5 give (0,0), (0,0.3), (1,0.3), (1,0.5), (2,0.5), (2,0).
  outline.push_back({histogram.back().upper, 0});

  begin_distribution(object, pm);
  object.polyline(place_points(std::move(outline), pm));
  // The outline is open along the base, so the start point is handed over to close the area for
  // the fill.
  if (const auto gray = fill_gray(pm)) fill_closed_by(object, {{to_plot(start)}}, *gray);
  if (pm.PMNS != 1) {
    // Each line separates a class from the next and rises to the height of the left one; if the
    // right one is higher, the outline already has the rest. The last class is left out because
    // the outline draws its right side. With ns=1 only the outline remains.
    for (const HistogramClass& c : std::span(histogram).first(histogram.size() - 1)) {
      object.polyline({{to_plot({c.upper, 0}), to_plot({c.upper, c.height})}});
    }
  }
  object.stroke();
}

// In the order of the kernel numbers, which start at 1, hence the subtraction where a name is
// looked up. The length of this list also limits the numbers that pl_plotd accepts.
constexpr std::string_view kernel_names[] = {"uniform", "triangle", "quartic", "Epanechnikov"};

/// The estimated density at each of the points `at`.
Array<Point> kernel_density(Array<double> values, std::span<const double> at, Kernel kernel, double width) {
  // The values are this function's own copy, sorted so that the cases near a point form one
  // contiguous window.
  sortd(values);
  const auto cases = static_cast<double>(values.size());
  Array<Point> curve;
  for (const double t : at) {
    const auto window = kernel_window(values, t, width).of(values);
    // The divisor is the number of cases in total, not of those in the window. Without cases the
    // window is empty, so the height is 0 and nothing is divided by zero.
    curve.push_back({t, window.empty() ? 0 : mkern1(kernel, width, t, window) / cases});
  }
  return curve;
}

void write_density(Writer& out, std::span<const Point> curve, Kernel kernel, const ParameterStore& pm) {
  out.print("# Density plot: %s\n", variable(pm.PMVIdx[0]).VName);
  out.print("# Kernel: %s\n", kernel_names[static_cast<int>(kernel) - 1]);
  for (const auto& [t, height] : curve) {
    out.numbers(table_format(pm), {{t, height}});
    out.newline();
  }
}

void draw_density(PlotObject& object, Array<Point> curve, const ParameterStore& pm) {
  const auto gray = fill_gray(pm);
  if (gray) {
    const Point start{curve.front().x, 0};
    curve.insert(curve.end(), {{curve.back().x, 0}, start});
    // The path now runs from the base up to the curve, along it, down to the base and back to the
    // start, so the fill needs no further points and the border is stroked too. The start was
    // taken before the insertions, while the front was still a point of the curve.
    curve.insert(curve.begin(), start);
  }
  begin_distribution(object, pm);
  object.polyline(place_points(std::move(curve), pm));
  if (gray) fill_closed_by(object, {}, *gray);
  object.stroke();
}

}  // namespace

Status pl_ploth(Command& command) {
  const ParameterStore* pm = read_distribution_command(command);
  if (!pm) return Status::failed;
  const Array<double>& limits = pm->PMTP;
  if (limits.empty()) return fail("Error: need classes defined with x parameter.\n");
  // Finds two neighbours where the second is not larger: limits 0, 10, 10 are refused, since the
  // last class would have no width to divide by.
  if (limits.size() < 2 ||
      std::adjacent_find(limits.begin(), limits.end(), std::greater_equal()) != limits.end()) {
    return fail("Error: need non-empty classes.\n");
  }
  // Counting comes before output, so a bad case leaves neither a table nor a plot object.
  const auto histogram = count_classes(*pm);
  if (!histogram) return Status::failed;

  if (pm->PMF1d) write_histogram(*pm->PMF1d, *histogram, *pm);
  PlotObject object(command.text());
  draw_histogram(object, *histogram, *pm);
  return object.finish();
}

Status pl_plotd(Command& command) {
  const ParameterStore* pm = read_distribution_command(command);
  if (!pm) return Status::failed;
  if (pm->PMTP.empty()) return fail("Error: need x parameter.\n");
  // A number outside the list does not fail; it selects the uniform kernel.
  const bool known_kernel = pm->PMK >= 1 && pm->PMK <= std::ssize(kernel_names);
  const Kernel kernel = known_kernel ? static_cast<Kernel>(pm->PMK) : Kernel::uniform;
  // A width that is zero, negative or tiny is replaced by 1.
  const double width = pm->PMD < EPSI1 ? 1 : pm->PMD;

  Array<Point> curve = kernel_density(get_column(pm->PMVIdx[0]), pm->PMTP, kernel, width);
  double highest = 0;
  for (Point& point : curve) {
    // The maximum is taken before scaling. With a factor of 2 and a peak of 0.4 the message says
    // 0.4, while the table and the plot have 0.8.
    highest = std::max(highest, point.y);
    point.y *= height_scale(*pm);
  }

  if (pm->PMF1d) write_density(*pm->PMF1d, curve, kernel, *pm);
  printf1("Max height of density: %g\n", highest);
  PlotObject object(command.text());
  draw_density(object, std::move(curve), *pm);
  return object.finish();
}

}  // namespace zub
