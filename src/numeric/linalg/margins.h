#pragma once

// The sums and means along the rows and columns of a matrix, and columns freed of their level and scale.

#include "base/matrix.h"

namespace zub {

Array<double> row_sums(const Matrix& a);
Array<double> column_sums(const Matrix& a);

/// The means of the columns; exact for a constant column.
Array<double> column_means(const Matrix& a);

/// `a` less the means of its columns.
Matrix centred_columns(Matrix a);

/// The centred columns, scaled to the variance 1: their sums of squares become `divisor`. A constant column
/// stays 0.
Matrix standardised_columns(Matrix a, double divisor);

}  // namespace zub
