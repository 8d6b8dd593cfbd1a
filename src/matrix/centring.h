#pragma once

#include "base/matrix.h"

namespace zub::matrix {

Array<double> column_sums(const Matrix& a);

/// The means of the columns; exact for a constant column.
Array<double> column_means(const Matrix& a);

/// `a` less the means of its columns.
Matrix centred(Matrix a);

}  // namespace zub::matrix
