/*
 * Prepares points for a curve, reads the settings for lowess and midmeans, and writes points
 * beside the curves laid through them. Curves are matched to points by index alone, so a scatter
 * must be sorted before its curves are computed and must keep that order until they are written.
 * Settings that cannot be used are replaced by defaults, except a midmean window that is too large
 * for the points, which fails.
 */
#include "descr/smoothing/scatter.h"

#include "descr/common.h"
#include "numeric/smoothing/lowess.h"

namespace zub::descr {

void sort_by_x(Scatter& scatter) {
  const Order order = sortdp(scatter.x);
  scatter = {gather(scatter.x, order), gather(scatter.y, order)};
}

Array<double> lowess_curve(const ParameterStore& pm, const Scatter& sorted, double delta) {
  // A share outside the open interval (0, 1) becomes 0.5, while for the iterations below 0 is a
  // valid request and only a negative number becomes 2.
  const double span = pm.PMSIG > 0 && pm.PMSIG < 1 ? pm.PMSIG : 0.5;
  const int iterations = pm.PMNS >= 0 ? pm.PMNS : 2;
  printf1("Lowess: sig=%lg ns=%d d=%lg\n", span, iterations, delta);
  return lowess(sorted.x, sorted.y, span, iterations, delta);
}

std::optional<int> midmean_window(const ParameterStore& pm, const Scatter& scatter) {
  const int size = std::max(pm.PMR, 2);
  // The window is at least 2 and must be smaller than the number of points, so two points fail
  // here: 2 >= 2.
  if (size >= std::ssize(scatter.x)) return fail("Error: r must be less than number of cases.\n");
  return size;
}

void write_curves(const ParameterStore& pm, const Scatter& scatter,
                  std::initializer_list<std::span<const double>> curves) {
  if (!pm.PMF1d) return;
  OutputFile& out = *pm.PMF1d;
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  for (Index i = 0; i < std::ssize(scatter.x); ++i) {
    out.print("%6d ", i + 1);
    out.numbers(format, std::array{scatter.x[i], scatter.y[i]});
    for (const auto curve : curves) out.number(format, curve[i]);
    out.newline();
  }
  report_records(std::ssize(scatter.x), out);
}

void write_midmeans(const ParameterStore& pm, const Scatter& scatter, const RunningMidmeans& midmeans) {
  write_curves(pm, scatter, {midmeans.x, midmeans.y, midmeans.lower, midmeans.upper});
}

}  // namespace zub::descr
