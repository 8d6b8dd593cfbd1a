// xplot and xplotf: scatter plots and line plots in one step.

#include <algorithm>
#include <array>

#include "base/conversion.h"
#include "command/finite_values.h"
#include "data/input/fields.h"
#include "numeric/pattern_counter.h"
#include "plot/commands.h"
#include "plot/file/report.h"
#include "plot/quick/fitted_system.h"
#include "plot/quick/scatter_plot.h"
#include "store/data_access.h"

namespace zub {
namespace {

// group_by leaves out what exceeds this, while add_point fails.
constexpr Index max_groups = 100;
constexpr double default_symbol_size = 1.3;  // mm

/// The symbols that several groups take in turn.
constexpr std::array SYMLIST{11, 13, 12, 10, 9, 1, 2, 16, 3, 6, 8, 17, 14, 4, 5, 7, 15};

bool wants_lines(const ParameterStore& pm) { return pm.PMOPT == 2; }

// The symbol chosen by the user counts for a single group only. With more, the list starts again
// after its 17 entries, so the group with index 17 has symbol 11 like the first.
int symbol_of(Index group, Index groups, const ParameterStore& pm) {
  if (groups > 1) return SYMLIST[group % std::ssize(SYMLIST)];
  return is_plot_symbol(pm.PMS) ? pm.PMS : 1;
}

/// Draws one object for each group.
Status x_scplot(const ScatterPlotPoints& groups, std::string_view command, const ParameterStore& pm) {
  // Carried from one object to the next, so that successive groups differ in their line type.
  int line_type = first_line_type(pm);
  for (Index g = 0; g < std::ssize(groups); ++g) {
    const Array<Point>& points = groups[g].points;
    PlotObject object(groups[g].title(command));
    object.gsave();
    object.set_clip();
    object.ps_lwidth(pm.PMLW);
    if (wants_lines(pm)) {
      object.ps_ltyp(line_type);
      object.user_polyline(points);
      object.stroke();
      line_type = next_line_type(line_type);
    } else {
      // The outlines of symbols must be solid whatever line type the user has set, as that is
      // meant for line plots.
      object.ps_ltyp(solid_line);
      object.gsave();
      // The size is the full width in mm, and half of it is passed on: 0.65 mm for the default.
      object.begin_symbols(mm_to_points((pm.PMFSFlg ? pm.PMFS : default_symbol_size) / 2));
      const int symbol = symbol_of(g, std::ssize(groups), pm);
      for (const Point point : points) object.ps_sym(symbol, to_plot(point));
    }
  }
  return flush_plot_file();
}

// Touching counts as outside: with an x axis from 0 to 10, points that start at x = 10 are not
// drawn.
bool lies_outside(const DataExtent& extent, const PlotCoordinates& system) {
  return system.x.PA2 <= extent.min.x || system.x.PA1 >= extent.max.x || system.y.PA2 <= extent.min.y ||
         system.y.PA1 >= extent.max.y;
}

/// Draws the groups into the current coordinate system or a new one, and makes them the scatter plot.
Status show_groups(ScatterPlotPoints groups, const DataExtent& extent, AxisFit fit, const Command& command,
                   const ParameterStore& pm) {
  extent.print();
  // Asked once, before x_cpsf sets up a new system, because the check for an empty intersection is
  // meant only for coordinates that were there already.
  const bool appends = has_plot_coordinates();
  if (appends) xlog_prn();
  if (!appends && failed(x_cpsf(extent, fit, pm))) return Status::failed;
  if (appends && lies_outside(extent, plot_coordinates())) {
    printf1("Empty intersection with current coordinates.\n");
  } else if (failed(x_scplot(groups, command.text(), pm))) {
    return Status::failed;
  }
  // Reached also when nothing was drawn for want of an intersection, so later commands can still
  // go on with the points. After a failure there is no scatter plot, since both callers have
  // released the old one.
  set_scatter_plot(std::move(groups));
  return Status::ok;
}

void print_groups(const ScatterPlotPoints& groups) {
  printf1("Number of groups: %d  [", groups.size());
  for (const ScatterGroup& group : groups) printf1(" %d", group.value);
  printf1("]\n");
}

/// Sorts the points of the cases into the groups of a variable, in ascending order of its values.
ScatterPlotPoints group_by(VariableId id, std::span<const Point> points) {
  Array<double> values = get_column(id);
  // Converted before counting, so that values which become the same integer share a group and the
  // group values below lose nothing in their cast.
  for (double& value : values) value = saturated_int(value);
  const CategoryTable table = count_values(values);
  if (table.size() > max_groups) printf1("Warning: exceeded max number of groups.\n");

  ScatterPlotPoints groups(std::min(table.size(), max_groups));
  for (Index g = 0; g < std::ssize(groups); ++g) groups[g].value = static_cast<int>(table.cats(g, 0));
  // Point i and category_of[i] belong to the same case, so both must keep the order of the data
  // matrix. Points of the categories from index 100 on are dropped.
  for (Index i = 0; i < std::ssize(points); ++i) {
    if (table.category_of[i] < max_groups) groups[table.category_of[i]].points.push_back(points[i]);
  }
  return groups;
}

/// The columns of a data file that xplotf draws, counted from 1.
struct FileColumns {
  int x;
  std::vector<int> y;
  int group;  ///< 0 for none

  // The number of values that a record must have: columns 4 and 2 with group column 3 need 4. `y`
  // must not be empty, which choose_columns ensures by asking for two columns.
  int last() const { return std::max({x, group, *std::max_element(y.begin(), y.end())}); }
};

std::optional<FileColumns> choose_columns(const ParameterStore& pm) {
  const Array<int> columns = pm.PMCN.empty() ? Array<int>{1, 2} : pm.PMCN;
  printf1("Columns:");
  for (const int column : columns) printf1(" %d", column);
  newline();
  if (columns.size() < 2) return fail("Error: need at least two columns.\n");
  // Columns count from 1 and are used as index minus 1, so a 0 would reach before the start of the
  // values.
  if (*std::min_element(columns.begin(), columns.end()) < 1) return fail(Message::syntax);
  if (pm.PMGN > 0) {
    printf1("Group definition by column %d\n", pm.PMGN);
    if (columns.size() > 2) return fail("Error: cn must provide exactly two columns.\n");
  }
  return FileColumns{columns.front(), {columns.begin() + 1, columns.end()}, pm.PMGN};
}

/// Reads up to `count` values, as long as there are numbers.
void read_values(Scanner record, int count, const Separators& separators, Array<double>& values) {
  values.clear();
  while (std::ssize(values) < count) {
    separators.skip_sep(record);
    const auto value = Scanner(separators.skip_dval(record)).real();
    if (!value) return;
    values.push_back(*value);
  }
}

/// Adds a point to the group `value`, which is opened if need be.
Status add_point(ScatterPlotPoints& groups, int value, Point point) {
  auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.value == value; });
  if (group == groups.end()) {
    if (std::ssize(groups) == max_groups) return fail("Error: exceeded max number of groups.\n");
    // The insertion may invalidate the old iterator, so the one it returns takes its place.
    group = groups.insert(group, {value});
  }
  group->points.push_back(point);
  return Status::ok;
}

/// The groups are the values of the group column in the order of their first appearance, or else the y
/// columns.
std::optional<ScatterPlotPoints> read_groups(InputFile& file, const FileColumns& columns) {
  const Separators separators;
  const int needed = columns.last();
  ScatterPlotPoints groups;
  Array<double> values;
  Index line_number = 0;
  while (const auto line = file.read_line()) {
    // Skipped lines count too, so the number in a message is that of the line in the file, not of
    // the data record.
    ++line_number;
    if (!check_drec(*line)) continue;
    read_values(Scanner(*line), needed, separators, values);
    if (std::ssize(values) < needed) {
      return fail("Error: can't read c%d in record %d.\n", values.size() + 1, line_number);
    }
    for (int j = 0; j < std::ssize(columns.y); ++j) {
      // Without a group column the groups are numbered by their place in the list, not by column:
      // columns 1, 4 and 6 give group 1 for column 4 and group 2 for column 6.
      const int group = columns.group > 0 ? saturated_int(values[columns.group - 1]) : j + 1;
      if (failed(add_point(groups, group, {values[columns.x - 1], values[columns.y[j] - 1]})))
        return std::nullopt;
    }
  }
  if (groups.empty()) return fail("Error: file contains no data records.\n");
  return groups;
}

}  // namespace

Status xplot(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("XPlot.");
  const ParameterStore* pm = command.parm(Rhs::variables, Need::required);
  if (!pm) return Status::failed;
  const VariableList& variables = pm->PMVIdx;
  const bool grouped = variables.size() == 3;
  if (variables.size() != 2 && !grouped) return fail("Error: need two or three variables.\n");
  printf1("Scatterplot with: %s, %s\n", variable(variables[0]).VName, variable(variables[1]).VName);
  if (grouped) printf1("Grouping with: %s\n", variable(variables[2]).VName);

  // From here on a failure leaves no scatter plot, whereas a wrong number of variables above
  // leaves the previous one in place.
  release_scatter_plot();
  Array<Point> points(data_matrix.NOC);
  for (Index i = 0; i < data_matrix.NOC; ++i)
    points[i] = {get_data(variables[0], i), get_data(variables[1], i)};
  DataExtent extent;
  // Must come before the points are moved into their group. It takes in all cases, so the axes
  // also cover points that group_by drops.
  extent.include(points);

  ScatterPlotPoints groups;
  if (grouped) {
    if (failed(refuse_noncategorical(std::span(variables).last(1), CategoryStore::narrow)))
      return Status::failed;
    groups = group_by(variables[2], points);
    print_groups(groups);
  } else {
    // Without a grouping variable all points form one group with the value 1.
    groups.push_back({1, std::move(points)});
  }
  return show_groups(std::move(groups), extent, AxisFit::with_margin, command, *pm);
}

Status xplotf(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("XPLOTF.");
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  printf1("%s File: %s  ", wants_lines(*pm) ? "Line plot." : "Scatterplot.", pm->PMFdInput->name());
  const auto columns = choose_columns(*pm);
  if (!columns) return Status::failed;

  release_scatter_plot();
  auto groups = read_groups(*pm->PMFdInput, *columns);
  if (!groups) return Status::failed;
  print_groups(*groups);
  DataExtent extent;
  // Here the groups exist first, so the extent is collected from them one by one.
  for (const ScatterGroup& group : *groups) extent.include(group.points);
  // Lines may run up to the axes, but symbols on the edge would be cut by the clipping and need a
  // margin.
  const AxisFit fit = wants_lines(*pm) ? AxisFit::exact : AxisFit::with_margin;
  return show_groups(std::move(*groups), extent, fit, command, *pm);
}

}  // namespace zub
