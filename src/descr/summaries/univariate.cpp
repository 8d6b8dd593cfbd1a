// dstat and quant: summaries of one variable at a time.

#include "descr/commands.h"
#include "descr/common.h"
#include "numeric/statistics.h"
#include "store/data_access.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace descr;

/// Of the matrix of mppar=: the group and its summary.
constexpr Index summary_columns = 6;

// One line of dstat's output, for one variable in one group or over the whole data. The order of
// the fields matters, because summarise fills them by position and describe unpacks them by
// position.
struct Summary {
  ValueRange range;
  double mean = 0;
  double deviation = 0;  ///< the standard deviation; 0 for a total weight of at most 1
  double sum = 0;
};

// The range is taken from the values alone, so a case of weight 0 still counts for the minimum and
// maximum while the moments follow the weights.
Summary summarise(std::span<const double> values, std::span<const double> weights) {
  const WeightedMoments moments = moments_of(values, weights);
  return {range_of(values), moments.mean, moments.weight > 1 ? xstd(moments) : 0, moments.sum};
}

/// The summary of each variable over the selected cases that belong to `group`, if there is one.
Array<Summary> summarise_group(const VariableList& list, const CaseSelection& selection,
                               std::optional<VariableId> group) {
  Array<Summary> summaries;
  // A group or a selection needs the list of its cases. Otherwise whole columns are read, with no
  // such list.
  if (group || selection.SVEFlg()) {
    const Order cases = selection.cases(group);
    // Weights and columns are read through the same list of cases, so weight i belongs to value i.
    // Without a weight variable the array stays empty.
    const Array<double> weights = case_weights.WIVar ? get_weights(cases) : Array<double>();
    for (const VariableId id : list) summaries.push_back(summarise(get_column(id, cases), weights));
    return summaries;
  }
  const Array<double> weights = weights_if_any();
  // One buffer of the full number of cases serves all variables in turn. Each is summarised before
  // the next overwrites it.
  Array<double> values(data_matrix.NOC);
  for (const VariableId id : list) {
    read_column(id, 0, values);
    summaries.push_back(summarise(values, weights));
  }
  return summaries;
}

void write_summary(Writer& out, const NumberFormat& format, const Summary& summary) {
  out.numbers(format,
              std::array{summary.range.minimum, summary.range.maximum, summary.mean, summary.deviation});
  out.print("%16.4lf\n", summary.sum);
}

// Both lists run in parallel: summaries[i] must belong to list[i].
void print_summaries(const ParameterStore& pm, const VariableList& list, std::span<const Summary> summaries) {
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  newline();
  prn_hvar();
  prn_hlabel();
  for (const char* head : {" Minimum", "  Maximum", "     Mean", " Std.Dev."}) {
    print_head(format.width - 8, head);
  }
  printf1("    Sum of values\n");
  // Four numbers take width + 1 characters each and the sum takes 16, so a width of 10 gives 60
  // characters after the name and label.
  print_rule(name_and_label_width() + 4 * format.width + 20);
  for (Index i = 0; i < std::ssize(list); ++i) {
    prn_vname(list[i]);
    prn_vlabel(list[i]);
    write_summary(results(), format, summaries[i]);
    if (pm.PMF1d) {
      // The file gets a row number from 1 in place of the name and label.
      pm.PMF1d->print("%4d ", i + 1);
      write_summary(*pm.PMF1d, format, summaries[i]);
    }
  }
}

Status describe(const ParameterStore& pm) {
  const VariableList list = listed_or_all(pm);
  pm.selection.prn_sve();
  // Weights remain allowed with groups, which is why summarise_group can still meet them together
  // with a list of cases.
  if (pm.selection.SVEFlg() && case_weights.WIVar) {
    return fail("\nCannot use case weights with sel option.\n");
  }
  prn_cwt();

  std::vector<std::optional<VariableId>> groups(pm.PM1VIdx.begin(), pm.PM1VIdx.end());
  // Without group variables, a single absent group makes the loop run once over all the selected
  // cases.
  if (groups.empty()) groups.emplace_back();
  Array<double> table;
  double group_number = 0;
  for (const auto group : groups) {
    if (group) printf1("\nGroup: %s\n", variable(*group).VName);
    if (group && pm.PMF1d) pm.PMF1d->print("# Group: %s\n", variable(*group).VName);
    const Array<Summary> summaries = summarise_group(list, pm.selection, group);
    print_summaries(pm, list, summaries);
    for (const auto& [range, mean, deviation, sum] : summaries) {
      // Six values make a row, which must agree with summary_columns. Rows run by group, then
      // variable: two groups and three variables give six rows, numbered 0, 0, 0, 1, 1, 1 in the
      // first column.
      table.insert(table.end(), {group_number, range.minimum, range.maximum, mean, deviation, sum});
    }
    ++group_number;
  }
  deliver_table(pm, summary_columns, std::move(table));
  return Status::ok;
}

Status list_quantiles(const ParameterStore& pm) {
  pm.selection.prn_sve();
  const Order cases = pm.selection.cases();
  const NumberFormat format = pm.PMFmt.or_default(7, 2);
  const int name_width = std::max(variable_table.VNameLen, format.width);
  constexpr Index count = std::ssize(reported_probabilities);

  printf1("\n%-*s ", name_width, "Variable");
  write_row(results(), format, reported_probabilities);
  print_rule(name_width + count * (format.width + 1));
  Array<double> table;
  for (const VariableId id : pm.PMVIdx) {
    const ReportedQuantiles quantiles = reported_quantiles(get_column(id, cases));
    // The row is stored before the test for no cases, so the table keeps one row per variable even
    // where the printout has only a message and the output file gets nothing.
    table.insert(table.end(), quantiles.begin(), quantiles.end());
    printf1("%-*s ", name_width, variable(id).VName);
    if (cases.empty()) {
      printf1(" number of cases is zero.\n");
      continue;
    }
    write_row(results(), format, quantiles);
    if (pm.PMF1d) write_row(*pm.PMF1d, format, quantiles);
  }
  deliver_table(pm, count, std::move(table));
  return Status::ok;
}

}  // namespace

Status dstat(Command& command) {
  return run_on_data(
      command, {.title = "Descriptive statistics.", .need = Need::optional, .sel = Sel::applied}, describe);
}

Status quant(Command& command) {
  return run_on_data(command, {.title = "Quantiles.", .sel = Sel::applied}, list_quantiles);
}

}  // namespace zub
