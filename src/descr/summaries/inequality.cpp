// ineq: how unequally the values of a variable are distributed.

#include "descr/commands.h"
#include "descr/common.h"
#include "descr/summaries/gini.h"
#include "numeric/statistics.h"
#include "store/data_access.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace descr;

/// Of the matrix of mppar=: the count and the measures.
constexpr Index table_columns = 7;

struct Inequality {
  Index count;  ///< of the values that are not negative; the others are left out
  ValueRange range;
  double mean;
  double deviation;
  double gini;

  /// In the order of the table, with the coefficient of variation.
  std::array<double, 6> measures() const {
    // The mean of values that are not negative is 0 only if they are all 0 or there are none, and
    // the ratio is then set to 0 to avoid the division.
    return {range.minimum, range.maximum, mean, deviation, mean > 0 ? deviation / mean : 0, gini};
  }
};

Inequality inequality(std::span<const double> all_values, std::span<const double> all_weights) {
  Array<double> values, weights;
  values.reserve(all_values.size());
  weights.reserve(all_values.size());
  for (Index i = 0; i < std::ssize(all_values); ++i) {
    // The negated comparison also drops NaN, while zeros are kept.
    if (!(all_values[i] >= 0)) continue;
    values.push_back(all_values[i]);
    // Values and weights are filtered together, so they stay parallel and all measures rest on the
    // same cases.
    weights.push_back(all_weights.empty() ? 1 : all_weights[i]);
  }
  const WeightedMoments moments = moments_of(values, weights);
  return {std::ssize(values), range_of(values), moments.mean, xstd(moments), xgini(values, weights)};
}

void print_heading(int width) {
  newline();
  prn_hvar();
  prn_hlabel();
  printf1("  Cases ");
  for (const char* head : {" Minimum", "  Maximum", "     Mean"}) print_head(width - 8, head);
  print_head(width - 6, " StdDev");
  print_head(width - 6, " VCoeff");
  print_head(width - 4, " Gini\n");
  // The count takes 8 characters and each of the six measures its width and a blank, less the last
  // blank: 8 + 6 * (width + 1) - 1. For width 10 this is 73.
  print_rule(name_and_label_width() + 6 * width + 13);
}

Status measure_inequality(const ParameterStore& pm) {
  prn_cwt();
  // Fetched once, since the same weights apply to every variable. An empty array stands for unit
  // weights.
  const Array<double> weights = raw_weights();
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  print_heading(format.width);
  Array<double> table;
  Index position = 0;
  for (const VariableId id : pm.PMVIdx) {
    const Inequality result = inequality(get_column(id), weights);
    const auto measures = result.measures();
    prn_vname(id);
    prn_vlabel(id);
    printf1("%7d ", result.count);
    write_row(results(), format, measures);
    if (pm.PMF1d) {
      pm.PMF1d->print("%5d %7d ", ++position, result.count);
      write_row(*pm.PMF1d, format, measures);
    }
    // Each variable adds one row, the count followed by the six measures. The length of a row must
    // agree with table_columns, by which the flat table is delivered.
    table.push_back(static_cast<double>(result.count));
    table.insert(table.end(), measures.begin(), measures.end());
  }
  if (pm.PMF1d) {
    // A failed write ends the command here, before the success message and before the table is
    // delivered.
    if (failed(pm.PMF1d->check())) return Status::failed;
    printf1("\nData written to: %s\n", pm.PMF1d->name());
  }
  deliver_table(pm, table_columns, std::move(table));
  return Status::ok;
}

}  // namespace

Status ineq(Command& command) { return run_on_data(command, {"Inequality measures."}, measure_inequality); }

}  // namespace zub
