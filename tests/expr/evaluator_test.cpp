/*
 * Checks the three ways of evaluating compiled code against values worked out by hand: v_eval1 for
 * one case, evaluate for a run of cases and v_eval2 for a whole column. The first two must agree
 * exactly, while the column mode adds the operators that look at other cases and reports errors
 * that the single case tolerates. An Evaluator keeps running values between calls, so the tests
 * build a fresh one wherever earlier calls must not matter.
 */
#include "expr/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "expr/compiler.h"
#include "support/text.h"

namespace zub::test {
namespace {

// A text that does not parse fails the check here but is still evaluated, so an error expected by
// a caller always concerns evaluation and not syntax.
Evaluator compiled(const std::string& text) {
  ParseResult parsed = v_parse(text);
  EXPECT_TRUE(parsed.ok()) << text;
  return Evaluator(std::move(parsed.code));
}

// A minus directly before a number is part of it, so -3^2 is 9, while -(3)^2 negates the power and
// gives -9. Powers group from the left: 2^3^2 is 8^2. & binds tighter than +, as (2+1)&0 would be
// 0, and * binds tighter than |, as (1|0)*0 would be 0.
TEST(Evaluator, GivesTheValuesWorkedByHand) {
  // The remainders go beyond integer types: 3e9 exceeds 32 bits, 1e20 exceeds 64, and the smallest
  // 32-bit integer over -1 overflows in integer division. exp is held at its value for 350, hence
  // log(exp(400)). The branch of an if that is not taken raises no error, so log(0) and 1/0 can
  // stand there.
  const std::pair<const char*, double> values[] = {
      // Signs and precedence.
      {"-3^2", 9},
      {"-(3)^2", -9},
      {"2*-(3)", -6},
      {"6/-(3)", -2},
      {"2^-(1)", 0.5},
      {"1+-(3)*2", -5},
      {"2^3^2", 64},
      {"8-2-1", 5},
      {"1|0*0", 1},
      {"2+1&0", 2},
      {"-if(0,1,2)", -2},
      {"-exists(1)", -1},
      {"exists(Unknown)", 0},
      {"exists()", 0},
      {"#ff", 255},
      {"-#10", -16},
      {"#ffffffff", -1},
      {"1e3+5", 1005},
      // The edges of arithmetic.
      {"0/0", 0},
      {"0^0", 1},
      {"0^-1", 0},
      {"1e-14^0.5", 1e-7},
      {"-2^3", -8},
      {"-7%2", -1},
      {"3e9%7", 4},
      {"1e20%7", 2},
      {"-2147483648%-1", 0},
      {"log(exp(400))", 350},
      {"rnd(-2.5)", -3},
      {"tr(5,0,1)", 1},
      {"min(3,1,2)+max(4)", 5},
      // Logic.
      {"1e-15&1e10", 1},
      {"and(1e-15,1e10)", 0},
      {"eq(1,1+1e-14)", 1},
      {"lt(1,1+1e-14)", 0},
      {"if(if(0,1,0),log(0),if(1,7,1/0))", 7},
      {"3[1:3]", -1},
      {"3[1,,5]", 1},
      {"3[4,,5]", 0},
      {"6[1,,5:6]", -1},
      {"2147483647[1,2147483647]", 1},
      // Dates, distributions (R's pt and choose) and integrals.
      {"jul(2000,1,1)", 2451545},
      {"july(2451604)*10000+julm(2451604)*100+juld(2451604)", 20000229},
      {"td(-1,1)", 0.25},
      {"bc(10,3)", 120},
      {"int(0,1,2)", 2},
      {"-int(0,3,t*t)+1", -8},
      {"log(intn(7,t*t))", 0},
      {"inth(3,exp(-(t*t)))^2", M_PI},
  };
  for (const auto& [text, expected] : values) {
    const auto [value, error] = compiled(text).v_eval1(0);
    EXPECT_EQ(error, EvalError::none) << text;
    EXPECT_NEAR(value, expected, 1e-12) << text;
  }
}

TEST(Evaluator, NamesTheError) {
  // The loop brings the call to 1000 arguments, which compiles and fails only when evaluated.
  // 1.5.3 likewise passes the parser and gives error 90 here.
  std::string many = "max(1";
  for (int i = 1; i < 1000; ++i) many += ",1";
  const std::pair<std::string, int> errors[] = {
      {"c5", -1},          {"5/0", 2},           {"7%0", 2},
      {"7.5%2", 3},        {"eexp(351)", 4},     {"log(0)", 5},
      {"-8^(1/3)", 49},    {"sqrt(-1)", 6},      {"lgam(0)", 7},
      {"icg(0,1)", 8},     {"icb(2,1,1)", 9},    {"tr(0.5,1,0)", 10},
      {"ndi(1)", 11},      {"td(1,0.9)", 12},    {"chd(-1,1)", 13},
      {"fd(1,1,0)", 14},   {"int(1,1,t)", 27},   {"int(-1,1,log(t))", 28},
      {"intn(8,t)", 30},   {"int(t,1,t)", 31},   {"bc(2,1e300)", 33},
      {"bivn(0,0,2)", 34}, {"poisson(0,1)", 42}, {"negbin(0,1,1)", 43},
      {"rdp1(351)", 46},   {"strlen(1)", 47},    {"1.5.3", 90},
      {many + ")", 97},    {"sum(1)", 99},
  };
  for (const auto& [text, number] : errors) {
    EXPECT_EQ(static_cast<int>(compiled(text).v_eval1(0).error), number) << text;
  }
}

TEST(Evaluator, BatchesGiveWhatSingleCasesGive) {
  // 700 cases take several batches, and the sine changes sign within each, so both branches of an
  // if are needed in one batch. log(c1) and sqrt(-c1) would fail if they were evaluated for the
  // wrong cases.
  const Index n = 700;
  Numbers field(n);
  Numbers times(n);
  for (Index i = 0; i < n; ++i) {
    field[i] = std::sin(i);
    times[i] = 1 + i % 7;
  }
  // The empty entry in front makes the index equal the column number, so c1 finds its values at
  // position 1.
  const UnitValues record[] = {{}, UnitValues::each(field)};
  const EvalContext context = {.VCJVal = record, .episode = {.EDVALTime = UnitValues::each(times)}};

  for (const char* text :
       {"-if(gt(c1,0),log(c1),if(time[2,,4],-time,sqrt(-c1)))*case", "int(0,time,if(gt(c1,0),t,c1))",
        "intn(5,time*t*t)", "intn(2+gt(c1,0),t^4)", "num(10,time)"}) {
    Numbers together(n);
    ASSERT_FALSE(compiled(text).evaluate(0, together, context)) << text;
    // One evaluator serves all cases in order, because num(10,time) adds to the value left by the
    // case before.
    Evaluator single = compiled(text);
    for (Index i = 0; i < n; ++i)
      ASSERT_EQ(together[i], single.v_eval1(i, context).value) << text << " in " << i;
  }
}

// The logarithm fails in case 300, which is unit 299 counted from 0, and the division not before
// case 400. The values in front of the failing unit must be there: case 299 gives 1/101+log(1).
TEST(Evaluator, ABatchStopsAtTheFirstUnitThatFails) {
  Numbers values(600);
  // The division, which comes first in the code, fails later in the data than the logarithm.
  const UnitError stop = compiled("1/(400-case)+log(300-case)").evaluate(0, values);
  EXPECT_EQ(stop.error, EvalError::log_range);
  EXPECT_EQ(stop.unit, 299);
  EXPECT_DOUBLE_EQ(values[298], 1.0 / 101);
}

TEST(Evaluator, RunningValuesRestartInCaseOneOnly) {
  Evaluator counter = compiled("num(5,2)");
  Numbers values;
  // The unit is 0 in every call, so GDNRec alone tells a first case from a later one; back at 0,
  // the count starts again from 5.
  for (const Index written : {0, 1, 2, 0}) values.push_back(counter.v_eval1(0, {.GDNRec = written}).value);
  EXPECT_TRUE(near(values, {5, 7, 9, 5}));
}

/// The expression over as many cases as `x` has values; X stands for them.
Evaluated<Numbers> over_column(std::string text, const Numbers& x) {
  // The column is written into the expression itself as (0+eq(case,1)*5+eq(case,2)*5...), so no
  // data record is needed. The brackets keep it a single operand in texts such as X^400.
  std::string column = "(0";
  for (std::size_t i = 0; i < x.size(); ++i)
    column += "+eq(case," + std::to_string(i + 1) + ")*" + std::to_string(x[i]);
  // The loop ends because the inserted text contains no X.
  for (std::size_t at; (at = text.find('X')) != std::string::npos;) text.replace(at, 1, column + ")");
  Numbers values(x.size());
  const EvalError error = compiled(text).v_eval2({0, std::ssize(x), 2}, values);
  return failed(error) ? Evaluated<Numbers>(error) : values;
}

TEST(Evaluator, WholeColumnOperatorsGiveTheValuesWorkedByHand) {
  const Numbers x = {5, 5, 6, 2, 5};
  const auto all = [](double value) { return Numbers(5, value); };
  // Groups are runs of equal neighbours, so the 5 in case 5 opens a new group and gsn gives 1, 1,
  // 2, 3, 4. Ties share the middle rank: the three fives hold places 2 to 4 and get 3. mav divides
  // by the number of values present, so the last average is (2+5)/2. quant(X,0.125) lies halfway
  // between the sorted values 2 and 5.
  const std::pair<const char*, Numbers> columns[] = {
      {"lag(X,-1)", {0, 5, 5, 6, 2}},
      {"lag(X,1e300)", all(0)},
      {"-cum(X)", {-5, -10, -16, -18, -23}},
      {"mav(X,1)", {5, 16. / 3, 13. / 3, 13. / 3, 3.5}},
      {"mav(X,1e300)", all(4.6)},
      {"mean(X)", all(4.6)},
      {"std(X+1e9)", all(std::sqrt(2.3))},
      {"vmax(X)-vmin(X)", all(4)},
      {"cd(sort(X))", {0.2, 0.8, 0.8, 0.8, 1}},
      {"cd(X)", {0.4, 0.4, 1, 1, 1}},
      {"23*cdv(sort(X))", {2, 17, 17, 17, 23}},
      {"snum(X)", {2, 3, 5, 1, 4}},
      {"rank(19990100+X)", {3, 3, 5, 1, 3}},
      {"ndv(X)", all(3)},
      {"ndv1(X,5)", all(2)},
      {"ndv2(X,3,5)", all(1)},
      {"quant(X,0.125)", all(3.5)},
      {"quant1(X,1,0.5,-1)", all(3.5)},
      {"quant1(X,eq(case,4),0.5,-1)", all(-1)},
      {"quant1(X,ne(case,1),0.6,-1)", all(3.5)},
      {"cnteq(X,5)+10*cntlt(X,5)+100*cntge(X,5)", all(413)},
      {"cntne(X,5)+10*cntgt(X,5)+100*cntle(X,5)", all(412)},
      {"change(X)", {1, 0, 1, 1, 1}},
      {"ccntch(X)", {1, 1, 2, 3, 4}},
      {"cntch(X)", all(4)},
      {"lagch(X)", {0, 1, 0, 0, 0}},
      {"gsn(X)", {1, 1, 2, 3, 4}},
      {"10*gcnt(X)+grec(X)", {21, 22, 11, 11, 11}},
      {"gfirst(X)-glast(X)", {1, -1, 0, 0, 0}},
      {"gsum(X,gt(case,2))", {10, 10, 13, 13, 13}},
      {"gstd(case,X)^2", {0.5, 0.5, 0, 0, 0}},
      {"gmax(case,X)+gmin(case,X)-2*gmean(case,X)", all(0)},
      {"gsort(X,gt(case,2))", {5, 5, 2, 5, 6}},
      {"gndv(X,gt(case,2))", {1, 1, 3, 3, 3}},
      {"gndv1(X,6,gt(case,2))", {0, 0, 1, 1, 1}},
      {"100*bnum+10*bnrec+brec", {351, 352, 353, 354, 355}},
      {"bfirst-blast", {1, 0, 0, 0, -1}},
      {"bfa(X-5)+bfr(X)", all(2)},
      {"num(bnum,2)", {3, 5, 7, 9, 11}},
      {"if(X[5],brec,0)", {1, 2, 0, 0, 5}},
  };
  for (const auto& [text, expected] : columns)
    EXPECT_TRUE(near(over_column(text, x).value, expected)) << text;
}

TEST(Evaluator, AMovingAverageForgetsAnOutlier) {
  // Taking 1e18 out of a running sum again would not bring back the small values lost to rounding,
  // yet the third average must be exactly that of 1, 2 and 3.
  EXPECT_TRUE(near(over_column("mav(X,1)", {1e18, 1, 2, 3, 4}).value, {5e17, 1e18 / 3, 2, 3, 3.5}));
  // 10^400 overflows to infinity, and infinity minus infinity is not a number, so a window past
  // the outlier must not depend on the old sum.
  const Numbers averages = over_column("mav(X^400,1)", {10, 1, 1, 1}).value;
  EXPECT_TRUE(std::isinf(averages[1]));
  EXPECT_EQ(averages[2], 1);
}

// 0/0 and exp(400) are errors here, although v_eval1 gives 0 and the held value. The if offers no
// protection either: with X = 1, 0 the logarithm of 0 is reported although case 2 does not choose
// it.
TEST(Evaluator, ColumnModeIsStricter) {
  const std::pair<const char*, int> errors[] = {
      {"sum(X)+0/0", 2},
      {"sum(X)+exp(400)", 4},
      {"sum(X)+if(gt(X,0),log(X),0)", 5},
      {"sum(X)+(X-2)^0.5", 49},
      {"quant(X,1)", 15},
      {"sma[gss=1,1](X)", 26},
      {"mean(X)2", 90},
      {"max(bnum,2,3,4,5,6,7,8,9,10)", 97},
      {"sum(c1)", 98},
      {"sum(grd(1))", 99},
      {"int(0,1,t)+bnum", 99},
  };
  for (const auto& [text, number] : errors)
    EXPECT_EQ(static_cast<int>(over_column(text, {1, 0}).error), number) << text;
  EXPECT_EQ(over_column("bnum", {}).error, EvalError::no_cases);
}

}  // namespace
}  // namespace zub::test
