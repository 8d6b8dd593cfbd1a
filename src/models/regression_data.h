#pragma once

// The response and design matrix of a regression, and the writers of rectangular blocks of numbers.

#include <optional>
#include <span>
#include <string_view>

#include "base/files.h"
#include "base/matrix.h"
#include "base/sorting.h"
#include "base/writer.h"
#include "command/case_selection.h"
#include "models/model_variables.h"

namespace zub {

/// Whether a model has a constant term; it then takes the first column of the design.
enum class Intercept { yes, no };

/// The cases of a regression: one row of the design per case, the constant 1 first when the model has an
/// intercept, then the regressors in list order.
struct RegressionDataBlock {
  Array<double> y;  ///< the response
  Matrix X;         ///< the design
  Order cases;      ///< the current case of each row
};

/// The number of coefficients: the regressors, and the intercept if there is one.
inline Index coefficient_count(const ModelVariableList& list, Intercept intercept) {
  return list.NPX + (intercept == Intercept::yes ? 1 : 0);
}

/// The number of cases that carry weight: those of a positive weight, or all `noc` without `weights`. A case
/// of weight 0 adds nothing to a weighted fit, and so no degree of freedom.
Index weighted_cases(std::span<const double> weights, Index noc);

/// The intercept that ni= leaves the model; says when there is none, or when it stands alone.
Intercept read_intercept(const ParameterStore& pm, const ModelVariableList& list);

/// Gathers the cases that `selection` lets take part. With `report` it prints their number when there is a
/// selection, and an error when there are none.
RegressionDataBlock getdxy(const ModelVariableList& list, Intercept intercept, const CaseSelection& selection,
                           bool report);

/// Writes each row of `values` as one line of numbers; returns the number of lines.
Index prn_data(Writer& out, const Matrix& values, const NumberFormat& format);

/// Writes one line per row: the value of `a`, then the row of `b`.
void prn1_data(Writer& out, std::span<const double> a, const Matrix& b, const NumberFormat& format);

/// Describes the data file that `command` wrote, for nvar: one column for each of `columns` in order, with
/// the format `format_part` such as "[10.4]"; nothing stands for the constant of the intercept, INTZ.
void describe_regression_data(OutputFile& description, const OutputFile& data, Index records,
                              std::string_view command, const std::string& format_part,
                              std::span<const std::optional<VariableId>> columns);

}  // namespace zub
