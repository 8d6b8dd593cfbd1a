#pragma once

// What can go wrong with an expression. Its owner prints a line of context and then `prn_emsg1` or
// `prn_emsg2`.

#include "base/array.h"

namespace zub {

/// Why a text does not compile. Messages show the numbers.
enum class ParseError {
  none = 0,
  too_long = -1,
  operand_expected = -2,
  syntax = -3,
  unknown_word = -4,
  bad_number = -6,
  misplaced_minus = -7,
  unknown_name = -10,
  bad_neighbour = -11,
  bad_record_column = -12,
  matrix_refused = -13,
  matrix_expected = -14,
  matrix_too_narrow = -15,
  integral_not_first = -16,
  t_outside_integral = -17,
  bad_sequence = -18,
  namelist_refused = -20,
  bad_indices = -21,
  vector_refused = -22,
  undefined_local_matrix = -23,
  misplaced_bracket = -25,
  interval_refused = -26,
  str_combined = -27,
};

/// Why compiled code has no value.
enum class [[nodiscard]] EvalError{
    none = 0,
    undefined_reference = -1,
    division_by_zero = 2,
    modulus_of_fractions = 3,
    exp_range = 4,
    log_range = 5,
    sqrt_range = 6,
    gamma_range = 7,
    icg_range = 8,
    icb_range = 9,
    tr_range = 10,
    ndi_range = 11,
    td_range = 12,
    chd_range = 13,
    fd_range = 14,
    quantile_range = 15,
    no_derivative_rule = 24,
    smoother_failed = 25,
    smoother_outside_definition = 26,
    empty_integration_range = 27,
    integration_failed = 28,
    no_interval_rule = 29,
    hermite_points = 30,
    misplaced_t = 31,
    icg_failed = 32,
    bc_failed = 33,
    bivn_failed = 34,
    rdmn_matrix = 35,
    rdmn_index = 36,
    mvn_not_square = 37,
    mvn_too_large = 38,
    mvn_argument_count = 39,
    mvn_inaccurate = 40,
    mvn_improper = 41,
    poisson_failed = 42,
    negbin_failed = 43,
    first_derivative_only = 44,
    bad_indices = 45,
    rdp1_range = 46,
    string_expected = 47,
    string_range = 48,
    negative_base = 49,  ///< a negative number to a fractional power, or to one that is differentiated
    missing_operator = 90,
    derivative_stack_full = 92,
    insufficient_memory = 95,
    no_cases = 96,
    stack_full = 97,
    record_in_column_mode = 98,
    wrong_operator_types = 99,
};

[[nodiscard]] constexpr bool failed(EvalError error) { return error != EvalError::none; }

/// A value, or the reason why there is none.
template <class Value>
struct [[nodiscard]] Evaluated {
  constexpr Evaluated(Value result) : value(result) {}
  constexpr Evaluated(EvalError reason) : error(reason) {}

  Value value{};
  EvalError error = EvalError::none;
};

using EvalResult = Evaluated<double>;

/// The first unit that could not be evaluated. False when there is none.
struct [[nodiscard]] UnitError {
  EvalError error = EvalError::none;
  Index unit = 0;

  explicit operator bool() const { return failed(error); }
};

/// Prints "Error type: " and what the error means.
void prn_emsg1(ParseError error);
void prn_emsg2(EvalError error);

}  // namespace zub
