/*
 * Prints the plot area, the axis ranges and the name of the current plot file for the plot
 * commands. Two of the functions take the coordinate system from their caller; the third reads the
 * current one, so its callers first check that there is a plot file with coordinates.
 */
#include "plot/file/report.h"

#include "base/output.h"
#include "plot/file/plot_file.h"

namespace zub {

void print_plot_area(const PlotCoordinates& system) {
  printf1("Size (width x height in mm): %g x %g\n", system.x.mm, system.y.mm);
  // Each axis ends at its origin plus its length in whole points: an origin of 100 and a length of
  // 255 print as 100,355.
  printf1("PostScript coordinates. X-axis: %d,%d  Y-axis: %d,%d\n", system.XOrg,
          system.XOrg + system.x.whole_points(), system.YOrg, system.YOrg + system.y.whole_points());
  printf1("Origin (PostScript x and y coordinates): %d,%d\n", system.XOrg, system.YOrg);
}

void print_user_coordinates(const PlotCoordinates& system, MarkLogarithmic mark) {
  const auto print_axis = [mark](char name, const PlotAxis& axis) {
    printf1("User coordinates %c axis: %g,%g", name, axis.PA1, axis.PA2);
    if (mark == MarkLogarithmic::yes) printf1(" %s", axis.PSLog ? "(logarithmic)" : "");
    newline();
  };
  print_axis('X', system.x);
  print_axis('Y', system.y);
}

void xlog_prn() {
  const PlotCoordinates& system = plot_coordinates();
  printf1("Using current plot file: %s\n", plot_file().PSFName());
  printf1("X axis: %g,%g  Y axis: %g,%g\n", system.x.PA1, system.x.PA2, system.y.PA1, system.y.PA2);
}

}  // namespace zub
