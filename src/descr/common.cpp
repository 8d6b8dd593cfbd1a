/*
 * Holds the helpers that descriptive commands share: choosing variables, fetching weights,
 * summarising values and writing results. The weight getters return an empty array when no case
 * weights are set, so callers have to treat empty as unweighted. Printing and delivery go straight
 * to the output and return no status.
 */
#include "descr/common.h"

#include "numeric/statistics.h"
#include "store/data_access.h"

namespace zub::descr {

VariableList listed_or_all(const ParameterStore& pm) {
  if (!pm.PMVIdx.empty()) return pm.PMVIdx;
  if (contains_type(variable_table.order, VariableType::episode)) p_warn(Warning::episode_variables_in_list);
  return variable_table.order;
}

Array<double> weights_if_any() { return case_weights.WIVar ? get_weights() : Array<double>(); }

Array<double> raw_weights() { return case_weights.WIVar ? get_column(*case_weights.WIVar) : Array<double>(); }

ReportedQuantiles reported_quantiles(Array<double> values) {
  // The values were taken by value, so sorting leaves the caller's array in its order.
  sortd(values);
  ReportedQuantiles quantiles;
  std::ranges::transform(reported_probabilities, quantiles.begin(),
                         [&](double p) { return quantf(values, p); });
  return quantiles;
}

ValueRange range_of(std::span<const double> values) {
  if (values.empty()) return {};
  // The infinite starting ends give way to the first finite value; the early return keeps them
  // from reaching the caller when there is none.
  ValueRange range{HUGE_VAL, -HUGE_VAL};
  for (const double value : values) {
    range.minimum = std::min(range.minimum, value);
    range.maximum = std::max(range.maximum, value);
  }
  return range;
}

void print_head(Index blanks, std::string_view head) {
  prnchar(' ', blanks);
  printf1("%s", head);
}

void write_row(Writer& out, const NumberFormat& format, std::span<const double> values) {
  out.numbers(format, values);
  out.newline();
}

void deliver_table(const ParameterStore& pm, Index cols, Array<double> rows) {
  if (!pm.results.is_requested(ResultKind::mppar)) return;
  // The row count is taken before the values are moved away. cols must not be 0 and should divide
  // the size evenly: 12 values in 3 columns make 4 rows.
  const Index count = std::ssize(rows) / cols;
  pm.results.mp_putmpar(Matrix(count, cols, std::move(rows)));
  newline();
  pm.results.mp_info();
}

void report_records(Index records, OutputFile& file) {
  if (failed(file.check())) return;
  printf1("%d records written to: %s\n", records, file.name());
}

}  // namespace zub::descr
