// npreg: how Y depends on X, without a model.

#include <functional>

#include "base/constants.h"
#include "command/finite_values.h"
#include "data/description.h"
#include "descr/commands.h"
#include "descr/common.h"
#include "descr/smoothing/scatter.h"
#include "numeric/pattern_counter.h"
#include "numeric/statistics.h"

namespace zub {
namespace {

using namespace descr;

/// Numbered as in opt=.
enum class Method { means = 1, quantiles, frequencies, lowess, midmeans };

/// What is reported about the y values in a window of x.
struct WindowStatistics {
  struct Column {
    std::string name;
    std::string meaning;
  };

  // Must match the result of `values` in number and order: npreg1 writes the numbers and npreg2
  // describes them from this list.
  std::vector<Column> columns;
  // The functions for means and quantiles refer to the caller's Scatter, which must outlive them
  // and keep its order.
  std::function<Array<double>(double centre, PointWindow window)> values;
};

// A kernel number outside 1 to 4 falls back to 1, the uniform kernel. This happens before the name
// is looked up, so the index stays within the array and the printed name is that of the kernel
// used.
WindowStatistics window_means(const Scatter& scatter, int kernel_number, double width) {
  constexpr const char* names[] = {"uniform", "triangle", "quartic", "Epanechnikov"};
  if (kernel_number < 1 || kernel_number > std::ssize(names)) kernel_number = 1;
  printf1("smoothed means. Interval width: %lg\nKernel: %s\n", width, names[kernel_number - 1]);
  const auto values = [&scatter, kernel = Kernel{kernel_number}, width](double centre, PointWindow window) {
    const std::span<const double> y = window.of(scatter.y);
    // The mean is weighted by kernel and distance from the centre, whereas the standard deviation
    // takes only the y values of the window.
    return Array<double>{mkern(kernel, width, centre, window.of(scatter.x), y), xstd(moments_of(y))};
  };
  return {{{"YM", "mean of Y"}, {"YSD", "standard deviation of Y"}}, values};
}

WindowStatistics window_quantiles(const Scatter& scatter, double width) {
  printf1("smoothed quantiles. Interval width: %lg\n", width);
  WindowStatistics statistics;
  for (const double p : reported_probabilities) {
    // Rounding rather than truncating keeps the names right: 100 * 0.29 is slightly below 29 in
    // binary and would otherwise become 28.
    const long percent = std::lround(100 * p);
    statistics.columns.push_back({formatted("Q%2d", percent), formatted(".%2d quantile of Y", percent)});
  }
  statistics.values = [&scatter](double, PointWindow window) {
    const std::span<const double> y = window.of(scatter.y);
    const ReportedQuantiles quantiles = reported_quantiles({y.begin(), y.end()});
    return Array<double>(quantiles.begin(), quantiles.end());
  };
  return statistics;
}

// The categories come from all cases, not from one window, so every line has the same columns and
// a value absent from a window gets the share 0.
WindowStatistics window_shares(const Scatter& scatter, double width) {
  printf1("smoothed frequencies. Interval width: %lg\n", width);
  CategoryTable categories = count_values(scatter.y);
  WindowStatistics statistics;
  printf1("Number of categories in dependent variable: %d\nCategories:", categories.size());
  for (const CategoryValue value : categories.cats.values()) {
    printf1(" %d", value);
    std::string name = formatted("Y%d", value);
    // A minus sign is replaced in the column name, so Y=-1 is named Y_1, while its description
    // keeps the sign.
    std::ranges::replace(name, '-', '_');
    statistics.columns.push_back({name, formatted("frequency of Y=%d", value)});
  }
  newline();
  // The function takes over the category table, which would otherwise end with this call.
  statistics.values = [categories = std::move(categories)](double, PointWindow window) {
    Array<double> shares(categories.size());
    // Window positions index category_of directly, because the categories were counted from the
    // same sorted scatter. Y values 1, 1, 2, 3 in a window give shares 0.5, 0.25, 0.25.
    for (Index i = window.first; i < window.end(); ++i) ++shares[categories.category_of[i]];
    // The division relies on npreg1 never asking for the values of an empty window.
    for (double& share : shares) share /= static_cast<double>(window.size);
    return shares;
  };
  return statistics;
}

/// Describes the file of `npreg1`.
void npreg2(const ParameterStore& pm, const NumberFormat& format, Index records,
            const WindowStatistics& statistics) {
  DescriptionWriter description(*pm.PMZUBFd, pm.PMF1d->name(), records, "npreg");
  const auto real = [&](std::string_view name) { return formatted("%-5s%s", name, format_part(format)); };
  description.set_style(ColumnStyle::two_places);
  // These columns follow the order in which npreg1 writes a line; a change in one needs the same
  // change in the other.
  description.column("RECN [ 6.0]", "record number");
  description.column(real("X"), "x value");
  description.column("NX   [ 6.0]", "number of cases");
  description.column(real("XM"), "mean of X");
  for (const auto& [name, meaning] : statistics.columns) description.column(real(name), meaning);
  description.finish();
}

/// Writes a line for each point of x= whose window holds any cases.
void npreg1(const ParameterStore& pm, const Scatter& sorted, double width,
            const WindowStatistics& statistics) {
  OutputFile& out = *pm.PMF1d;
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  Index records = 0;
  for (Index j = 0; j < std::ssize(pm.PMTP); ++j) {
    const double centre = pm.PMTP[j];
    // The window is a contiguous run of cases, which is why the scatter has to be sorted by x.
    const PointWindow window = kernel_window(sorted.x, centre, width);
    if (window.size == 0) continue;
    // The first number is that of the point, not of the line. If the second of three points has no
    // cases, the lines are numbered 1 and 3 and the record count is 2.
    out.print("%6d %s%6d %s", j + 1, format(centre), window.size, format(xmean(window.of(sorted.x))));
    write_row(out, format, statistics.values(centre, window));
    ++records;
  }
  report_records(records, out);
  if (pm.PMZUBFd) npreg2(pm, format, records, statistics);
}

Status regress(const ParameterStore& pm, const Scatter& sorted) {
  // A width that is zero, negative or tiny is replaced by 1.
  const double width = pm.PMD >= EPSI1 ? pm.PMD : 1;
  switch (Method{pm.PMOPT}) {
    // An option number that names no method is treated as means.
    default:
    case Method::means: npreg1(pm, sorted, width, window_means(sorted, pm.PMK, width)); break;
    case Method::quantiles: npreg1(pm, sorted, width, window_quantiles(sorted, width)); break;
    case Method::frequencies:
      // The frequencies need integer categories, so y is checked before it is counted. The other
      // methods accept any finite y.
      if (failed(refuse_noncategorical(pm.PMVIdx[0], sorted.y))) return Status::failed;
      npreg1(pm, sorted, width, window_shares(sorted, width));
      break;
    case Method::lowess:
      write_curves(pm, sorted, {lowess_curve(pm, sorted, width)});  // its window is not described
      break;
    case Method::midmeans:
      // The window size is settled first, and a failure there ends the command before anything is
      // written.
      const auto size = midmean_window(pm, sorted);
      if (!size) return Status::failed;
      printf1("Midmeans: r=%d\n", *size);
      write_midmeans(pm, sorted, rmidmean(sorted.x, sorted.y, *size));
  }
  return Status::ok;
}

}  // namespace

Status npreg(Command& command) {
  if (!command.check_cmd(Echo::word_only)) return Status::failed;
  print_title("Nonparametric regression.");
  const ParameterStore* pm = command.parm(Rhs::variables, Need::required, Sel::applied);
  if (!pm) return Status::failed;
  // Exactly two variables, Y first and then X; the calls below therefore pass index 1 for x and
  // index 0 for y.
  if (pm->PMVIdx.size() != 2) return fail(Message::syntax);
  if (pm->PMTP.empty()) return fail("Error: need points defined with x parameter.\n");
  if (!pm->PMF1d) return fail(Message::need_output_file);

  Scatter scatter = pm->selection.getd2(pm->PMVIdx[1], pm->PMVIdx[0], true);
  if (scatter.x.empty()) return Status::failed;
  // Has to come before the sort, since a NaN has no place in an ordering.
  if (failed(refuse_nonfinite(pm->PMVIdx[1], scatter.x)) ||
      failed(refuse_nonfinite(pm->PMVIdx[0], scatter.y)))
    return Status::failed;
  sort_by_x(scatter);
  // The line is left open after "Method: " and each method completes it with its own description.
  printf1("Number of cases: %d\nMethod: ", scatter.x.size());
  return regress(*pm, scatter);
}

}  // namespace zub
