#pragma once

// What qreg learns of its data before the estimation: the cases that it uses, the categories of the
// response, and the observations gathered for the likelihood.

#include <optional>

#include "models/model_variables.h"
#include "models/response/likelihoods.h"
#include "numeric/pattern_counter.h"

namespace zub::models {

/// The cases and waves that enter the model.
struct AvailableData {
  Grid<char> PDMCIdx;      ///< a row per case, a column per wave: 1 where the response is 0 or more
  Array<int> PDMCTi;       ///< the valid waves of each case; 0 for a case that is left out
  Index NCV = 0;           ///< cases used
  Index observations = 0;  ///< their valid waves
  bool PDMCFlg = false;    ///< some case was left out

  bool used(Index c, Index wave) const { return PDMCTi[c] > 0 && PDMCIdx(c, wave); }
};

/// Marks, for each case and wave, whether the response is valid, and leaves out the cases with fewer than
/// `pmin` valid waves; reports the counts.
AvailableData pdmc_init(const ModelVariableList& list, int pmin);

/// Refuses values that are infinite or not a number among the used observations and their weights.
Status refuse_nonfinite_observations(const ModelVariableList& list, const AvailableData& available);

/// The categories of the response over all used observations.
struct ResponseCategories {
  Array<CategoryValue> YCat;  ///< in ascending order
  Array<double> PYFreq;       ///< weighted frequency of each over all waves

  Index G() const { return std::ssize(YCat); }

  /// The index of the category of value `y`, truncated toward zero, which must be one of them.
  int index_of(double y) const;
};

/// Finds the categories and prints their table; nothing after an error, which has been reported.
std::optional<ResponseCategories> qr_depcat(const ModelVariableList& list, const AvailableData& available,
                                            int maxcat);

/// Gathers the observations of the used cases for `model`: waves outer and cases inner for the models
/// that sum over observations, cases outer for the others.
ResponseData gather_observations(QuantalModel model, const ModelVariableList& list, bool intercept,
                                 const AvailableData& available, const ResponseCategories& categories);

}  // namespace zub::models
