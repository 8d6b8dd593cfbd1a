#pragma once

// The operator table. One row says all there is to an operator: how it is written, its value and, where it
// has them, its partial derivatives, its interval rule and its form over whole columns. The rows are kept by
// family in the files of this folder.

#include <cmath>
#include <span>
#include <string_view>

#include "base/constants.h"
#include "expr/derivatives.h"
#include "expr/errors.h"
#include "expr/interval.h"
#include "expr/operators/call.h"

namespace zub {

/// How an operator is written.
enum class Syntax {
  call,           ///< name(a,b) with `arity` arguments; a bare name if that is 0
  variadic,       ///< name(a,...)
  choice,         ///< if(c,a,b): only one branch is evaluated
  integral,       ///< the last argument is evaluated again and again
  measure,        ///< the argument is not evaluated
  name_test,      ///< exists(name)
  neighbour,      ///< name(variable); the item's `index` is the variable
  sequence,       ///< name(V1,,Vn)
  string_first,   ///< the first argument names a string variable
  matrix_first,   ///< name(matrix,a,...)
  matrix_second,  ///< the second argument names a matrix
  smoother,       ///< name[options](a)
  integration_variable,
};

/// Where the partial derivatives of an operator go, for a batch.
struct PartialsCall {
  static constexpr Index max_operands = 3;

  DerivativeOrder order;
  Index lanes;
  const double* value;                   ///< the results
  const double* operands[max_operands];  ///< the values that they came from
  bool varies[max_operands];             ///< whether an operand has derivatives at all
  double* first;                         ///< `lanes` numbers for each operand
  double* second;                        ///< and for each pair of operands, see `packed_index`
};

using ValueRule = EvalError (*)(const OperatorCall&);
using PartialsRule = void (*)(const PartialsCall&);
using IntervalRule = Evaluated<Interval> (*)(std::span<const Interval> x);

/// The range of one partial derivative of the result, from the ranges `dx` of that of the operands.
using SlopeRule = Evaluated<Interval> (*)(std::span<const Interval> x, std::span<const Interval> dx);

inline constexpr int OPT2A = 1500;  ///< the first code of the whole-column and block ("type 2") operators
inline constexpr int OPT2B = 1900;  ///< the first code behind them
inline constexpr int first_episode_code = 1970;  ///< the values of the episode piece ("type 3") follow

struct DerivativeRules {
  PartialsRule partials = nullptr;
  EvalError singular = EvalError::none;  ///< what it means when a partial that does not exist is needed
};

struct IntervalRules {
  IntervalRule range = nullptr;
  SlopeRule slope = nullptr;
};

struct Operator {
  std::string_view name;      ///< punctuation for those that are written without a name
  int code = 0;               ///< as `parse=` shows it
  int arity = 0;              ///< the number of arguments, where it is fixed
  ValueRule value = nullptr;  ///< case by case; null for those that need the whole column
  DerivativeRules derivative;
  IntervalRules interval;
  ValueRule column = nullptr;  ///< over a whole column, where that is not just `value`
  Syntax syntax = Syntax::call;
  bool has_state = false;  ///< draws random numbers, or remembers the case before

  bool is_type2() const { return code >= OPT2A && code < OPT2B; }
  bool is_type3() const { return code >= first_episode_code; }
  bool is_bare_name() const { return syntax == Syntax::call && arity == 0; }

  /// Names such as `case` and `pi` count as constants.
  bool is_differentiable() const { return derivative.partials || code >= OPT2B; }
};

/// The truth value of a number. Not-a-number is neither.
inline bool is_true(double x) { return std::abs(x) > EPSI2; }
inline bool is_false(double x) { return std::abs(x) <= EPSI2; }

}  // namespace zub
