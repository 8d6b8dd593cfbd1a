// Reference values: worked by hand, and weights against repeated cases.

#include "descr/fixture.h"

namespace zub::test {
namespace {

const char* const weighted_records = "1 2 1 0\n2 1 2 1\n4 7 1 0\n8 3 3 1\n";
// These are the weighted records written out as often as W says, 1 + 2 + 1 + 3 = 7 lines, with W
// itself set to 1.
const char* const repeated_records = "1 2 1 0\n2 1 1 1\n2 1 1 1\n4 7 1 0\n8 3 1 1\n8 3 1 1\n8 3 1 1\n";
const char* const variables = "X=c1, Y=c2, W=c3, G=c4";

TEST(Dstat, SummariesByGroupInTableFileAndMatrix) {
  const Table table(variables, weighted_records);
  // The first dstat runs before cwt= and is unweighted, with mean 15/4 = 3.75. A group consists of
  // the cases where its variable is not zero: for G these weigh 2 + 3 = 5 and sum to 2*2 + 3*8 =
  // 28, mean 5.6, while W is positive throughout and selects all seven, mean 33/7.
  const Outcome run = table.with("dstat=X;\n cwt=W;\n dstat(grp=G,W, df=out, mppar=M)=X;\n mpr(M)=matrix;");
  EXPECT_TRUE(run.out.contains("Variable    Minimum    Maximum       Mean   Std.Dev.    Sum of values\n" +
                               std::string(69, '-') +
                               "\nX            1.0000     8.0000     3.7500     3.0957          15.0000\n"));
  EXPECT_TRUE(run.out.shows({"Group: G", "X 2.0000 8.0000 5.6000 3.2863 28.0000", "Group: W"}));
  EXPECT_TRUE(table.file("out").shows({"Group: G", "1 2.0000 8.0000 5.6000 3.2863 28.0000"}));
  EXPECT_TRUE(
      near(table.file("matrix").rows(), {{0, 2, 8, 5.6, 3.2863, 28}, {1, 1, 8, 4.7143, 3.1997, 33}}, 1e-4));
}

TEST(Dstat, SelectionsOfOneCaseAndOfNone) {
  const Table table(variables, weighted_records);
  // A single case has no spread to estimate, as n - 1 is zero; the deviation is reported as 0. An
  // empty selection gives a line of zeros and not an error.
  EXPECT_TRUE(table.with("dstat(sel=eq(X,4))=Y;").out.shows({"Y 7.0000 7.0000 7.0000 0.0000 7.0000"}));
  EXPECT_TRUE(table.with("dstat(sel=eq(X,5))=Y;").out.shows({"Y 0.0000 0.0000 0.0000 0.0000 0.0000"}));
  EXPECT_TRUE(table.with("cwt=W;\n dstat(sel=G);").failed_with("Cannot use case weights with sel option."));
}

TEST(Quant, InterpolatesBetweenRanks) {
  const Table table(variables, weighted_records);
  const Outcome run = table.with("quant(df=out)=X;\n quant(sel=eq(X,5))=Y;");
  // No case weights are set here, so X has the four values 1, 2, 4, 8. A quantile lies at rank
  // p(n+1): the median at 2.5 is halfway between 2 and 4, and p = 0.75 at 3.75 gives 4 + 0.75*4 =
  // 7. Ranks below 1 or above 4 take the end values.
  EXPECT_TRUE(near(table.file("out").rows(), {{1, 1, 1.25, 1.5, 2, 3, 4, 6, 7, 8, 8}}));
  EXPECT_TRUE(run.out.contains("Y         number of cases is zero."));
}

TEST(Weights, CountLikeRepeatedCases) {
  const Table weighted(variables, weighted_records);
  const Table repeated(variables, repeated_records);
  for (const std::string command : {"dstat(df=out)=X,Y;", "cov(df=out)=X,Y,G;", "corr(df=out)=X,Y,G;",
                                    "freq(df=out)=G,X;", "freq2(df=out)=G,X;", "segr(g=G, df=out)=Y;"}) {
    // Both runs must succeed before the files are compared, because the name "out" is reused and a
    // failed command could leave the file of the previous round.
    ASSERT_TRUE(weighted.with("cwt=W;\n" + command).succeeded());
    ASSERT_TRUE(repeated.with(command).succeeded());
    EXPECT_EQ(weighted.file("out").str(), repeated.file("out").str()) << command;
  }
}

TEST(Covariance, TriangleLayoutsAndConstants) {
  // C is a constant that binary floating point cannot represent exactly, so its computed variance
  // may come out as a tiny number instead of zero. The correlations with it are expected to be the
  // marker -2.
  const Table table("X=c1, Y=c2, C<8>=0.1+0*c1", weighted_records);
  const Outcome run = table.with("cov(df=cov, prn=2)=X,Y;\n corr(df=corr);");
  EXPECT_TRUE(run.out.contains(
      "             X       Y \n----------------------\nX       9.5833 \nY       2.4167  6.9167 \n"));
  // The file of the first command holds just the element below the diagonal, although the printed
  // table shows the diagonal too. The second command names no variables and takes all three.
  EXPECT_TRUE(near(table.file("cov").rows(), {{2.4167}}));
  EXPECT_TRUE(near(table.file("corr").rows(), {{1}, {0.2968, 1}, {-2, -2, 1}}));
  EXPECT_TRUE(table.with("cov=X;").failed_with("needs at least two variables"));
}

TEST(Covariance, WeightsThatSumToOneAndManyCases) {
  const Outcome run = run_script(
      "nvar(noc=1300, X=case, Y=1e6-2*case, W=1+0*case);\n cov(fmt=12.2)=X,Y;\n"
      "cwt(wnorm=1)=W;\n corr=X,Y;\n dstat=X;");
  EXPECT_TRUE(run.out.shows(
      {"X 140941.67", "Y -281883.33 563766.67", "Y -1.0000 1.0000", "X 1.0000 1300.0000 650.5000"}));
}

TEST(Atab, ClassesHoldTheirLowerLimit) {
  const Table table(variables, weighted_records);
  table.with(
      "cwt=W;\n atab(x=0,2,3,4,9,10, mppar=A)=X,Y;\n mpr(A)=all;\n atab(x=2,3,4, r=1, mppar=B)=X;\n "
      "mpr(B)=filled;");
  // The last class holds two records of total weight 4, so its means are (4 + 3*8)/4 = 7 for X and
  // (7 + 3*3)/4 = 4 for Y.
  EXPECT_TRUE(near(table.file("all").rows(),
                   {{0, 2, 1, 1, 1, 2}, {2, 3, 1, 2, 2, 1}, {3, 4, 0, 0, 0, 0}, {4, 9, 2, 4, 7, 4}}));
  EXPECT_TRUE(near(table.file("filled").rows(), {{0, 2, 1, 1, 1}, {2, 3, 1, 2, 2}, {4, 0, 2, 4, 7}}));
  EXPECT_TRUE(table.with("atab=X;").failed_with("need classes"));
  EXPECT_TRUE(table.with("atab(x=1)=X,Y,W;").failed_with("need one or two variables"));
  EXPECT_TRUE(table.with("atab(x=4,2)=X;").failed_with("Error: the class limits of x= must increase."));
}

TEST(Ineq, LeavesOutNegativeValues) {
  const Table table("A=c1, B=c2, C=c3, W=c4", "0 2 -1 1\n10 2 -1 3\n-3 2 -1 1\n");
  table.with("ineq(df=out)=A,B,C;\n cwt=W;\n ineq(df=weighted)=A;");
  // Without the -3, A has the values 0 and 10, mean 5. C has nothing but negative values and still
  // gets its row, filled with zeros.
  EXPECT_TRUE(
      near(table.file("out").rows(),
           {{1, 2, 0, 10, 5, 7.0711, 1.4142, 1}, {2, 3, 2, 2, 2, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0}}));
  // The weights 1 and 3 move the mean to 30/4 = 7.5, with variance (56.25 + 3*6.25)/3 = 25.
  EXPECT_TRUE(near(table.file("weighted").rows(), {{1, 2, 0, 10, 7.5, 5, 0.6667, 0.6667}}));
}

TEST(Segr, IndicesAndClassTable) {
  const Table table("Job=c1, G=c2, W=c3, Zero=0*c1, None=0*c1-1",
                    "1 0 3\n1 2 1\n2.5 0 1\n2 1 1\n3 1 2\n-4 0 9\n3 -1 9\n");
  // Job 2.5 is cut to class 2, and records with a negative Job or group are left out. The weighted
  // shares of the two groups over the classes are 3/4, 1/4, 0 and 1/4, 1/4, 2/4, so the index is
  // half the sum of their differences, 0.5.
  const Outcome run = table.with("cwt=W;\n segr(g=G, df=out, ptab=classes)=Job,None;\n segr(g=Zero)=Job;");
  EXPECT_TRUE(near(table.file("out").rows(), {{1, 3, 8, 4, 4, 0.5, 0.375, 0.625}}));
  EXPECT_TRUE(table.file("classes").shows(
      {"1 4.00 3.00 1.00 0.2500", "2 2.00 1.00 1.00 0.0000", "Total 8.00 4.00 4.00 0.5000"}));
  EXPECT_TRUE(run.out.contains("None     number of cases is zero."));
  // With Zero as the grouping variable one group is empty. The record whose G is -1 now counts,
  // which raises the total from 8 to 17.
  EXPECT_TRUE(run.out.contains("3      17.00      17.00       0.00 \n"));
  EXPECT_TRUE(table.with("segr=Job;").failed_with("no grouping variable"));
}

TEST(Brr, WritesTheDesignAndAlwaysTraces) {
  const Scratch folder;
  // The number of replications is a power of the second argument: 2^2 = 4 columns for three
  // strata, and 3^2 = 9 for two strata with three units. A row belongs to a stratum. With silent=1
  // the trace still appears but the note about the written matrix does not.
  const Outcome run = folder.run("silent=1;\n brr(ptab=two)=3,2;\n brr(ptab=three)=2,3;");
  EXPECT_TRUE(run.out.shows(
      {"Power of Galois field: 2", "Number of replications: 4", "Generating polynomial: 0 0 1"}));
  EXPECT_TRUE(run.out.lacks("Matrix written"));
  EXPECT_EQ(folder.file("two").str(), "1 0 1 0 \n0 1 1 0 \n1 1 0 0 \n");
  EXPECT_TRUE(near(folder.file("three").rows(), {{1, 0, 1, 2, 2, 0, 2, 1, 0}, {0, 1, 2, 2, 0, 2, 1, 1, 0}}));

  const std::pair<std::string, const char*> refused[] = {{"1,2", "strata less than 2"},
                                                         {"5,17", "not possible"},
                                                         {"5,4", "must be prime"},
                                                         {"1e30,2", "can't generate"}};
  for (const auto& [size, message] : refused)
    EXPECT_TRUE(folder.run("brr=" + size + ";").failed_with(message));
}

}  // namespace
}  // namespace zub::test
