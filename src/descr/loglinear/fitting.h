#pragma once

// Maximum-likelihood fitting of a log-linear model to the counts of a table by Newton-Raphson on its design,
// with the goodness of fit and standardized residuals.

#include "base/matrix.h"
#include "descr/loglinear/design.h"
#include "descr/loglinear/table.h"

namespace zub::loglinear {

struct FitOptions {
  int mxit = 20;            ///< mxit=
  double tolerance = 1e-8;  ///< tolf=: of the change of the linear predictor
};

struct LoglinFit {
  Index iterations = 0;  ///< the iteration at which the fit stopped; mxit + 1 when the limit stopped it
  Array<double> fitted;  ///< `CTFit`
  Array<double> beta;    ///< `CTPar` without the constant
  double constant = 0;
  Matrix covariance;        ///< of `beta`; aliased parameters have zero rows and columns
  Array<char> aliased;      ///< per column: it depends on the constant and the columns before it
  Index df = 0;             ///< `CTNDF`
  double G2 = 0, X2 = 0;    ///< `CTLR`, `CTCHI`
  Array<double> residuals;  ///< standardized, per cell (`CTRes`)
};

/// Fits the model (`logl_fit`). Aliasing is decided once from the unweighted design over the cells that are
/// not structural zeros, and the degrees of freedom follow from that rank.
LoglinFit logl_fit(const ContingencyTable& table, const Design& design, const FitOptions& options);

}  // namespace zub::loglinear
