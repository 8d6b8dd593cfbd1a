// xdens: the frequency distributions of whole-numbered variables as bars.

#include <algorithm>
#include <cmath>

#include "base/conversion.h"
#include "numeric/pattern_counter.h"
#include "plot/commands.h"
#include "plot/quick/fitted_system.h"
#include "store/data_access.h"

namespace zub {
namespace {

constexpr double default_bar_width = 0.8;  // mm

/// The values that occur, each with its frequency.
using Bars = Array<Point>;

// Accepts whole numbers that fit the category type: -1 passes, 2.5 does not. NaN fails too, as it
// is unequal to itself.
bool is_category(double value) { return value == std::trunc(value) && checked_int<CategoryValue>(value); }

/// Counts in units of `unit` cases.
std::optional<Bars> count_bars(VariableId id, double unit) {
  const Array<double> values = get_column(id);
  // A single unsuitable value rejects the whole variable; none is rounded or left out.
  if (values.empty() || !std::all_of(values.begin(), values.end(), is_category)) {
    return fail("Error: can't create frequency distribution.\n");
  }
  const CategoryTable table = count_values(values);
  Bars bars;
  for (Index k = 0; k < table.size(); ++k) {
    // With the number of cases as unit the bars show proportions: 30 of 120 cases give 0.25. With
    // unit 1 they show counts.
    bars.push_back({static_cast<double>(table.cats(k, 0)), table.wsums[k] / unit});
  }
  return bars;
}

/// The bars of each variable stand two widths to the right of those before.
void draw_bars(std::span<const Bars> distributions, const Command& command, const ParameterStore& pm) {
  const double width = pm.PMLWFlg ? pm.PMLW : default_bar_width;
  int line_type = first_line_type(pm);
  for (Index v = 0; v < std::ssize(distributions); ++v) {
    // All bars of a variable form one plot object. The names are looked up by position, so the
    // distributions must be in the order of pm.PMVIdx.
    PlotObject object(formatted("%s [%s]", command.text(), variable(pm.PMVIdx[v]).VName));
    object.gsave();
    object.ps_lwidth(width);
    object.ps_ltyp(line_type);
    for (const auto& [value, frequency] : distributions[v]) {
      // The shift is in the unit of the line width, not of the data: at 0.8 mm the variables stand
      // 0, 1.6 and 3.2 mm to the right, whatever the range of the axis.
      const double x = plot_coordinates().x.moved(value, 2 * width * static_cast<double>(v));
      // A bar is a thick vertical line from zero up to the frequency.
      object.user_polyline({{{x, 0}, {x, frequency}}});
      object.stroke();
    }
    // Here lt= only sets the first type; later variables move on from it, even when it was given.
    line_type = next_line_type(line_type);
  }
}

}  // namespace

Status xdens(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("XDens.");
  const ParameterStore* pm = command.parm(Rhs::variables, Need::required);
  if (!pm) return Status::failed;
  if (pm->PMVIdx.empty()) return fail(Message::syntax);
  const bool absolute = pm->PMOPT == 2;

  Array<Bars> distributions;
  DataExtent extent;
  std::string names;
  // Every variable is counted before any plot is touched, so one that can't be counted leaves the
  // current file open.
  for (const VariableId id : pm->PMVIdx) {
    auto bars = count_bars(id, absolute ? 1 : data_matrix.NOC);
    if (!bars) return Status::failed;
    extent.include(*bars);
    distributions.push_back(std::move(*bars));
    names += (names.empty() ? "" : ",") + variable(id).VName;
  }
  // One unit on either side keeps the outer bars off the frame and gives a single category some
  // width: only the value 3 gives 2 to 4, where 3 to 3 would be refused. The y axis starts at zero
  // because the bars do.
  extent = {.min = {extent.min.x - 1, 0}, .max = {extent.max.x + 1, extent.max.y}};

  if (failed(ps_close())) return Status::failed;
  printf1("Frequency plot of variable(s): %s\n", names);
  if (failed(x_cpsf(extent, AxisFit::exact, *pm))) return Status::failed;
  draw_bars(distributions, command, *pm);
  return flush_plot_file();
}

}  // namespace zub
