#pragma once

// The table of rate models. A model's rate depends on up to four terms, each a linear predictor: A is the
// main term, B and C give the shape, and D is the log variance of a gamma mixture.

#include <optional>
#include <span>
#include <string_view>

#include "base/status.h"

namespace zub::events {

/// Numbered as on the right-hand side of rate.
enum class RateModel {
  cox = 1,
  exponential = 2,
  piecewise_constant = 3,
  additive_polynomial = 4,
  log_polynomial = 5,
  gompertz_makeham = 6,
  weibull = 7,
  sickle = 8,
  log_logistic = 9,
  scaled_log_logistic = 10,
  log_normal = 12,
  generalized_gamma = 13,
  inverse_gaussian = 14,
  period_specific = 16,
  discrete_logistic = 20,
  discrete_log_log = 21,
};

enum class Term { A, B, C, D };

inline constexpr Term all_terms[] = {Term::A, Term::B, Term::C, Term::D};

constexpr char letter(Term term) { return static_cast<char>('A' + static_cast<int>(term)); }

class TermSet {
 public:
  /// The terms with these letters, as in "AB".
  constexpr TermSet(const char* letters = "") {
    for (const char c : std::string_view(letters)) add(static_cast<Term>(c - 'A'));
  }

  constexpr bool has(Term term) const { return (bits_ & bit(term)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr void add(Term term) { bits_ |= bit(term); }
  constexpr void add(TermSet terms) { bits_ |= terms.bits_; }

 private:
  static constexpr unsigned bit(Term term) { return 1U << static_cast<int>(term); }

  unsigned bits_ = 0;
};

/// How a model lets the rate depend on time.
enum class TimeDependence {
  unspecified,  ///< in any way; term A has no constant
  law,          ///< by a formula in the terms
  periods,      ///< term A has a constant for each period of tp=
  polynomial,   ///< term B holds the deg= coefficients of a polynomial
};

/// A row of the model table.
struct ModelTraits {
  RateModel RMTyp;  ///< the model
  std::string_view name;
  TimeDependence time;
  TermSet always;          ///< the terms that it always has
  TermSet definable;       ///< those that can have covariates; with D, the model takes a gamma mixture
  TermSet relative_risks;  ///< those that rrisk shows
};

/// Null for a number that names no model.
const ModelTraits* find_model(int number);

/// A model with the options that one command gave it.
struct ModelChoice : ModelTraits {
  bool MixTyp = false;              ///< with a gamma mixture
  int degree = 0;                   ///< of the polynomial
  double kgam = 1;                  ///< shape of the generalized gamma model
  std::span<const double> periods;  ///< where they begin

  /// Whether time passes in whole periods.
  bool DisFlg() const {
    return RMTyp == RateModel::discrete_logistic || RMTyp == RateModel::discrete_log_log;
  }
};

/// Prints the name of the model, with its options.
void prn_rmod(const ModelChoice& model, std::size_t strata);

/// The terms of the model, given those that have covariate definitions. `extra_term` asks for the optional
/// term of models 6 and 12. Fails, with a message, when the model does not allow what is asked.
std::optional<TermSet> check_mod(const ModelChoice& model, TermSet defined, bool extra_term);

}  // namespace zub::events
