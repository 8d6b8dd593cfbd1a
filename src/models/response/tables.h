#pragma once

// What qreg prints and writes after the estimation.

#include "command/parameters.h"
#include "estimate/estimates.h"
#include "models/response/setup.h"

namespace zub::models {

/// The estimated model with all that its tables need.
struct QuantalResult {
  const ModelVariableList& list;
  const ResponseCategories& categories;
  const ResponseData& data;
  const Estimates& estimates;
};

/// The table of estimates (`prn_qcoeff`).
void prn_qcoeff(const QuantalResult& result, const NumberFormat& format);

/// The standardised coefficients of the binary models of cross sections (res=1).
void qr_resid(const QuantalResult& result, const NumberFormat& format);

/// The file of df= with the predicted probabilities, and its description for dzub=.
void qr_pdata(const QuantalResult& result, const ParameterStore& pm, const NumberFormat& format);

/// Appends the estimated correlation matrix of models 6 and 8 to the file of ppar=.
void qr_corr(const QuantalResult& result, const ParameterStore& pm);

}  // namespace zub::models
