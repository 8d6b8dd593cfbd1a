/*
 * Prints one table row per coefficient and then, if an output file is set, writes the same numbers
 * there. Both passes ask error_of for the error, so table and file agree on which rows have one. A
 * spread that is not empty must be as long as coeff, since both are read with the same index.
 */
#include "models/coefficient_table.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/output.h"
#include "estimate/coefficient_columns.h"
#include "store/variables.h"

namespace zub {
namespace {

/// The standard error of coefficient `i`, when there is one.
std::optional<double> error_of(std::span<const double> spread, Index i, Index dof, Dispersion kind) {
  // The negated comparison also turns away NaN. A variance of 0.25 gives 0.5; a standard error of
  // 0.25 is returned unchanged.
  if (dof <= 0 || spread.empty() || !(spread[i] > 0)) return std::nullopt;
  return kind == Dispersion::variances ? std::sqrt(spread[i]) : spread[i];
}

}  // namespace

void prn1_coeff(const ParameterStore& pm, const ModelVariableList& list, std::span<const double> coeff,
                std::span<const double> spread, Intercept intercept, Index dof, Dispersion kind) {
  const NumberFormat& format = pm.PMTFmt;
  const Index name_width = std::max(list.PMNVLEN + 1, 9);  // "Intercept" fits
  printf1("\nIdx  Wave  Variable");
  prnchar(' ', name_width - 7);
  print_coefficient_headings(format, "Coeff", "Coeff/E");
  newline();
  print_rule(coefficient_columns_width(format) + 12 + name_width);

  const Index n = std::ssize(coeff);
  // Runs apart from i because the intercept takes a coefficient but no entry in the list: with an
  // intercept, coefficient 1 belongs to regressor 0.
  Index h = 0;  // the next regressor
  for (Index i = 0; i < n; ++i) {
    if (i == 0 && intercept == Intercept::yes) {
      printf1("%3d     -  Intercept ", i + 1);
      prnchar(' ', name_width - 9);
    } else {
      const std::string& name = variable(list.x(static_cast<int>(h++))).VName;
      printf1("%3d     1  %s ", i + 1, name);
      prnchar(' ', name_width - std::ssize(name));
    }
    const std::optional<double> error = error_of(spread, i, dof, kind);
    if (error) {
      print_coefficient_columns(format, coeff[i], error, dof);
    } else {
      print_coefficient_columns(format, coeff[i], std::nullopt);
    }
    newline();
  }

  if (pm.PMPPFd) {
    for (Index i = 0; i < n; ++i) {
      pm.PMPPFd->number(format, coeff[i]);
      // A row without an error gets one number fewer, with no placeholder.
      if (const std::optional<double> error = error_of(spread, i, dof, kind))
        pm.PMPPFd->number(format, *error);
      pm.PMPPFd->newline();
    }
    if (failed(pm.PMPPFd->check())) return;
    printf1("\nParameter estimates written to: %s\n", pm.PMPPFd->name());
  }
}

}  // namespace zub
