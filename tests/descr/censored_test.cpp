// Reference values: worked by hand, R's survival::survfit for Kaplan-Meier, lm for least squares, and the
// Buckley-James iteration in R on stanford2 for lsreg1.

#include "descr/fixture.h"

namespace zub::test {
namespace {

// Equal values share one row, so the two 2s lift F from 0.25 to 0.75 in one step; prn=1 gives 1 -
// F instead.
TEST(Gdf, EmpiricalAndKaplanMeierFunctions) {
  const Table plain("Y=c1", "1\n2\n2\n3\n");
  plain.with("gdf(yl=Y)=F;\n gdf(yl=Y, prn=1)=S;");
  EXPECT_TRUE(near(plain.file("F").rows(), {{1, 1, 0.25}, {1, 2, 0.75}, {1, 3, 1}}));
  EXPECT_TRUE(near(plain.file("S").rows(), {{1, 1, 0.75}, {1, 2, 0.25}, {1, 3, 0}}));

  // The weights 1/4, 0, 3/8, 3/8; a censored largest value keeps its mass.
  const Table censored("Y=c1, E=c2", "1 1\n2 0\n3 1\n4 1\n");
  // The censored 2 hands half of its 1/4 to each of 3 and 4, so both end with 1/4 + 1/8 = 3/8, and
  // F gets no row for 2. With prn=2 the last column is the expected value, (3 + 4) / 2 = 3.5 for
  // the censored case.
  censored.with("gdf(yl=Y, cen=E)=F;\n gdf(yl=Y, cen=E, prn=2)=X;");
  EXPECT_TRUE(near(censored.file("F").rows(), {{1, 1, 0.25}, {1, 3, 0.625}, {1, 4, 1}}));
  EXPECT_TRUE(near(censored.file("X").rows(), {{1, 1, 1, 1}, {1, 2, 0, 3.5}, {1, 3, 1, 3}, {1, 4, 1, 4}}));
  const Table last("Y=c1, E=c2", "1 1\n2 1\n3 0\n");
  last.with("gdf(yl=Y, cen=E)=F;");
  EXPECT_TRUE(near(last.file("F").rows(), {{1, 1, 0.3333}, {1, 2, 0.6667}, {1, 3, 1}}, 1e-4));
}

TEST(Gdf, ExactBeforeCensoredAtEqualValues) {
  // survfit: the censored 2 is still at risk at 2, and passes its mass to 5.
  const Table table("Y=c1, E=c2", "2 0\n2 1\n5 1\n");
  // Were the censored 2 sorted before the exact one, half of its 1/3 would go to the exact 2, and
  // F(2) would be 0.5 instead of 1/3.
  table.with("gdf(yl=Y, cen=E)=F;");
  EXPECT_TRUE(near(table.file("F").rows(), {{1, 2, 0.3333}, {1, 5, 1}}, 1e-4));
}

TEST(Gdf, MarginalDistributionsSumToOneOverManyTinyWeights) {
  std::string records;
  // 997 and 3 share no factor, so every value occurs both exact and censored. The tolerance of
  // 1e-8 below needs the eight decimals of fmt=12.8.
  for (int i = 0; i < 200000; ++i) records += std::to_string(i % 997) + (i % 3 == 0 ? " 0\n" : " 1\n");
  const Table table("Y=c1, E=c2", records);
  ASSERT_TRUE(table.with("gdf(yl=Y, cen=E, fmt=12.8)=F;").succeeded());
  EXPECT_NEAR(table.file("F").rows().back()[2], 1.0, 1e-8);
}

TEST(Gdf, RefusesWhatItCannotGroup) {
  const Table table("U=c1, L=c2, Y=c3", "1 1 5\n1 2 6\n2 1 4\n2 0 3\n");
  EXPECT_TRUE(table.with("gdf(yl=Y, grp=U)=F;").failed_with("Error: grp parameter requires at least two"));
  EXPECT_TRUE(table.with("gdf(yl=Y, grp=U,L)=F;").failed_with("Error: level variables must be positive"));
  EXPECT_TRUE(table.with("gdf(yl=Y, yh=Y)=F;").failed_with("Error: yh parameter cannot be used with gdf"));
  const Table twice("U=c1, L=c2, Y=c3", "1 1 5\n1 1 6\n");
  EXPECT_TRUE(
      twice.with("gdf(yl=Y, grp=U,L)=F;").failed_with("Error in unit 1. Observations in the same unit"));
  // Both units have the value 5 at level 1, which leaves the first dimension without any width for
  // a grid.
  const Table flat("U=c1, L=c2, Y=c3", "1 1 5\n1 2 6\n2 1 5\n2 2 7\n");
  EXPECT_TRUE(flat.with("gdf(yl=Y, opt=2, grp=U,L)=F;").failed_with("Error: domain is empty."));
  EXPECT_TRUE(flat.with("gdf(yl=Y, opt=2, sc=1, grp=U,L)=F;").succeeded());
}

const char* const pairs =
    "1 1 1 1\n1 2 9 1\n2 1 2 1\n2 2 5 0\n3 1 3 1\n3 2 2 1\n4 1 4 1\n4 2 7 1\n5 1 11 1\n5 2 20 1\n";

// The joint F counts the units that are not larger in either dimension. Neither of (1, 2) and (2,
// 1) lies below the other, so each counts only itself, 1/2. The survivor function needs units
// larger in both dimensions and is 0, not 1 - F.
TEST(Gdf, JointExactSamples) {
  const Table table("U=c1, L=c2, Y=c3", "1 1 1\n1 2 2\n2 1 2\n2 2 1\n");
  table.with("gdf(yl=Y, opt=2, grp=U,L)=F;\n gdf(yl=Y, opt=3, prn=1, grp=U,L)=S;");
  EXPECT_TRUE(near(table.file("F").rows(), {{1, 1, 2, 1, 2, 0.5}, {1, 1, 2, 2, 1, 0.5}}));
  EXPECT_TRUE(near(table.file("S").rows(), {{1, 1, 2, 2, 1, 0}, {1, 1, 2, 1, 2, 0}}));
}

TEST(Gdf, LocalKaplanMeierPassesMassOnlyUpward) {
  // By hand: (2, 5+) has the neighbours (1, 9) and (4, 7) within 2.5 in the first dimension; (3, 2) lies
  // below 5 and gets nothing.
  const Table table("U=c1, L=c2, Y=c3, E=c4", pairs);
  table.with(
      "gdf(yl=Y, cen=E, opt=3, d=0.5, grp=U,L)=F;\n gdf(yl=Y, cen=E, opt=3, d=0.5, prn=2, grp=U,L)=X;");
  // The 0.2 of (2, 5+) is halved between its neighbours, which gives (1, 9) its 0.3. F(4, 7) adds
  // 0.2 from (3, 2) to its own 0.3 but leaves out (1, 9), since 9 exceeds 7. The expected value
  // for 5+ is (9 + 7) / 2 = 8.
  EXPECT_TRUE(near(table.file("F").rows(), {{1, 1, 2, 1, 9, 0.3},
                                            {1, 1, 2, 2, 5, 0},
                                            {1, 1, 2, 3, 2, 0.2},
                                            {1, 1, 2, 4, 7, 0.5},
                                            {1, 1, 2, 11, 20, 1}}));
  EXPECT_TRUE(near(table.file("X").rows()[1], {1, 1, 2, 2, 5, 1, 0, 2, 8}));
}

TEST(Gdf, LocalKaplanMeierInOneDimensionIsKaplanMeier) {
  // These are the censored data of the first test, each case now a unit with a single level. Here
  // the censored 2 keeps a row, with F unchanged at 0.25.
  const Table table("U=c1, L=1, Y=c2, E=c3", "1 1 1\n2 2 0\n3 3 1\n4 4 1\n");
  table.with("gdf(yl=Y, cen=E, opt=3, grp=U,L)=F;\n gdf(yl=Y, cen=E, opt=3, prn=2, grp=U,L)=X;");
  EXPECT_TRUE(near(table.file("F").column(3), {0.25, 0.25, 0.625, 1}));
  EXPECT_TRUE(near(table.file("X").column(4), {1, 3.5, 3, 4}));
}

TEST(Gdf, SelfConsistencyKeepsTheUnitsAtTheEdges) {
  // The units at the low ends and the censored one at the high end stay in the grid, so the distribution
  // function of the largest unit is 1 and no unit gets -1.
  const Table table("U=c1, L=c2, Y=c3, E=c4", pairs);
  const Outcome run = table.with("gdf(yl=Y, cen=E, opt=2, n=4, mxit=200, tolf=1e-9, grp=U,L)=F;");
  EXPECT_TRUE(run.out.shows({"Number of boxes in each dimension: 2. Total: 4"}));
  const Rows rows = table.file("F").rows();
  ASSERT_EQ(rows.size(), 5U);
  for (const Numbers& row : rows) EXPECT_GE(row[5], 0);
  EXPECT_NEAR(rows[4][5], 1, 1e-9);
  const Outcome none = table.with("gdf(yl=Y, cen=E, opt=2, mxit=0, grp=U,L)=F;");
  EXPECT_TRUE(none.out.contains("Finished after 1 iterations. Max change: 0\n"));
}

TEST(Lsreg1, WithoutCensoringIsOrdinaryLeastSquares) {
  // lm(y ~ x) gives 4.388889 and 2.050109.
  const Table table("X=c1, Y=c2, E=1", "4 12\n5 15\n7 18\n8 22\n9 23\n10 24\n12 30\n14 33\n15 35\n18 41\n");
  // With E=1 no value is replaced by an expectation, so the first fit is final. For the first case
  // it predicts 4.388889 + 4 * 2.050109 = 12.5893, which leaves the residual 12 - 12.5893 =
  // -0.5893.
  const Outcome run = table.with("lsreg1(yl=Y, cen=E, tfmt=12.6, ppar=P, pres=R, dzub=D)=X;");
  EXPECT_TRUE(run.out.shows({"Finished after 1 iterations.", "Final maximal parameter change: 0"}));
  EXPECT_TRUE(near(table.file("P").rows(), {{4.388889}, {2.050109}}, 1e-6));
  EXPECT_TRUE(table.file("R").shows({"1 12.0000 1.0000 12.5893 -0.5893 1.0000 4.0000"}));
  EXPECT_TRUE(
      table.file("D").contains("  YPRED[10.4] = c4 ,\n  RES  [10.4] = c5 ,\n  INT  [10.4] = c6 ,\n"
                               "  X [10.4] = c7 ,\n);\n"));
  // The file from dzub is itself a command file that defines the variables of the residual file.
  // Residuals of a fit with an intercept sum to zero.
  EXPECT_NEAR(table.run("cf=D;\n dstat=RES;").out.after("Sum of values").numbers_after("RES")[2], 0, 1e-4);
}

TEST(Lsreg1, BuckleyJamesOnStanford) {
  const Scratch folder;
  // The run cut short by mxit=1 checks the path of the iteration, not just its limit: the
  // intercept is still 6.92 there and 7.30 at the end.
  const Outcome run = folder.run(
      "nvar(dfile=stanford.dat, LogDays<8>=log(c1), Dead=c2, Age=c3);\n"
      "lsreg1(yl=LogDays, cen=Dead, mxit=1, tfmt=12.6, ppar=first)=Age;\n"
      "lsreg1(yl=LogDays, cen=Dead, tfmt=12.6, ppar=final)=Age;");
  EXPECT_TRUE(run.out.shows({"Finished after 2 iterations.", "Finished after 6 iterations."}));
  EXPECT_TRUE(near(folder.file("first").rows(), {{6.921846}, {-0.023016}}, 2e-6));
  EXPECT_TRUE(near(folder.file("final").rows(), {{7.304728}, {-0.031393}}, 2e-6));
}

TEST(Lsreg1, LocalKaplanMeierInOneDimensionAgreesWithTheMarginalEstimate) {
  const Scratch folder;
  // One is constant, so each case forms a unit with one level, and the joint method has a single
  // dimension to work in.
  const Outcome run = folder.run(
      "nvar(dfile=stanford.dat, LogDays<8>=log(c1), Dead=c2, Age=c3, Id=case, One=1);\n"
      "lsreg1(yl=LogDays, cen=Dead, tfmt=12.6, ppar=marginal)=Age;\n"
      "lsreg1(yl=LogDays, cen=Dead, opt=3, grp=Id,One, tfmt=12.6, ppar=local)=Age;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.contains("Option 3: joint estimation (method 2) of conditional expectations."));
  EXPECT_TRUE(near(folder.file("local").rows(), folder.file("marginal").rows(), 1e-6));
}

TEST(Lsreg1, RefusesCollinearOrMissingRegressors) {
  // Z is a combination of the intercept and X, hence rank 2 with three columns; tenths are inexact
  // in binary, so this holds only up to rounding. H is 5, 8, 10, 15 against Y = 5, 7, 8, 12: one
  // point and three intervals.
  const Table table("Y=c1, E=c2, X<8>=case/10, Z<8>=3*X+0.7, H<8>=c1+case-1", "5 1\n7 0\n8 1\n12 1\n");
  EXPECT_TRUE(
      table.with("lsreg1(yl=Y, cen=E)=X,Z;").failed_with("Error: X matrix is rank deficient, rank = 2"));
  EXPECT_TRUE(table.with("lsreg1(yl=Y, cen=E, ni=1);").failed_with("Error: need intercept or independent"));
  EXPECT_TRUE(table.with("lsreg1(yl=Y)=X;").failed_with("Error: need both, yl and cen parameters."));
  const Outcome interval = table.with("lsreg1(yl=Y, yh=H, cen=E)=X;");
  EXPECT_TRUE(interval.out.contains("Warning: interval cases are taken at their lower bound."));
}

}  // namespace
}  // namespace zub::test
