#pragma once

// Helpers that turn the mathematics of an operator, written for one case, into rules for a batch.

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <type_traits>

#include "base/conversion.h"
#include "base/matrix.h"
#include "expr/operators/operator.h"

namespace zub::rules {

/// Sets each lane of the result to `value_at(lane)`, which is a number, a truth value or an `EvalResult`.
template <class ValueAt>
EvalError fill_result(const OperatorCall& call, ValueAt value_at) {
  double* const result = call.columns;
  for (Index lane = 0, lanes = call.lanes(); lane < lanes; ++lane) {
    if constexpr (std::is_same_v<decltype(value_at(lane)), EvalResult>) {
      const EvalResult outcome = value_at(lane);
      if (failed(outcome.error)) return outcome.error;
      result[lane] = outcome.value;
    } else {
      result[lane] = static_cast<double>(value_at(lane));
    }
  }
  return EvalError::none;
}

/// Gives all lanes the same result.
inline EvalError broadcast(const OperatorCall& call, double value) {
  std::ranges::fill(call.result(), value);
  return EvalError::none;
}

/// The rule that applies `f`, a function of up to three numbers, lane by lane.
template <class Function>
EvalError apply_to_lanes(const OperatorCall& call, Function f) {
  const double* const x = call.columns;
  const Index stride = call.stride;
  return fill_result(call, [=](Index i) {
    if constexpr (std::is_invocable_v<Function>) {
      return f();
    } else if constexpr (std::is_invocable_v<Function, double>) {
      return f(x[i]);
    } else if constexpr (std::is_invocable_v<Function, double, double>) {
      return f(x[i], x[stride + i]);
    } else {
      return f(x[i], x[stride + i], x[2 * stride + i]);
    }
  });
}

/// The value rule made of a function or a lambda: `each_case<rexp>`, `each_case<[](double x) { ... }>`.
template <auto f>
EvalError each_case(const OperatorCall& call) {
  if constexpr (std::is_pointer_v<decltype(f)>) {
    // Wrapped in a type of its own, so that the compiler sees which function is called.
    return apply_to_lanes(call, [](auto... x) -> decltype(f(x...)) { return f(x...); });
  } else {
    return apply_to_lanes(call, f);
  }
}

/// An argument that counts something.
inline int truncated(double x) { return saturated_int(x); }

/// The value of a routine that can fail.
inline EvalResult or_error(std::optional<double> value, EvalError error) {
  return value ? EvalResult(*value) : error;
}

/// The column rule of operators that cannot be combined with whole-column operators.
inline EvalError no_column_form(const OperatorCall&) { return EvalError::wrong_operator_types; }

/// Where partial derivatives are taken.
struct Point {
  double u, v, w;  ///< the operands
  double value;    ///< the result
  bool v_varies;
  DerivativeOrder order;
};

/// The partial derivatives by the operands u, v and w.
struct Partials {
  std::array<double, 3> first{};   ///< u, v, w
  std::array<double, 6> second{};  ///< uu, uv, vv, uw, vw, ww
};

/// A partial derivative that does not exist. That is an error only if the operand varies in that case.
inline constexpr double undefined = std::numeric_limits<double>::quiet_NaN();

/// The partials rule made of a function from `Point` to `Partials`.
template <int arity, Partials (*f)(const Point&)>
void partials_of(const PartialsCall& call) {
  const Index lanes = call.lanes;
  const auto operand = [&](int j, Index lane) { return j < arity ? call.operands[j][lane] : 0; };
  for (Index i = 0; i < lanes; ++i) {
    const Partials partials =
        f({operand(0, i), operand(1, i), operand(2, i), call.value[i], call.varies[1], call.order});
    for (Index j = 0; j < arity; ++j) call.first[j * lanes + i] = partials.first[j];
    for (Index j = 0; j < packed_size(arity); ++j) call.second[j * lanes + i] = partials.second[j];
  }
}

inline Partials all_zero(const Point&) { return {}; }

/// The partials rule of an operator that is constant between its jumps.
template <int arity>
inline constexpr PartialsRule flat = partials_of<arity, all_zero>;

using Ranges = std::span<const Interval>;
using IntervalResult = Evaluated<Interval>;

inline IntervalResult flat_slope(Ranges, Ranges) { return Interval{}; }

}  // namespace zub::rules
