/*
 * Turns the codes for failed compilation and failed evaluation into text and prints it. Two
 * overloads of meaning, picked by the enum type, map a code to a string literal, so the views they
 * return stay valid for the whole run. They differ in the fallback: a ParseError without a case
 * gets a fixed phrase, while an EvalError without text gives an empty view, which prn_emsg2
 * replaces by the number. Nothing is stored between calls.
 */
#include "expr/errors.h"

#include <string_view>

#include "base/output.h"

namespace zub {
namespace {

std::string_view meaning(ParseError error) {
  using enum ParseError;
  // Without a default label, a compiler can warn when a new enumerator has no case here. The using
  // enum stays inside the function because both enums have names such as none and bad_indices,
  // which would clash in a shared scope.
  switch (error) {
    case too_long: return "parser stack overflow.";
    case operand_expected: return "expression contains unknown operators.";
    case syntax: return "syntax error.";
    case unknown_word: return "expression contains undefined operator or argument.";
    case bad_number: return "scan error for floating point number.";
    case misplaced_minus: return "misplaced minus sign.";
    case unknown_name: return "probably wrong reference to a variable or matrix.";
    // The two adjacent literals join into one message with a line break inside, so this error
    // takes two lines of output.
    case bad_neighbour:
      return "error in pre or suc operator, syntax is: pre(VName), suc(VName).\n"
             "suc operator must refer to a previously defined variable.";
    case bad_record_column: return "ci term needs positive integer i, at most 20000.";
    case matrix_refused: return "cannot use matrix reference.";
    case matrix_expected: return "need reference to a matrix.";
    case matrix_too_narrow: return "matrix should have at least two columns.";
    case integral_not_first: return "integral must be first term in expression.";
    case t_outside_integral: return "t operator may only occur inside integral.";
    case bad_sequence: return "error in sequence definition.";
    case namelist_refused: return "cannot use reference to namelist.";
    case bad_indices: return "syntax error in matrix indices.";
    case vector_refused: return "cannot use vector expression.";
    case undefined_local_matrix: return "reference to undefined local matrix.";
    case misplaced_bracket: return "misplaced bracket.";
    case interval_refused: return "expression may not contain intervals.";
    case str_combined: return "cannot combine str with other operators.";
    // Leaves the switch just as a number that matches no enumerator does, so both end at the
    // fallback below.
    case none: break;
  }
  return "unspecified.";
}

/// Empty for the errors that are known by their number only.
std::string_view meaning(EvalError error) {
  using enum EvalError;
  switch (error) {
    case undefined_reference: return "undefined reference (variable, x, y, or c term).";
    case division_by_zero: return "division by zero.";
    case modulus_of_fractions: return "non-integers in modulus operator.";
    case exp_range: return "argument of exp exceeds limits.";
    case log_range: return "argument of log is less than or equal to zero.";
    case sqrt_range: return "negative argument in sqrt.";
    // One code serves three functions, so the text names them all and cannot tell which one
    // failed.
    case gamma_range: return "negative or zero argument in lgam, digam or trigam.";
    case icg_range: return "icg arguments out of range.";
    case icb_range: return "icb arguments out of range.";
    case tr_range: return "incorrect arguments for tr(x,a,b).";
    case ndi_range: return "argument for ndi out of range.";
    case td_range: return "argument for td out of range.";
    case chd_range: return "argument for chd out of range.";
    case fd_range: return "argument for fd out of range.";
    case quantile_range: return "invalid quantile request.";
    case no_derivative_rule: return "expression contains an operator that cannot\nbe used for derivatives.";
    case empty_integration_range: return "integration interval not positive.";
    case integration_failed: return "no success in numerical integration.";
    case no_interval_rule: return "at least one operator is not allowed in interval expression.";
    case hermite_points: return "error in number of Hermite integration points.";
    case misplaced_t: return "misplaced integration variable t.";
    case icg_failed: return "cannot calculate incomplete gamma integral.";
    case bc_failed: return "cannot evaluate bc().";
    case bivn_failed: return "cannot evaluate bivn().";
    case rdmn_matrix: return "cannot init rdmn generator.";
    case rdmn_index: return "wrong index in rdmn operator.";
    case mvn_not_square: return "need a square matrix.";
    case mvn_too_large: return "exceeded maximal matrix dimension.";
    case mvn_argument_count: return "wrong number of arguments.";
    case mvn_inaccurate: return "cannot evaluate mvn (for required accuracy).";
    case mvn_improper: return "improper correlation matrix.";
    case poisson_failed: return "error in poisson operator.";
    case negbin_failed: return "error in negbin operator.";
    case first_derivative_only: return "can only calculate first derivative.";
    case bad_indices: return "matrix indices not suitable for current object.";
    case rdp1_range: return "argument for rdp1 out of range.";
    case string_expected: return "need reference to a string variable.";
    case string_range: return "error in range of arguments.";
    // A power such as (-8)^0.5 has no real value. The derivative with respect to the exponent
    // contains log(base), which is undefined for a negative base even when the exponent is whole,
    // as in (-8)^2.
    case negative_base: return "negative base with a fractional or differentiated exponent.";
    case missing_operator: return "syntax error (missing operator?).";
    case derivative_stack_full: return "insufficient stack space for derivatives.";
    case insufficient_memory: return "insufficient memory.";
    case no_cases: return "no cases in data matrix.";
    case stack_full: return "insufficient stack space.";
    case record_in_column_mode: return "type 2 operator contains c terms.";
    case wrong_operator_types: return "wrong combination of operator types.";
    // These have no text, but naming them keeps the switch complete. smoother_failed therefore
    // prints as "unspecified (25)".
    case smoother_failed:
    case smoother_outside_definition:
    case none: break;
  }
  // Also reached by a number that matches no enumerator, so a caller must test the view before
  // printing it.
  return {};
}

}  // namespace

// The view goes straight to %s, which C's own printf could not accept, so printf1 cannot simply be
// exchanged for it.
void prn_emsg1(ParseError error) { printf1("Error type: %s\n", meaning(error)); }

void prn_emsg2(EvalError error) {
  const std::string_view text = meaning(error);
  // The cast is needed because a scoped enum does not convert to int by itself. Returning the call
  // from a void function compiles only while printf1 returns void too. EvalError::none also ends
  // here and prints as 0.
  if (text.empty()) return printf1("Error type: unspecified (%d).\n", static_cast<int>(error));
  printf1("Error type: %s\n", text);
}

}  // namespace zub
