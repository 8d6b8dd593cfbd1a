/*
 * Gathers the response and the design matrix for regression commands and writes them out again.
 * getdxy settles the selected cases first and reads every column through that one list, so row k
 * of y and of X always belongs to the same case. The writers put one case on a line, and the
 * description must name the columns in the order in which they were written.
 */
#include "models/regression_data.h"

#include <algorithm>

#include "base/output.h"
#include "data/description.h"
#include "store/data_access.h"

namespace zub {

// Cases of weight 0 do not count: the weights (1, 0, 2) give 2. An empty array means no weighting,
// so all noc cases count.
Index weighted_cases(std::span<const double> weights, Index noc) {
  if (weights.empty()) return noc;
  return std::ranges::count_if(weights, [](double w) { return w > 0; });
}

Intercept read_intercept(const ParameterStore& pm, const ModelVariableList& list) {
  const Intercept intercept = pm.PMNI ? Intercept::no : Intercept::yes;
  if (intercept == Intercept::no) {
    printf1("Model without intercept.\n");
  } else if (list.NPX == 0) {
    printf1("Model without independent variables.\n");
  }
  return intercept;
}

RegressionDataBlock getdxy(const ModelVariableList& list, Intercept intercept, const CaseSelection& selection,
                           bool report) {
  RegressionDataBlock block;
  block.cases = selection.cases();
  if (report) selection.report(block.cases);
  const Index n = std::ssize(block.cases);
  // With an intercept, column 0 is the constant 1 and the variables start at column 1;
  // coefficient_count must allow for the same extra column.
  const Index first = intercept == Intercept::yes ? 1 : 0;
  block.y = get_column(list.y(), block.cases);
  block.X = Matrix(n, coefficient_count(list, intercept));
  if (first == 1) {
    for (Index k = 0; k < n; ++k) block.X(k, 0) = 1.0;
  }
  for (int h = 0; h < list.NPX; ++h) block.X.set_column(first + h, get_column(list.x(h), block.cases));
  return block;
}

Index prn_data(Writer& out, const Matrix& values, const NumberFormat& format) {
  for (Index i = 0; i < values.rows(); ++i) {
    out.numbers(format, values.row(i));
    out.newline();
  }
  return values.rows();
}

// Expects a value of a for each row of b, whose rows set the number of lines.
void prn1_data(Writer& out, std::span<const double> a, const Matrix& b, const NumberFormat& format) {
  for (Index i = 0; i < b.rows(); ++i) {
    out.number(format, a[i]);
    out.numbers(format, b.row(i));
    out.newline();
  }
}

void describe_regression_data(OutputFile& description, const OutputFile& data, Index records,
                              std::string_view command, const std::string& format_part,
                              std::span<const std::optional<VariableId>> columns) {
  DescriptionWriter d(description, data.name(), records, command);
  // An entry without a variable stands for the intercept column, which has no name of its own; the
  // style is set back afterwards so that the variables that follow are unaffected.
  for (const std::optional<VariableId> id : columns) {
    if (!id) {
      d.set_style(ColumnStyle::two_places);
      d.column("INTZ " + format_part);
      d.set_style(ColumnStyle::plain);
      continue;
    }
    const Variable& v = variable(*id);
    d.column(v.VName + " " + format_part + (v.VLabel.empty() ? "" : "(" + v.VLabel + ")"));
  }
  d.finish();
}

}  // namespace zub
