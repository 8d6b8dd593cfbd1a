#pragma once

// The four columns that end every table of estimates: value, standard error, their ratio and its
// significance.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/array.h"
#include "base/number_format.h"

namespace zub {

/// The characters that the four columns take.
Index coefficient_columns_width(const NumberFormat& format);

/// Prints the headings, without ending the line.
void print_coefficient_headings(const NumberFormat& format, std::string_view value = "Coeff",
                                std::string_view ratio = "C/Error");

/// Prints the columns of one parameter, without ending the line. Dashes stand for a missing error, and for
/// the ratio and the significance, 2 Phi(|ratio|) - 1, unless the error is positive.
void print_coefficient_columns(const NumberFormat& format, double value, std::optional<double> error);

/// The same with the significance 2 F(|ratio|) - 1 from the Student t distribution F with `dof` degrees of
/// freedom, which must be positive.
void print_coefficient_columns(const NumberFormat& format, double value, std::optional<double> error,
                               std::int64_t dof);

}  // namespace zub
