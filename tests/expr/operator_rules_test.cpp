// Every derivative rule of the operator table against finite differences, and every interval rule for
// enclosure.

#include <gtest/gtest.h>

#include "base/scanner.h"
#include "expr/defined_function.h"
#include "expr/function/function_evaluator.h"
#include "expr/function/inclusion.h"
#include "expr/operators/table.h"
#include "numeric/integration/settings.h"
#include "numeric/random.h"
#include "support/text.h"

namespace zub::test {
namespace {

/// The operator applied to the first of `operands`; to two of them if it takes any number.
std::string applied(const Operator& op, const std::vector<std::string>& operands) {
  if (!is_lower(op.name[0])) return "(" + operands[0] + ")" + std::string(op.name) + "(" + operands[1] + ")";
  std::string text = std::string(op.name) + "(" + operands[0];
  for (int j = 1; j < (op.arity > 0 ? op.arity : 2); ++j) text += "," + operands[j];
  return text + ")";
}

void expect_finite_differences(const std::string& text, const Numbers& x,
                               DerivativeOrder order = DerivativeOrder::second) {
  SCOPED_TRACE(text);
  constexpr double step = 1e-5;
  const auto agree = [](double derivative, double above, double below) {
    return near(Numbers{derivative}, {(above - below) / (2 * step)}, 1e-6);
  };
  FunctionEvaluator f(defined(text));
  const FunctionValue exact = f.get_flval(x, order);
  ASSERT_EQ(exact.error, EvalError::none);
  EXPECT_EQ(exact.value, f.get_flval(x).value);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const auto moved = [&](double distance) {
      Numbers point = x;
      point[i] += distance;
      return f.get_flval(point, DerivativeOrder::first);
    };
    const FunctionValue above = moved(step);
    const FunctionValue below = moved(-step);
    EXPECT_TRUE(agree(exact.gradient[i], above.value, below.value)) << i;
    for (std::size_t j = 0; j < x.size() && order == DerivativeOrder::second; ++j) {
      EXPECT_TRUE(agree(exact.hessian[packed_index(i, j)], above.gradient[j], below.gradient[j]))
          << i << "," << j;
    }
  }
}

TEST(DerivativeRules, AgreeWithFiniteDifferences) {
  int checked = 0;
  for (const Operator* op : OPS()) {
    if (!op->derivative.partials) continue;
    // Curved operands that share arguments; at the point below they are 0.39, 0.37 and 0.71.
    std::vector<std::string> operands = {"x*y+z*z/4", "y*z+x*x*x/2", "z*x+y*y+0.18"};
    if (op->name == "poisson" || op->name == "negbin") operands[op->arity - 1] = "3";
    const DerivativeOrder order = op->name == "ndi" ? DerivativeOrder::first : DerivativeOrder::second;
    expect_finite_differences(
        "-" + (is_lower(op->name[0]) ? applied(*op, operands) : "(" + applied(*op, operands) + ")"),
        {0.7, 0.5, 0.4}, order);
    ++checked;
  }
  EXPECT_GT(checked, 30);
}

TEST(DerivativeRules, ReachThroughBranchesParametersAndIntegrals) {
  const IntegrationSettings usual = integration_settings();
  set_integration_settings({.NINTRERR = 1e-10, .NINTAERR = 1e-10});
  for (const char* text : {"p=x*y,q=exp(p)/y,fn=if(gt(x,y),p*q,0)-q^p", "tr(0,x*y,1)+tr(1,0,x*x)",
                           "(x-3)^3*(-y)^-2", "-int(x*y,x+y*y,sin(t*x)*y+t*t)*x", "int(x*y,2*x,y*y*x)",
                           "log(intn(7,exp(x*t+y)*y))", "inth(5,exp(-(t*t))*x^y)"}) {
    expect_finite_differences(text, {0.7, 0.5});
  }
  set_integration_settings(usual);
}

TEST(DerivativeRules, AtZero) {
  const std::pair<const char*, Numbers> cases[] = {
      // value, slope and curvature at x = 0
      // x^(x+1) is about x + x^2 ln x, and x^(2x+2) about x^2 + 2 x^3 ln x; an infinite curvature counts as
      // 0.
      {"x^2", {0, 0, 2}},       {"x^1", {0, 1, 0}},       {"x^0.5", {0, 0, 0}},
      {"x^(x+1)", {0, 1, 0}},   {"x^(2*x+2)", {0, 0, 2}}, {"abs(x)", {0, 1, 0}},
      {"sqrt(0*x)", {0, 0, 0}}, {"tr(x,0,1)", {0, 1, 0}}, {"exp(x*x)", {1, 0, 2}},
  };
  for (const auto& [text, expected] : cases) {
    const FunctionValue at = FunctionEvaluator(defined(text)).get_flval(Numbers{0}, DerivativeOrder::second);
    ASSERT_EQ(at.error, EvalError::none) << text;
    EXPECT_TRUE(near(Numbers{at.value, at.gradient[0], at.hessian[0]}, expected)) << text;
  }
}

// Where an operator holds its value at a floor or a ceiling, the function evaluated is flat, and so are its
// derivatives: exp beyond 350, log below 1e-152, the normal density beyond 26.5 and the distribution function
// below its floor 1.49e-8 and above 7.7, the bivariate one at 1 - 2.2e-16 (its floor 2.2e-16 is only reached
// where the slope underflows), and the logarithms in poisson and negbin, whose other terms keep theirs.
TEST(DerivativeRules, OfAValueHeldAtABoundAreThoseOfTheBound) {
  const std::pair<const char*, Numbers> cases[] = {
      {"exp(x*y)", {400, 1}},
      {"exp(x*y)", {-400, 1}},
      {"log(x*y*1e-160)", {0.1, 0.2}},
      {"ndf(x*y)*1e152", {30, 1}},
      {"ndf(x*y)*1e152", {-30, 1}},
      {"log(nd(x*y))", {-6, 1}},
      {"log(nd(x*y))", {-6.5, 1}},
      {"log(1-nd(x*y))", {8, 1}},
      {"log(1-bivn(x,y,0.5))", {8.5, 8.5}},
      {"poisson(x*y*1e-160,3)", {2, 1}},
      {"negbin(x,y*1e-160,3)", {2, 1}},
      {"negbin(x,y*1e155,3)", {1.5, 1}},
  };
  for (const auto& [text, x] : cases) expect_finite_differences(text, x);
}

TEST(DerivativeRules, RefuseWhatDoesNotExist) {
  const std::pair<const char*, int> errors[] = {
      {"sqrt(x)", 2},       {"log(x)", 2},         {"-2^x", 49},       {"lgam(x)", 7},
      {"x+3%2", 24},        {"max(x,1)", 24},      {"x[1]", 24},       {"bivn(x,0,1)", 34},
      {"poisson(1,x)", 42}, {"negbin(1,1,x)", 43}, {"ndi(x+0.5)", 44},
  };
  for (const auto& [text, number] : errors) {
    const FunctionValue at = FunctionEvaluator(defined(text)).get_flval(Numbers{0}, DerivativeOrder::second);
    EXPECT_EQ(static_cast<int>(at.error), number) << text;
  }
}

TEST(DerivativeRules, BlameANegativeBaseNotALogarithm) {
  for (const DerivativeOrder order : {DerivativeOrder::first, DerivativeOrder::second}) {
    for (const char* text : {"(x-1)^0.5", "(x-1)^x", "y*(x-1)^(y/4)"}) {
      const FunctionValue at = FunctionEvaluator(defined(text)).get_flval(Numbers{0, 2}, order);
      EXPECT_EQ(at.error, EvalError::negative_base) << text;
    }
  }
}

/// Checks random points of random boxes; returns the number of boxes that had an inclusion.
int expect_enclosure(const std::string& text, DerivativeOrder order) {
  SCOPED_TRACE(text);
  const UserFunction function = defined(text);
  FunctionEvaluator f(function);
  InclusionEvaluator inclusion(function);
  const auto widened = [](Interval x) { return x + Interval{-1e-12, 1e-12}; };
  int boxes = 0;
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<Interval> box(function.FNArgN());
    for (Interval& side : box) {  // whole ends and single points are where comparisons go wrong
      side.lower = std::floor(12 * random1()) - 4;
      side.upper = side.lower + (random1() < 0.3 ? 0 : std::ceil(10 * random1()) / 2);
    }
    const Inclusion range = inclusion.get_ifval(box, order);
    if (failed(range.error)) continue;
    ++boxes;
    for (int sample = 0; sample < 20; ++sample) {
      Numbers point;
      for (const auto [lower, upper] : box)
        point.push_back(lower + (upper - lower) * std::floor(9 * random1()) / 8);
      const FunctionValue at = f.get_flval(point, order);
      EXPECT_TRUE(widened(range.value).contains(at.value));
      for (std::size_t k = 0; k < at.gradient.size(); ++k)
        EXPECT_TRUE(widened(range.gradient[k]).contains(at.gradient[k]));
    }
  }
  return boxes;
}

TEST(IntervalRules, EncloseEveryValueAndSlope) {
  for (const Operator* op : OPS()) {
    if (!op->interval.range) continue;
    EXPECT_GT(expect_enclosure(applied(*op, {"x", "y"}), DerivativeOrder::none), 50);
    if (!op->interval.slope) continue;
    EXPECT_GT(expect_enclosure(applied(*op, {"x*y/4", "y-x"}), DerivativeOrder::first), 20);
  }
  EXPECT_EQ(expect_enclosure("p=-x*y,fn=-if(lt(x,y),p,if(ge(p,0),3,x*x))", DerivativeOrder::first), 200);
}

// Beyond the bound that holds its value, the slope of exp or log is 0, and a box that reaches there encloses
// it.
TEST(IntervalRules, EncloseTheFlatSlopeBeyondABound) {
  const std::pair<const char*, Interval> cases[] = {
      {"exp(x)", {340, 360}}, {"exp(x)", {-360, -340}}, {"log(x)", {1e-160, 1e-150}}};
  for (const auto& [text, box] : cases) {
    const UserFunction function = defined(text);
    FunctionEvaluator f(function);
    const Interval slope =
        InclusionEvaluator(function).get_ifval({&box, 1}, DerivativeOrder::first).gradient[0];
    for (const double x : {box.lower, (box.lower + box.upper) / 2, box.upper}) {
      EXPECT_TRUE(slope.contains(f.get_flval({&x, 1}, DerivativeOrder::first).gradient[0]))
          << text << " at " << x;
    }
  }
}

// Points count as equal within 1000 machine epsilons, and so must the ends of intervals: a single point
// gives the point value, and a wider box holds the values at its ends.
TEST(IntervalRules, CompareWithTheToleranceOfPoints) {
  for (const char* text : {"eq(x,2)", "ne(x,2)", "lt(x,2)", "le(x,2)", "gt(x,2)", "ge(x,2)",
                           "if(eq(x,2),5,7)", "lt(2,x)", "ge(2,x)"}) {
    const UserFunction function = defined(text);
    FunctionEvaluator f(function);
    InclusionEvaluator inclusion(function);
    const auto value_at = [&](double x) { return f.get_flval({&x, 1}).value; };
    for (const double offset : {-1e-12, -1e-14, 0.0, 1e-14, 1e-12}) {
      const double end = 2 + offset;
      const double at_end = value_at(end);
      for (const Interval box : {Interval{end, end}, Interval{end, 3}, Interval{1, end}}) {
        const Interval range = inclusion.get_ifval({&box, 1}).value;
        EXPECT_TRUE(range.contains(at_end)) << text << " at " << offset;
        EXPECT_TRUE(range.contains(value_at(box.lower))) << text << " at " << offset;
        EXPECT_TRUE(range.contains(value_at(box.upper))) << text << " at " << offset;
        if (box.lower == box.upper) {
          EXPECT_EQ(range.lower, range.upper) << text << " at " << offset;
        }
      }
    }
  }
}

TEST(IntervalRules, AreNoWiderThanTheyMustBe) {
  const std::tuple<const char*, Interval, Interval> cases[] = {
      {"sin(x)", {1, 2}, {std::sin(1), 1}},
      {"sin(x)", {2, 4}, {std::sin(4), std::sin(2)}},
      {"cos(x)", {-4, -2}, {-1, std::cos(2)}},
      {"x*x", {-1, 2}, {-2, 4}},
      {"1/x", {2, 4}, {0.25, 0.5}},
      {"if(x,1,3)", {0, 1}, {1, 3}},
      {"if(x,1,1/0)", {1, 1}, {1, 1}},
      {"eq(x,2)", {2, 2}, {1, 1}},
      {"lt(x,2)", {2, 3}, {0, 0}},
      {"-x+[1,2]", {0, 1}, {0, 2}},
  };
  for (const auto& [text, x, expected] : cases) {
    const UserFunction function = defined(text);
    const Interval range = InclusionEvaluator(function).get_ifval({&x, 1}).value;
    EXPECT_TRUE(near(Numbers{range.lower, range.upper}, {expected.lower, expected.upper})) << text;
  }
}

}  // namespace
}  // namespace zub::test
