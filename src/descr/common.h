#pragma once

// What the descriptive commands share.

#include <array>
#include <span>
#include <string_view>

#include "command/command.h"
#include "command/opening.h"

namespace zub::descr {

using zub::Opening;
using zub::run_on_data;

/// The variables that the command names or else all, with a warning when these include episode variables.
VariableList listed_or_all(const ParameterStore& pm);

/// The weights of the current cases; empty without case weights.
Array<double> weights_if_any();

/// Likewise the values of the weight variable itself, without the factor of wnorm.
Array<double> raw_weights();

/// The probabilities whose quantiles are reported.
inline constexpr std::array reported_probabilities{0.1, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6, 0.7, 0.75, 0.8, 0.9};
using ReportedQuantiles = std::array<double, reported_probabilities.size()>;

ReportedQuantiles reported_quantiles(Array<double> values);

struct ValueRange {
  double minimum = 0;
  double maximum = 0;
};

/// Both 0 when there are no values.
ValueRange range_of(std::span<const double> values);

/// `part` in per cent of `whole`; 0 when that is 0.
inline double per_cent(double part, double whole) { return whole == 0 ? 0 : 100 * part / whole; }

/// Prints the head of a column behind so many blanks, if that is more than none.
void print_head(Index blanks, std::string_view head);

/// Writes the numbers and ends the line.
void write_row(Writer& out, const NumberFormat& format, std::span<const double> values);

/// Stores and reports the matrix of mppar=, if it was asked for. `rows` holds its rows one after the other.
void deliver_table(const ParameterStore& pm, Index cols, Array<double> rows);

/// Reports how many records a file has received, once they are written; a failed write is reported instead.
void report_records(Index records, OutputFile& file);

}  // namespace zub::descr
