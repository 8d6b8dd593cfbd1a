#pragma once

// The design matrix of a log-linear model: effect coding of the terms of an expanded description, or the
// columns of a design file. Effect-coded rows are mostly zeros, so the matrix is kept by its rows' non-zero
// entries.

#include <string>
#include <variant>

#include "base/writer.h"
#include "descr/loglinear/model_language.h"
#include "descr/loglinear/table.h"

namespace zub::loglinear {

/// One row to a cell, the constant not included (`LLDMat`).
struct Design {
  Index columns = 0;          ///< `LLDMCol`
  Array<std::string> labels;  ///< "Constant" and one for each column (`CTVLab`)
  Array<Index> row_start;     ///< the entries of cell c are row_start[c] .. row_start[c + 1] - 1
  Array<int> entry_column;
  Array<double> entry_value;

  Index cells() const { return std::ssize(row_start) - 1; }

  /// The row of a cell in full.
  Array<double> dense_row(Index cell) const;
};

/// The number of columns of an expanded description (`build_dm` without building).
std::variant<Index, ModelError> design_columns(const ExpandedModel& model, const ContingencyTable& table);

/// The effect-coded design of an expanded description (`build_dm`); each column is a combination of the
/// non-reference categories of a term's factors, the last factor fastest.
std::variant<Design, ModelError> build_dm(const ExpandedModel& model, const ContingencyTable& table);

/// The number of columns of a design file: the integers on its first data line (`ll_readdm`, counting).
std::variant<Index, ModelError> count_design_file(std::string_view path);

/// Reads a design file of `columns` columns (`ll_readdm`); `count` receives the number a message needs.
std::variant<Design, ModelError> read_design_file(std::string_view path, Index columns, Index cells,
                                                  Index& count);

/// Writes the design, a line to a cell, in the nfmt= format (df=).
void write_design(Writer& out, const Design& design, const IntegerFormat& nfmt);

}  // namespace zub::loglinear
