// Reference values: R's glm(poisson) with sum contrasts, and rstandard(type = "pearson"); the expansions are
// those that define the model language.

#include <variant>

#include "descr/fixture.h"
#include "descr/loglinear/model_language.h"

namespace zub::test {
namespace {

using loglinear::ExpandedModel;
using loglinear::ModelError;

// A dot multiplies two sums with the right factor varying slowest: (A+B).(C+D) gives A.C+B.C and
// then A.D+B.D. A word such as AB stands for its letters and their products, shorter products
// first, so AB.CD multiplies A+B+A.B by C, then by D, then by C.D.
TEST(ModelLanguage, MultipliesOutInWrittenOrder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A.(B+C)", "A.B+A.C"},
      {"(A+B).(C+D).(E+F)", "A.C.E+B.C.E+A.D.E+B.D.E+A.C.F+B.C.F+A.D.F+B.D.F"},
      {"(A+(B+C).D).(E+F)", "A.E+B.D.E+C.D.E+A.F+B.D.F+C.D.F"},
      {"(A.B+C).(D+E)", "A.B.D+C.D+A.B.E+C.E"},
      {"((A+B).C+D).E", "A.C.E+B.C.E+D.E"},
      {"AB.CD", "A.C+B.C+A.B.C+A.D+B.D+A.B.D+A.C.D+B.C.D+A.B.C.D"},
      {"ABC", "A+B+C+A.B+A.C+B.C+A.B.C"},
      {"(A)", "A"},
      {"A[-2].B+C", "A[-2].B+C"},
  };
  for (const auto& [text, expanded] : cases) {
    // std::get throws when the variant holds the other alternative, so the assertion has to end
    // the test before the next line is reached.
    const auto model = loglinear::expand_model(text);
    ASSERT_TRUE(std::holds_alternative<ExpandedModel>(model)) << text;
    EXPECT_EQ(std::get<ExpandedModel>(model).second, expanded) << text;
  }
  // The text "A)+(B" has as many opening as closing parentheses, so counting them is not enough to
  // refuse it. In A(B) and (A+B)C the dot between the factors is missing.
  for (const char* text : {"A(B)", "(A+B)C", "A..B", "A+", "(A+B", "A)+(B"}) {
    const auto model = loglinear::expand_model(text);
    ASSERT_TRUE(std::holds_alternative<ModelError>(model)) << text;
    EXPECT_EQ(std::get<ModelError>(model), ModelError::syntax) << text;
  }
}

TEST(ModelLanguage, HugeExpansionsAreRefused) {
  // A word of 26 letters would expand to 2^26 - 1 = 67108863 terms. That refusal arrives as an
  // exception, whereas the one for 201 letters is returned as a value.
  EXPECT_THROW(loglinear::expand_model("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::bad_alloc);
  EXPECT_EQ(std::get<ModelError>(loglinear::expand_model(std::string(201, 'A'))),
            ModelError::too_many_dimensions);
}

// A and B classify the cells and F is the count that the commands take as w=, so the record "1 1
// 10" puts ten counts into one cell.
const char* const two_by_two = "A=c1, B=c2, F=c3";

TEST(Loglin, IndependenceInATwoByTwoTable) {
  // glm(f ~ A + B, poisson): deviance 0.8043, Pearson 0.7937, coefficients 3.1113, -0.4236 (0.1091),
  // -0.2027 (0.1021), standardized residuals -0.8909 and 0.8909.
  const Table table(two_by_two, "1 1 10\n1 2 20\n2 1 30\n2 2 40\n");
  // The margins give the fit by hand: A has 30 and 70 counts, B has 40 and 60, so cell 1 is fitted
  // as 30*40/100 = 12. With sum contrasts on two levels a coefficient is half a log ratio, as in
  // A[1] = log(30/70)/2 = -0.4236.
  const Outcome run = table.with("loglin(mod=A+B, w=F, pres=R, ppar=P, pcov=V, df=D)=A,B;");
  EXPECT_TRUE(run.out.shows({"Table has 4 cells, 100 counts.", "Table is complete.",
                             "Number of model parameters: 3", "Likelihood Ratio Statistic 0.8043",
                             "Pearson's Chi Square 0.7937", "Degrees of Freedom 1", "0 Constant 3.1113",
                             "1 A[1] -0.4236 0.1091 -3.8828", "2 B[1] -0.2027 0.1021 -1.9864"}));
  EXPECT_TRUE(near(table.file("P").rows(), {{3.1113}, {-0.4236}, {-0.2027}}, 1e-4));
  // The constant has no row here. The diagonal holds the squared errors, 0.1091^2 = 0.0119 and
  // 0.1021^2 = 0.0104.
  EXPECT_TRUE(near(table.file("V").rows(), {{0.0119, 0}, {0, 0.0104}}, 1e-4));
  // Level 1 is coded 1 and level 2 is coded -1, with the rows in cell order and B running fastest.
  EXPECT_TRUE(near(table.file("D").rows(), {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}));
  EXPECT_TRUE(table.file("R").shows(
      {"Residuals of Model: A+B", "1 1 1 10 12.0000 -0.8909 1.0000", "4 2 2 40 42.0000 -0.8909 1.0000"}));
}

TEST(Loglin, SaturatedFitsOfUnbalancedTablesAreExact) {
  // By hand, A[1] = (log 10 - log 30)/4 = -0.2747, since the two cells of a million cancel, and
  // its error is sqrt(1/10 + 1/30 + 2/1000000)/4 = 0.0913.
  const Table table(two_by_two, "1 1 1000000\n1 2 10\n2 1 1000000\n2 2 30\n");
  const Outcome run = table.with("loglin(mod=AB, w=F)=A,B;");
  EXPECT_TRUE(run.out.shows({"Likelihood Ratio Statistic 0.0000", "Degrees of Freedom 0", "3 A[1].B[1]"}));
  EXPECT_TRUE(run.out.lacks("Prob"));
  EXPECT_TRUE(run.out.shows({"1 A[1] -0.2747 0.0913"}));
}

TEST(Loglin, RepeatedTermsAreAliasedOnce) {
  const Table table(two_by_two, "1 1 10\n1 2 20\n2 1 30\n2 2 40\n");
  // The second A is parameter 2: it is counted and listed, but held at zero without an error.
  // Degrees of freedom go by the independent parameters, 4 - 3 = 1, not by the 4 that are
  // reported.
  const Outcome run = table.with("loglin(mod=A+A+B, w=F)=A,B;");
  EXPECT_TRUE(run.out.shows({"Number of model parameters: 4", "Likelihood Ratio Statistic 0.8043",
                             "Degrees of Freedom 1", "2 A[1] 0.0000 --- --- ---"}));
}

TEST(Loglin, StructuralZerosAndRates) {
  // glm(f ~ A + B + offset(log(s)), subset = s > 0): deviance 1.7014 with 1 df, intercept -0.0802.
  const Table table("A=c1, B=c2, F=c3, S=c4", "1 1 0 0\n1 2 12 10\n1 3 7 8\n2 1 9 12\n2 2 15 20\n2 3 11 9\n");
  // The cell with S = 0 leaves the fit, so 5 of 6 cells remain and 5 - 4 parameters = 1 degree of
  // freedom.
  const Outcome run = table.with("loglin(mod=A+B, w=F, scale=S, pres=R)=A,B;");
  EXPECT_TRUE(
      run.out.shows({"Table is incomplete: 5 (83.33%) of 6 cells.", "Likelihood Ratio Statistic 1.7014",
                     "Degrees of Freedom 1", "0 Constant -0.0802", "1 A[1] 0.0719 0.1524"}));
  // The excluded cell keeps its line in the residual file, filled with zeros, so that the cell
  // numbers do not shift.
  EXPECT_TRUE(table.file("R").shows({"1 1 1 0 0.0000 0.0000 0.0000"}));
}

TEST(Loglin, ConvergenceAndDesignFiles) {
  const Table table(two_by_two, "1 1 10\n1 2 20\n2 1 30\n2 2 40\n");
  EXPECT_TRUE(table.with("loglin(mod=A+B, w=F, mxit=1)=A,B;")
                  .out.contains("Convergence not reached in 2 iterations."));
  // This is the design of A+B written by hand, so the coefficient must again be -0.4236. The
  // comment line is skipped, the first row fixes the width at two columns, and the 7 beyond it is
  // ignored.
  table.write("design", "# A and B\n1 1\n1 -1 7\n-1 1\n-1 -1\n");
  EXPECT_TRUE(
      table.with("loglin(mod=d:design, w=F)=A,B;").out.shows({"Degrees of Freedom 1", "1 Col 1 -0.4236"}));
  table.write("short", "1 1\n1 -1\n");
  EXPECT_TRUE(
      table.with("loglin(mod=d:short, w=F)=A,B;").failed_with("Found less than 4 lines in the file."));
  // This file also has too few lines for four cells, yet the complaint about the short line comes
  // first.
  table.write("ragged", "1 1\n1\n");
  EXPECT_TRUE(table.with("loglin(mod=d:ragged, w=F)=A,B;").failed_with("One or more lines have less than 2"));
  EXPECT_TRUE(table.with("loglin(mod=d:missing, w=F)=A,B;").failed_with("Can't open the file."));
  // An empty mod= leaves just the constant, which spreads the 100 counts evenly: 25 in a cell.
  ASSERT_TRUE(table.with("loglin(mod=, w=F, pres=R)=A,B;").succeeded());
  EXPECT_TRUE(table.file("R").shows({"Residuals of Model: 0", "1 1 1 10 25.0000"}));
}

TEST(Loglin, TablesThatCannotBeFitted) {
  const Table table(two_by_two, "1 1 2.9\n1 2 -1.5\n2 1 3\n2 2 4\n");
  EXPECT_TRUE(table.with("loglin(w=F)=A,B;").failed_with("Error: negative count in cell 2."));
  // Counts are cut to whole numbers before they are summed, so 0.5 becomes 0 and nothing is left.
  // In the table above, -1.5 is still negative after the cut.
  const Table zero(two_by_two, "1 1 0\n1 2 0\n2 1 0\n2 2 0.5\n");
  EXPECT_TRUE(zero.with("loglin(w=F)=A,B;").failed_with("Error: sum of weights is zero."));
  const Table single("A=c1, B=c2", "1 1\n1 2\n");
  EXPECT_TRUE(single.with("loglin=A,B;").failed_with("Error: only one value in at least one dimension."));
  // B does have a level 2, but as the last level it has no parameter of its own under sum
  // contrasts.
  EXPECT_TRUE(table.with("loglin(mod=B[2])=A,B;").failed_with("At least one level is out of range."));
  EXPECT_TRUE(table.with("loglin(mod=AB[1])=A,B;").failed_with("Syntax error."));
  // One A and 26 more make 27 dimensions. It is their number that is refused, although they all
  // name the same variable.
  std::string many = "loglin=A";
  for (int i = 0; i < 26; ++i) many += ",A";
  EXPECT_TRUE(table.with(many + ";").failed_with("Error: max number of dimensions is 26."));
}

TEST(Loglin, LargeCategoryCodes) {
  const Table table("A=c1, B=c2, F=c3", "40000 1 10\n40000 2 20\n90210 1 30\n90210 2 40\n");
  // A level in brackets is named by its category code, 40000, not by its position. The counts are
  // those of the two by two table, hence the same coefficient.
  const Outcome run = table.with("loglin(mod=A[40000]+B, w=F, nfmt=6)=A,B;");
  EXPECT_TRUE(run.out.shows({"A 2 : 40000 90210", "1 A[40000] -0.4236"}));
}

TEST(Loglin, Screening) {
  const Table table(two_by_two, "1 1 10\n1 2 20\n2 1 30\n2 2 40\n");
  // The first order line is the sum of both margins' statistics, 16.4566 + 4.0271 = 20.4837, with
  // one degree of freedom from each.
  const Outcome run = table.with("loglin(screen, w=F)=A,B;");
  // By hand: order 2 is the test of independence; A's association is that of its margin against an even
  // one, 2 (30 log 0.6 + 70 log 1.4).
  EXPECT_TRUE(
      run.out.shows({"1 2 20.4837", "2 1 0.8043", "A 1 16.4566 0.0000 16.4566", "B 1 4.0271 0.0448 4.0271"}));
  const Outcome one = table.with("loglin(screen, w=F)=A;");
  EXPECT_TRUE(one.out.shows({"1 1 16.4566"}));
}

}  // namespace
}  // namespace zub::test
