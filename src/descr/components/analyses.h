#pragma once

// The analyses among which dma chooses. Each prints its results and writes its files.

#include "base/matrix.h"
#include "command/parameters.h"

namespace zub::descr {

struct DmaInput {
  const ParameterStore& pm;
  VariableList variables;  ///< the columns
  NumberFormat format;
  Matrix data;  ///< a row for each case; an analysis may change it
};

Status components_of_data(DmaInput& input);
Status components_of_matrix(DmaInput& input);
Status factors_of_data(DmaInput& input);
Status factors_of_matrix(DmaInput& input);
Status dual_scaling(DmaInput& input);
Status correspondence_analysis(DmaInput& input);

/// The width of the columns of eigenvalues and singular values.
inline constexpr int spectrum_width = 16;

/// Prints a matrix under its title, if prn= asks for that.
void print_on_request(const DmaInput& input, std::string_view title, const Matrix& matrix);

/// Reports that `file` has received `records` lines of `what`, once they are written; a failed write is
/// reported instead.
void report_file(std::string_view what, Index records, OutputFile& file);

}  // namespace zub::descr
