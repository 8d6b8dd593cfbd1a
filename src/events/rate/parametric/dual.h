#pragma once

// Second-order dual numbers. A formula evaluated on them gives its value together with its exact first and
// second derivatives (forward-mode automatic differentiation).
//
// A dual number's type knows which of its derivatives can differ from 0: a variable has one slope and no
// curvature, and a formula of some variables has derivatives by those alone. What is known to be 0 is not
// computed, and the rest is computed as with every derivative present: the terms left out would add exact
// zeros, so each derivative comes out the same to the last bit (but for the sign of a zero, and where a
// value is not finite). A dual number converts to one that keeps more derivatives, with zeros for those it
// lacked.

#include <array>
#include <utility>

#include "base/matrix.h"
#include "events/rate/strict_exp.h"
#include "numeric/guarded.h"

namespace zub::events {

/// The derivatives of a dual number that can differ from 0: bit i of `slopes` for the slope by variable i,
/// bit k of `curvatures` for element k of the packed curvature.
struct Shape {
  unsigned slopes = 0;
  unsigned curvatures = 0;

  constexpr bool slope(Index i) const { return (slopes >> i & 1) != 0; }
  constexpr bool curvature(Index k) const { return (curvatures >> k & 1) != 0; }

  /// Whether every derivative that this shape keeps is kept by `wider` too.
  constexpr bool within(Shape wider) const {
    return (slopes & ~wider.slopes) == 0 && (curvatures & ~wider.curvatures) == 0;
  }

  friend constexpr Shape operator|(Shape a, Shape b) {
    return {a.slopes | b.slopes, a.curvatures | b.curvatures};
  }
};

/// Every derivative by `N` variables.
template <int N>
constexpr Shape every_derivative{(1U << N) - 1, (1U << packed_size(N)) - 1};

/// A value with its derivatives by `N` variables, of which those outside `S` are 0.
template <int N, Shape S = every_derivative<N>>
struct Dual {
  static constexpr Shape shape = S;  ///< the derivatives that it keeps

  double value = 0;
  std::array<double, N> slope{};
  std::array<double, packed_size(N)> curvature{};  ///< a packed symmetric matrix

  constexpr Dual() = default;
  /// A constant.
  constexpr explicit Dual(double value) : value(value) {}
  template <Shape Narrower>
  requires(Narrower.within(S)) constexpr Dual(const Dual<N, Narrower>& x)
      : value(x.value), slope(x.slope), curvature(x.curvature) {}

  /// The variable number `I`, at `value`.
  template <int I>
  static Dual<N, Shape{1U << I, 0}> variable(double value) {
    Dual<N, Shape{1U << I, 0}> x(value);
    x.slope[I] = 1;
    return x;
  }
};

namespace dual_detail {

/// Calls `body(i)` for i = 0 to `Count` - 1, each i a constant.
template <Index Count, class Body>
constexpr void for_each_index(Body body) {
  [&]<Index... i>(std::integer_sequence<Index, i...>) { (body(std::integral_constant<Index, i>{}), ...); }
  (std::make_integer_sequence<Index, Count>());
}

/// Calls `body(i, j)` for the elements of a packed lower triangle of order `N`, in their order.
template <int N, class Body>
constexpr void for_each_pair(Body body) {
  for_each_index<N>([&](auto i) { for_each_index<decltype(i)::value + 1>([&](auto j) { body(i, j); }); });
}

/// The sum of the terms whose flags are set, added from the left as the sum of all would be: each term
/// left out would add an exact 0. `term(m)` computes term number m, a constant.
template <bool... Present, class Term>
double sum_of_present(Term term) {
  constexpr bool present[] = {Present...};
  constexpr Index first = [&] {
    Index m = 0;
    while (!present[m]) ++m;
    return m;
  }();
  double sum = 0;
  for_each_index<sizeof...(Present)>([&](auto m) {
    if constexpr (m == first) {
      sum = term(m);
    } else if constexpr (m > first && present[m]) {
      sum = sum + term(m);
    }
  });
  return sum;
}

/// The shape of a product.
template <int N>
constexpr Shape product_shape(Shape x, Shape y) {
  Shape shape = x | y;
  for (Index i = 0; i < N; ++i) {
    for (Index j = 0; j <= i; ++j) {
      if ((x.slope(i) && y.slope(j)) || (x.slope(j) && y.slope(i)))
        shape.curvatures |= 1U << packed_index(i, j);
    }
  }
  return shape;
}

/// The shape of a function of a dual number.
template <int N>
constexpr Shape chain_shape(Shape x) {
  return product_shape<N>(x, x);
}

}  // namespace dual_detail

// An operation on two dual numbers makes its result afresh rather than change a copy of an operand: such
// copies take a slow way through memory. A constant added to one changes only the value of a copy.
template <int N, Shape X, Shape Y>
Dual<N, X | Y> operator+(const Dual<N, X>& x, const Dual<N, Y>& y) {
  Dual<N, X | Y> sum(x.value + y.value);
  // Each derivative is the sum of the operands' that are there.
  dual_detail::for_each_index<N>([&](auto i) {
    if constexpr (X.slope(i) || Y.slope(i)) {
      sum.slope[i] = dual_detail::sum_of_present<X.slope(i), Y.slope(i)>([&](auto m) {
        if constexpr (m == 0) return x.slope[i];
        if constexpr (m == 1) return y.slope[i];
      });
    }
  });
  dual_detail::for_each_index<packed_size(N)>([&](auto k) {
    if constexpr (X.curvature(k) || Y.curvature(k)) {
      sum.curvature[k] = dual_detail::sum_of_present<X.curvature(k), Y.curvature(k)>([&](auto m) {
        if constexpr (m == 0) return x.curvature[k];
        if constexpr (m == 1) return y.curvature[k];
      });
    }
  });
  return sum;
}

template <int N, Shape S>
Dual<N, S> operator+(const Dual<N, S>& x, double c) {
  Dual<N, S> sum = x;
  sum.value = x.value + c;
  return sum;
}

template <int N, Shape S>
Dual<N, S> operator*(const Dual<N, S>& x, double c) {
  Dual<N, S> product(x.value * c);
  dual_detail::for_each_index<N>([&](auto i) {
    if constexpr (S.slope(i)) product.slope[i] = x.slope[i] * c;
  });
  dual_detail::for_each_index<packed_size(N)>([&](auto k) {
    if constexpr (S.curvature(k)) product.curvature[k] = x.curvature[k] * c;
  });
  return product;
}

template <int N, Shape X, Shape Y>
Dual<N, dual_detail::product_shape<N>(X, Y)> operator*(const Dual<N, X>& x, const Dual<N, Y>& y) {
  constexpr Shape shape = dual_detail::product_shape<N>(X, Y);
  Dual<N, shape> product(x.value * y.value);
  dual_detail::for_each_index<N>([&](auto i) {
    if constexpr (shape.slope(i)) {
      product.slope[i] = dual_detail::sum_of_present<X.slope(i), Y.slope(i)>([&](auto m) {
        if constexpr (m == 0) return x.slope[i] * y.value;
        if constexpr (m == 1) return x.value * y.slope[i];
      });
    }
  });
  dual_detail::for_each_pair<N>([&](auto i, auto j) {
    constexpr Index k = packed_index(i, j);
    if constexpr (shape.curvature(k)) {
      // The terms x'' y, x' y', the same mirrored, and x y'', as far as they are not 0.
      constexpr bool first = X.curvature(k), cross = X.slope(i) && Y.slope(j);
      constexpr bool mirrored = X.slope(j) && Y.slope(i), second = Y.curvature(k);
      product.curvature[k] = dual_detail::sum_of_present<first, cross, mirrored, second>([&](auto m) {
        if constexpr (m == 0) return x.curvature[k] * y.value;
        if constexpr (m == 1) return x.slope[i] * y.slope[j];
        if constexpr (m == 2) return x.slope[j] * y.slope[i];
        if constexpr (m == 3) return x.value * y.curvature[k];
      });
    }
  });
  return product;
}

template <int N, Shape S>
Dual<N, S> operator+(double c, const Dual<N, S>& x) {
  return x + c;
}
template <int N, Shape S>
Dual<N, S> operator*(double c, const Dual<N, S>& x) {
  return x * c;
}
template <int N, Shape S>
Dual<N, S> operator/(const Dual<N, S>& x, double c) {
  return x * (1 / c);
}
template <int N, Shape S>
Dual<N, S> operator-(const Dual<N, S>& x) {
  return x * -1;
}
template <int N, Shape X, Shape Y>
Dual<N, X | Y> operator-(const Dual<N, X>& x, const Dual<N, Y>& y) {
  return x + -y;
}
template <int N, Shape S>
Dual<N, S> operator-(const Dual<N, S>& x, double c) {
  return x + -c;
}
template <int N, Shape S>
Dual<N, S> operator-(double c, const Dual<N, S>& x) {
  return -x + c;
}

/// A function of one variable at some point.
struct Expansion {
  double value;
  double slope;
  double curvature;
};

/// The chain rule: f(x), given the expansion of f at the value of x.
template <int N, Shape S>
Dual<N, dual_detail::chain_shape<N>(S)> chain(const Dual<N, S>& x, const Expansion& f) {
  constexpr Shape shape = dual_detail::chain_shape<N>(S);
  Dual<N, shape> result(f.value);
  dual_detail::for_each_index<N>([&](auto i) {
    if constexpr (S.slope(i)) result.slope[i] = f.slope * x.slope[i];
  });
  dual_detail::for_each_pair<N>([&](auto i, auto j) {
    constexpr Index k = packed_index(i, j);
    if constexpr (shape.curvature(k)) {
      // The terms f' x'' and f'' x' x', as far as they are not 0.
      constexpr bool inner = S.curvature(k), outer = S.slope(i) && S.slope(j);
      result.curvature[k] = dual_detail::sum_of_present<inner, outer>([&](auto m) {
        if constexpr (m == 0) return f.slope * x.curvature[k];
        if constexpr (m == 1) return f.curvature * x.slope[i] * x.slope[j];
      });
    }
  });
  return result;
}

template <int N, Shape S>
double value_of(const Dual<N, S>& x) {
  return x.value;
}

// With these two, a function template serves plain numbers as well.
inline double chain(double, const Expansion& f) { return f.value; }
inline double value_of(double x) { return x; }

using zub::rlog;

template <int N, Shape S>
auto strict_exp(const Dual<N, S>& x) {
  const double power = strict_exp(x.value);
  return chain(x, {power, power, power});
}

/// Below the smallest argument that `rlog` takes, its value is that of the bound, which has no derivatives.
template <int N, Shape S>
auto rlog(const Dual<N, S>& x) {
  using Result = decltype(chain(x, Expansion{}));
  if (x.value < rlog_limit) return Result(rlog(x.value));
  const double reciprocal = 1 / x.value;
  return chain(x, {rlog(x.value), reciprocal, -reciprocal * reciprocal});
}

}  // namespace zub::events
