/*
 * Holds the table of rate models and settles which terms a chosen model gets. A ModelChoice
 * extends a table row with the options of one command; check_mod compares the terms that have
 * covariates with what the row allows, and then completes the set through rate_terms. Most
 * differences between models are read from the row, and the few tests for a particular model cover
 * rules that depend on the options or on the covariates.
 */
#include "events/rate/models.h"

#include "base/messages.h"
#include "numeric/integration/settings.h"

namespace zub::events {
namespace {

using enum RateModel;
using enum TimeDependence;

// clang-format off
constexpr ModelTraits model_table[] = {
    //                                                                           always definable rrisk
    {cox,                 "Cox (partial likelihood)",                 unspecified, "A",   "A",    "A"},
    {exponential,         "Exponential",                              law,         "A",   "AD",   "AD"},
    {piecewise_constant,  "Exponential with time-periods",            periods,     "A",   "A",    "A"},
    {additive_polynomial, "Polynomial (I)",                           polynomial,  "A",   "A",    ""},
    {log_polynomial,      "Polynomial (II)",                          polynomial,  "A",   "A",    "A"},
    {gompertz_makeham,    "Gompertz-Makeham",                         law,         "",    "ABC",  "B"},
    {weibull,             "Weibull",                                  law,         "AB",  "ABD",  "A"},
    {sickle,              "Sickle",                                   law,         "AB",  "ABD",  "A"},
    {log_logistic,        "Log-logistic (I)",                         law,         "AB",  "ABD",  ""},
    {scaled_log_logistic, "Log-logistic (II)",                        law,         "ABC", "ABC",  "C"},
    {log_normal,          "Log-normal",                               law,         "AB",  "ABCD", ""},
    {generalized_gamma,   "Generalized Gamma",                        law,         "AB",  "AB",   ""},
    {inverse_gaussian,    "Inverse Gaussian",                         law,         "AB",  "AB",   ""},
    {period_specific,     "Exponential with period-specific effects", periods,     "A",   "A",    "A"},
    {discrete_logistic,   "Discrete time logistic regression",        polynomial,  "A",   "A",    ""},
    {discrete_log_log,    "Discrete time complementary log-log",      polynomial,  "A",   "A",    ""},
};
// clang-format on

/// The terms A to C of a model.
TermSet rate_terms(const ModelChoice& model, TermSet defined, bool extra_term) {
  TermSet terms = model.always;
  terms.add(defined);
  // With degree 0 the polynomial has no coefficients for term B to hold, so the term is left out.
  if (model.time == polynomial && model.degree > 0) terms.add(Term::B);
  if (model.RMTyp == log_normal && extra_term) terms.add(Term::C);
  if (model.RMTyp == gompertz_makeham) {
    // Without covariates the terms are B and C. Covariates for A alone leave just A, while one for
    // B or C brings in both, so {A, B} becomes {A, B, C}. That is why the table row lists no terms
    // that are always there.
    if (!defined.has(Term::A) || defined.has(Term::B) || defined.has(Term::C)) terms.add("BC");
    if (extra_term) terms.add(Term::A);
  }
  return terms;
}

}  // namespace

// The numbers have gaps, as at 11 and 15, so the rows are searched rather than indexed. The
// pointer leads into the constant table and stays valid for the whole run.
const ModelTraits* find_model(int number) {
  for (const ModelTraits& model : model_table) {
    if (static_cast<int>(model.RMTyp) == number) return &model;
  }
  return nullptr;
}

void prn_rmod(const ModelChoice& model, std::size_t strata) {
  printf1("\nModel: %s", model.name);
  // Must be tested before the polynomial case, because the discrete models have that time
  // dependence as well.
  if (model.DisFlg()) {
    printf1(", degree %d.", model.degree);
  } else if (model.time == polynomial) {
    printf1(" with degree %d", model.degree);
  } else if (model.RMTyp == generalized_gamma) {
    printf1(" (kgam=%lg).", model.kgam);
  }
  newline();
  if (model.RMTyp == cox && strata > 0) printf1("Stratified with %d groups.\n", strata);
  if (model.RMTyp == log_polynomial && model.degree > 0) print_integration_settings();
  if (model.MixTyp) printf1("Gamma mixture.\n");
  newline();
}

std::optional<TermSet> check_mod(const ModelChoice& model, TermSet defined, bool extra_term) {
  // Used for B and C only: every row allows covariates for A, and D is settled together with the
  // mixture.
  const auto refused = [&](Term term) { return defined.has(term) && !model.definable.has(term); };
  // Term A has no constant in this model, so without covariates there would be nothing to
  // estimate.
  if (model.RMTyp == cox && !defined.has(Term::A)) {
    return fail("Error: model 1 (partial likelihood) requires covariates.\n");
  }
  if (refused(Term::B)) return fail("Error: B term variables not possible.\n");
  if (refused(Term::C)) return fail("Error: C term variables not possible,\n");

  TermSet terms = rate_terms(model, defined, extra_term);
  if (model.MixTyp) {
    // Among the models that take a mixture, only the log-normal one can have term C here, so its
    // optional term and the mixture exclude each other.
    if (!model.definable.has(Term::D) || terms.has(Term::C))
      return fail("Error: Gamma mixture not possible.\n");
    // Added even when it has no covariates.
    terms.add(Term::D);
  } else if (defined.has(Term::D)) {
    return fail("Error: D term variables possible only with mixtures.\n");
  }
  return terms;
}

}  // namespace zub::events
