/*
 * Writes a command file that plots the row and column points of a correspondence analysis
 * together. Both sets determine the axes, so they share one scale and no point falls outside. The
 * plot setup is written first, then the zero lines, the symbols and the labels.
 */
#include "descr/components/correspondence_plot.h"

#include "data/description.h"
#include "descr/common.h"

namespace zub::descr {
namespace {

struct Axis {
  double spread;     ///< of the points; 1 when they have none
  double low, high;  ///< the ends, a tenth of that beyond the outermost points
};

Axis axis_for(double Point::*coordinate, std::span<const Point> rows, std::span<const Point> cols) {
  constexpr double least_spread = 0.001;
  Array<double> values;
  for (const auto points : {rows, cols}) {
    for (const Point& point : points) values.push_back(point.*coordinate);
  }
  const auto [minimum, maximum] = range_of(values);
  // Points that nearly coincide would give an axis of almost no length, so a spread of 1 replaces
  // theirs. Coordinates from -0.5 to 1.5 give the ends -0.7 and 1.7; points all at 0.3 give 0.2
  // and 0.4.
  const double spread = maximum - minimum < least_spread ? 1 : maximum - minimum;
  return {spread, minimum - 0.1 * spread, maximum + 0.1 * spread};
}

void write_line(Writer& out, Point from, Point to) {
  out.print("plotp=%8.4lf,%8.4lf,%8.4lf,%8.4lf;\n", from.x, from.y, to.x, to.y);
}

void write_symbols(Writer& out, int symbol, std::span<const Point> points) {
  out.print("plotp(s=%d,fs=2,lt=0)=\n", symbol);
  for (const Point& point : points) {
    // Comparing addresses finds the last element even if its coordinates occur twice; it gets the
    // semicolon that ends the statement, the others a comma.
    out.print("    %8.4lf,%8.4lf%c\n", point.x, point.y, &point == &points.back() ? ';' : ',');
  }
}

// Numbers start at 1 in each call, so rows become R1, R2 and columns C1, C2, matching the printed
// row numbers.
void write_labels(Writer& out, char letter, std::span<const Point> points, double offset) {
  Index number = 0;
  for (const Point& point : points) {
    out.print("pltext(fs=2,xy=%8.4lf,%8.4lf)=%c%d;\n", point.x + offset, point.y, letter, ++number);
  }
}

}  // namespace

void dma_pcf(OutputFile& out, std::span<const Point> rows, std::span<const Point> cols) {
  constexpr int row_symbol = 4;
  constexpr int column_symbol = 5;
  const Axis x = axis_for(&Point::x, rows, cols);
  const Axis y = axis_for(&Point::y, rows, cols);
  // Labels move right by a fortieth of the horizontal spread, 0.05 for a spread of 2, so the
  // distance from the symbol scales with the plot.
  const double label_offset = x.spread / 40;

  out.print("psfile = %s;\n", quoted_for_command(out.name() + ".ps"));
  out.print("psetup(\n");
  out.print("    pxa=%8.4lf,%8.4lf,\n", x.low, x.high);
  out.print("    pya=%8.4lf,%8.4lf,\n", y.low, y.high);
  out.print("    pxlen=100,\n");
  out.print("    pylen=100);\n");
  write_line(out, {0, y.low}, {0, y.high});
  write_line(out, {x.low, 0}, {x.high, 0});
  write_symbols(out, row_symbol, rows);
  write_symbols(out, column_symbol, cols);
  write_labels(out, 'R', rows, label_offset);
  write_labels(out, 'C', cols, label_offset);
}

}  // namespace zub::descr
