/*
 * Runs the minimisers on functions whose minima are known in closed form. A formula is wrapped in
 * Function, which passes on only the derivatives asked for, counts its calls and can fail at a
 * chosen one. minimum_of then runs minimise with an observer that does nothing and returns the
 * result. The parameterised tests repeat the same demands for methods 1 to 8, and the others pin
 * down iteration counts, stopping rules and the handling of rounding in single methods.
 */
#include "numeric/minimise/minimise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/text.h"

namespace zub {
namespace {

using test::near;
using Arguments = std::span<const double>;

/// A function with its derivatives written out. It hands over only what is asked for.
class Function final : public Objective {
 public:
  explicit Function(std::function<Evaluation(Arguments)> formula) : formula_(std::move(formula)) {}

  std::optional<Evaluation> at(Arguments x, EvaluationLevel level) override {
    // Calls count from 1, so the default failing_call of 0 is never met and nothing fails.
    if (++calls == failing_call) return std::nullopt;
    Evaluation result = formula_(x);
    // The levels are ordered, each including the lower ones. A method that reads a derivative it
    // did not ask for finds it empty.
    if (level < EvaluationLevel::hessian) result.hessian = {};
    if (level < EvaluationLevel::gradient) result.gradient = {};
    return result;
  }

  int calls = 0;
  int failing_call = 0;

 private:
  std::function<Evaluation(Arguments)> formula_;
};

/// Rosenbrock's valley, chained over its arguments. For up to three the only minimum is 0, where all are 1.
Evaluation rosenbrock(Arguments x) {
  Evaluation f{0, Array<double>(x.size()), SplitPackedSymmetric(std::ssize(x))};
  for (Index i = 0; i + 1 < std::ssize(x); ++i) {
    const double u = x[i + 1] - x[i] * x[i];
    f.value += 100 * u * u + (1 - x[i]) * (1 - x[i]);
    // Derivatives are added up rather than assigned, because an inner argument belongs to two
    // links of the chain.
    f.gradient[i] += -400 * u * x[i] - 2 * (1 - x[i]);
    f.gradient[i + 1] += 200 * u;
    // At the minimum u is 0, so with two arguments the Hessian is 802, -400 and 200, the values
    // that the last test expects.
    f.hessian(i, i) += 800 * x[i] * x[i] - 400 * u + 2;
    f.hessian(i + 1, i) += -400 * x[i];
    f.hessian(i + 1, i + 1) += 200;
  }
  return f;
}

/// The sum of a[i] x[i]^4 + b[i] x[i]^2 + c[i] x[i].
Function quartic(const std::vector<std::array<double, 3>>& terms) {
  // The terms are captured by copy, because the returned Function outlives the argument. There
  // must be at least as many of them as arguments.
  return Function([terms](Arguments x) {
    Evaluation f{0, Array<double>(x.size()), SplitPackedSymmetric(std::ssize(x))};
    for (Index i = 0; i < std::ssize(x); ++i) {
      const auto [a, b, c] = terms[i];
      const double square = x[i] * x[i];
      f.value += a * square * square + b * square + c * x[i];
      f.gradient[i] = 4 * a * square * x[i] + 2 * b * x[i] + c;
      // No term mixes two arguments, so the Hessian is diagonal.
      f.hessian(i, i) = 12 * a * square + 2 * b;
    }
    return f;
  });
}

// The function is taken by value, so the caller's call counter does not move. value() throws if
// the evaluation failed, which fails the test.
Minimum minimum_of(Function function, Array<double> start, const MinimiserSettings& settings) {
  MinimiserObserver nobody;
  return minimise({function, settings, nobody}, std::move(start)).value();
}

// Applies one group of settings to all methods; the parameter is the number that is cast to
// Minimiser.
class EveryMinimiser : public testing::TestWithParam<int> {
 protected:
  MinimiserSettings settings{
      .MINA = static_cast<Minimiser>(GetParam()), .MxIter = 2000, .TOLV = 1e-24, .TOLS = 1e-9};
};

// The end of the range is excluded: the methods are 1 to 8.
INSTANTIATE_TEST_SUITE_P(, EveryMinimiser, testing::Range(1, 9));

TEST_P(EveryMinimiser, FollowsRosenbrocksValley) {
  for (const Array<double>& start : {Array<double>{-1.2, 1}, Array<double>{2, 3, -0.5}}) {
    const Minimum minimum = minimum_of(Function(rosenbrock), start, settings);
    EXPECT_EQ(minimum.LConv, Convergence::reached);
    EXPECT_TRUE(near(minimum.Par, test::Numbers(start.size(), 1.0), 1e-4));
    // The value must be the one at the returned point exactly, not left over from another trial.
    EXPECT_EQ(minimum.FMin, rosenbrock(minimum.Par).value);
  }
}

TEST_P(EveryMinimiser, WorksInOneDimension) {
  // The derivative 4x^3 - 32 vanishes at x = 2.
  const Minimum minimum = minimum_of(quartic({{1, 0, -32}}), {7}, settings);
  EXPECT_EQ(minimum.LConv, Convergence::reached);
  EXPECT_TRUE(near(minimum.Par, {2}, 1e-5));
}

TEST_P(EveryMinimiser, DoesNotConvergeOnASlope) {
  settings.MxIter = 20;
  // The function is x0 + y^2, with y the second argument. It falls forever along x0, so whatever
  // stops the method must not be called convergence.
  const Minimum minimum = minimum_of(quartic({{0, 0, 1}, {0, 1, 0}}), {0, 0}, settings);
  EXPECT_NE(minimum.LConv, Convergence::reached);
}

TEST_P(EveryMinimiser, StopsAtAnEvaluationError) {
  for (int call = 1; call <= 20; ++call) {
    Function function(rosenbrock);
    function.failing_call = call;
    MinimiserObserver nobody;
    EXPECT_FALSE(minimise({function, settings, nobody}, {-1.2, 1}));
    // The failed call must be the last one. function is handed over by reference here, so its
    // counter can be read afterwards, and every method must make at least 20 calls from this
    // start.
    EXPECT_EQ(function.calls, call);
  }
}

TEST(Minimise, AFailedLineSearchKeepsTheLastAcceptedPoint) {
  // From 3 the gradient is given as -6, so a step that should descend climbs instead, and the line
  // search finds no lower value. The result must then be the start with its value 9.
  const auto misleading = [](Arguments x) {  // the gradient has the wrong sign
    Evaluation f{x[0] * x[0], {-2 * x[0]}, SplitPackedSymmetric(1)};
    f.hessian(0, 0) = 2;
    return f;
  };
  for (int algorithm = 3; algorithm <= 8; ++algorithm) {
    const Minimum minimum =
        minimum_of(Function(misleading), {3}, {.MINA = static_cast<Minimiser>(algorithm)});
    EXPECT_EQ(minimum.LConv, Convergence::step_search_failed) << algorithm;
    EXPECT_EQ(minimum.Par[0], 3);
    EXPECT_EQ(minimum.FMin, 9);
  }
}

TEST(DirectSearch, CountsAnIterationForEachStepLength) {
  // x^2 - x has its minimum at 0.5. The lengths 0.5^0 to 0.5^14 are 15 in number, which makes 15
  // iterations.
  const Minimum minimum = minimum_of(quartic({{0, 1, -1}}), {0}, {.MINA = Minimiser::direct_search});
  EXPECT_EQ(minimum.Iter, 15);  // 0.5^14 is the first length below 1e-4
  EXPECT_EQ(minimum.Par[0], 0.5);
}

TEST(Simplex, ItsVarianceForgetsTheLargeValuesOfTheStart) {
  const auto far_away = [](Arguments x) {
    // At the start the value is 5e6 and its square 2.5e13, where neighbouring doubles are about
    // 0.004 apart. A variance kept up to date by adding and subtracting such squares would retain
    // that error and never become small.
    return Evaluation{std::pow(x[0] - 1000, 2) + std::pow(x[1] - 2000, 2)};
  };
  const Minimum minimum = minimum_of(Function(far_away), {0, 0}, {.MINA = Minimiser::simplex, .MxIter = 100});
  EXPECT_EQ(minimum.LConv, Convergence::reached);
  EXPECT_TRUE(near(minimum.Par, {1000, 2000}, 1e-5));
}

TEST(GradientMethods, LimitTheTrialsOfALineSearch) {
  const Minimum minimum = minimum_of(Function(rosenbrock), {-1.2, 1}, {.MINA = Minimiser::bfgs, .MxIt1 = 1});
  EXPECT_EQ(minimum.LConv, Convergence::step_search_limit);
}

TEST(GradientMethods, GoOnBySlopesWhenTheValuesDrownInRounding) {
  const auto noisy = [](Arguments x) {
    Evaluation f = rosenbrock(x);
    // The noise of 1e-8 hides the minimum within about 1e-4 for any search by values, yet 1e-6 is
    // demanded. The gradient carries no noise and can lead the rest of the way.
    f.value += 1e6 + 1e-8 * std::sin(1e12 * x[0]);
    return f;
  };
  for (const Minimiser algorithm : {Minimiser::conjugate_gradients, Minimiser::bfgs}) {
    const Minimum minimum =
        minimum_of(Function(noisy), {-1.2, 1}, {.MINA = algorithm, .MxIter = 100, .TOLG = 1e-7});
    EXPECT_EQ(minimum.LConv, Convergence::reached);
    EXPECT_TRUE(near(minimum.Par, {1, 1}, 1e-6));
  }
}

TEST(GradientMethods, ConjugateGradientsFinishAQuadraticInAsManyStepsAsItHasArguments) {
  // The minima lie at -c / 2b, for example 3 / 60 = 0.05 for the third argument. With four
  // different curvatures the method needs four steps, one for each argument.
  const Minimum minimum = minimum_of(quartic({{0, 1, 1}, {0, 5, 2}, {0, 30, -3}, {0, 200, 4}}), {0, 0, 0, 0},
                                     {.MINA = Minimiser::conjugate_gradients});
  EXPECT_EQ(minimum.Iter, 5);  // the last only reports
  EXPECT_TRUE(near(minimum.Par, {-0.5, -0.2, 0.05, -0.01}));
}

TEST(Newton, TheCriterionDecidesWhenAQuadraticIsFinished) {
  using enum ConvergenceCriterion;
  // From 5 the gradient is 16 and the Hessian 4, so one step of -4 lands on the minimum at 1. The
  // gradient is already 0 in the second iteration, while a change has to be seen to vanish between
  // two iterations and takes a third.
  for (const auto& [criterion, iterations] :
       {std::pair{gradient_norm, 2}, {function_change, 3}, {parameter_change, 3}}) {
    const Minimum minimum = minimum_of(quartic({{0, 2, -4}}), {5}, {.Crite = criterion, .CritFlg = true});
    EXPECT_EQ(minimum.Iter, iterations);
    EXPECT_EQ(minimum.Par[0], 1);
  }
}

TEST(Newton, DoesNotTakeAnEqualValueAcrossTheValleyForConvergence) {
  // Going from 1 to -1 in the first argument keeps the value at 1, though the lowest point of the
  // valley lies between them. In the second argument the slope is 0 all along the ridge, and only
  // the negative curvature of -4 shows the way down to -1.
  const Function ridge = quartic({{0, 1, 0}, {1, -2, 0}});
  EXPECT_TRUE(near(minimum_of(ridge, {1, 0}, {}).Par, {0, 0}));
  // Only the second variant leaves the ridge.
  EXPECT_NEAR(minimum_of(ridge, {1, 0}, {.MINA = Minimiser::newton_curvature}).FMin, -1, 1e-12);
}

TEST(Newton, TakesTheLastStepThoughRoundingRaisesALargeValue) {
  // As in a sum over a million cases, the value has lost the digits that would show the decrease.
  const Function long_sum([](Arguments x) {
    // The true decrease from 1e-5 to 0 is 5e-11, less than the gap between doubles near 1e6. The
    // value even seems to rise by 1e-8 at the minimum, and the step must be taken all the same.
    Evaluation f{x[0] == 0 ? 1e6 + 1e-8 : 1e6, {x[0]}, SplitPackedSymmetric(1)};
    f.hessian(0, 0) = 1;
    return f;
  });
  const Minimum minimum = minimum_of(long_sum, {1e-5}, {});
  EXPECT_EQ(minimum.LConv, Convergence::reached);
  EXPECT_EQ(minimum.Par[0], 0);
}

// (y - 1)' [[2, 1], [1, 2]] (y - 1) with y = x / units: the Hessian in x is regular, whatever its size. A
// Newton step from 0 reaches the minimum at x = units, and the third iteration finds that it stays there (the
// norm of the gradient would depend on the units).
TEST(Newton, TakesItsStepsWhateverTheUnitsOfTheArguments) {
  for (const auto& [first, second] : {std::pair{1.0, 1.0}, {1e8, 1e-6}, {1e-6, 1e-6}, {1e10, 1e10}}) {
    const Function quadratic([&](Arguments x) {
      const double u = x[0] / first - 1;
      const double v = x[1] / second - 1;
      Evaluation f{2 * u * u + 2 * u * v + 2 * v * v,
                   {(4 * u + 2 * v) / first, (2 * u + 4 * v) / second},
                   SplitPackedSymmetric(2)};
      // With the units 1e8 and 1e-6 the diagonal holds 4e-16 and 4e12, so no fixed threshold could
      // tell a regular Hessian from a singular one.
      f.hessian(0, 0) = 4 / (first * first);
      f.hessian(1, 0) = 2 / (first * second);
      f.hessian(1, 1) = 4 / (second * second);
      return f;
    });
    for (const Minimiser variant : {Minimiser::newton, Minimiser::newton_curvature}) {
      const Minimum minimum =
          minimum_of(quadratic, {0, 0},
                     {.MINA = variant, .Crite = ConvergenceCriterion::parameter_change, .CritFlg = true});
      EXPECT_EQ(minimum.LConv, Convergence::reached) << first << ' ' << second;
      EXPECT_EQ(minimum.Iter, 3) << first << ' ' << second;
      EXPECT_TRUE(near(minimum.Par, {first, second}, 1e-14)) << first << ' ' << second;
    }
  }
}

TEST(TensorMethod, BeatsTheQuadraticModelAtASingularMinimum) {
  // The second derivative of x^4 vanishes at the minimum. A Newton step then only takes x to 2x /
  // 3, from 3 to 2 and so on, which is why the quadratic model needs many iterations.
  const Function flat = quartic({{1, 0, 0}});
  const Minimum tensor = minimum_of(flat, {3}, {.MINA = Minimiser::tensor_model});
  const Minimum quadratic = minimum_of(flat, {3}, {.MINA = Minimiser::quadratic_model});
  EXPECT_EQ(tensor.LConv, Convergence::reached);
  EXPECT_EQ(tensor.Iter, 2);  // the model is the function itself
  EXPECT_GT(quadratic.Iter, 10);
}

TEST(TensorMethod, StartsFromAZeroHessian) {
  // At the start the Hessian 12x^2 is zero in both arguments, so the model has no curvature to
  // divide by. The minima are the roots of 4x^3 = 4 and 4x^3 = 32.
  const Minimum minimum =
      minimum_of(quartic({{1, 0, -4}, {1, 0, -32}}), {0, 0}, {.MINA = Minimiser::quadratic_model});
  EXPECT_TRUE(near(minimum.Par, {1, 2}, 1e-4));
}

TEST(TensorMethod, HandsOverTheDerivativesThatItFoundByDifferences) {
  const Minimum minimum = minimum_of(
      Function(rosenbrock), {-1.2, 1},
      {.MINA = Minimiser::tensor_model, .TSDERIV = EvaluationLevel::value, .MxIter = 200, .TOLSG = 1e-4});
  EXPECT_EQ(minimum.LConv, Convergence::reached);
  ASSERT_TRUE(minimum.numerical_derivatives);
  EXPECT_TRUE(near(minimum.numerical_derivatives->hessian.full().values(), {802, -400, -400, 200}, 1e-3));
}

}  // namespace
}  // namespace zub
