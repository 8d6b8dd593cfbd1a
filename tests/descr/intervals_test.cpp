// The commands on interval- and set-valued variables. The three intervals [1,3], [2,6], [5,8] are those of
// the reference case, whose extremes SciPy's SLSQP and an enumeration of the corners found; the others are
// worked by hand.

#include <numeric>
#include <random>

#include "descr/fixture.h"

namespace zub::test {
namespace {

Table three_intervals() { return Table("L=c1, U=c2", "1 3\n2 6\n5 8\n"); }

TEST(IntervalStatistics, BoundTheMeanAndTheVariance) {
  const Table three = three_intervals();
  EXPECT_TRUE(
      Table("L=c1, U=c2", "1 2\n3 5\n")
          .with("imean=L,U;")
          .out.shows({"Range of variable 1 5", "Minimum mean value 2.0000", "Maximum mean value 3.5000"}));
  EXPECT_TRUE(three.with("ivar(mxit=20000,nbox=5000)=L,U;")
                  .out.shows({"Best minimal function value 0.6667", "Best maximal function value 9.5556"}));
  // Points: both are the variance with divisor n, 42/27.
  EXPECT_TRUE(Table("L=c1, U=c1", "1\n2\n4\n")
                  .with("ivar(mxit=2000,nbox=500)=L,U;")
                  .out.shows({"Best minimal function value 1.5556", "Best maximal function value 1.5556"}));
}

TEST(IntervalStatistics, VarianceBoundsHoldWhenTheSearchIsCutShort) {
  const Numbers lower = {0, 1, 1.5, 4, 2}, upper = {2, 1.2, 5, 4.5, 7};
  const Outcome run =
      Table("L=c1, U=c2", "0 2\n1 1.2\n1.5 5\n4 4.5\n2 7\n").with("ivar(mxit=40,nbox=5000,fmt=14.8)=L,U;");
  ASSERT_TRUE(run.out.contains("boxes have not been processed"));
  const double low = run.out.numbers_after("best lower bound:").at(0);
  const double high = run.out.numbers_after("best upper bound:").at(0);

  std::mt19937 random(11);
  std::uniform_real_distribution<double> uniform(0, 1);
  for (int k = 0; k < 20000; ++k) {
    Numbers x;
    for (std::size_t i = 0; i < lower.size(); ++i) {
      const double u = uniform(random);
      x.push_back(k % 2 == 0 ? lower[i] + u * (upper[i] - lower[i]) : (u < 0.5 ? lower[i] : upper[i]));
    }
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / 5;
    double variance = 0;
    for (const double xi : x) variance += (xi - mean) * (xi - mean) / 5;
    ASSERT_GE(variance, low);
    ASSERT_LE(variance, high);
  }
}

TEST(IntervalStatistics, BoundTheSharesWithoutASearch) {
  const Table three = three_intervals();
  const Outcome run = three.with("igini(df=shares.txt,x=0.5,1,2.5,4,7,9)=L,U;");
  EXPECT_TRUE(run.succeeded());
  // At t = 1 the first case may take 1 while the others stay at 2 and 5.
  EXPECT_TRUE(near(
      three.file("shares.txt").rows(),
      {{0.5, 0, 0}, {1, 0, 0.125}, {2.5, 0, 0.5}, {4, 0.0667, 0.5833}, {7, 0.2727, 1}, {9, 1, 1}}, 1e-3));
  EXPECT_TRUE(Table("L=c1, U=c2", "0 0\n0 0\n").with("igini(x=1)=L,U;").out.shows({"1.0000 0.0000 0.0000"}));
}

TEST(IntervalStatistics, SayWhatIsWrong) {
  const Table three = three_intervals();
  const std::pair<const char*, const char*> faults[] = {
      {"imean=L,U,L", "Syntax error."},
      {"ivar(nbox=1)=L,U", "Exceeded maximum number of boxes."},
      {"igini=L,U", "Error: need x parameter."},
      {"igini(x=1)=M,U", "Error in case 1, found: -1,3"},
      {"imean=U,L", "Error in case 1, found: 3,1"},
      {"ivar=U,L", "Error in case 1, found: 3,1"},
  };
  for (const auto& [command, message] : faults) {
    EXPECT_TRUE(three.with("nvar(M=L-2);\n" + std::string(command) + ";").failed_with(message)) << command;
  }
}

TEST(IntervalDistributions, IdfGivesBoundsAndTheSelfConsistentEstimate) {
  const Table spans("L=c1, U=c2", "0 2\n1 3\n");
  const Outcome run = spans.with("idf(opt=2)=L,U;");
  EXPECT_TRUE(run.out.shows({"Idx Partition Lower Bound Upper Bound Mean DF",
                             "1 0.000000 0.000000 0.500000 0.000000", "2 1.000000 0.000000 1.000000 0.250000",
                             "3 2.000000 0.500000 1.000000 0.750000", "4 3.000000 1.000000 1.000000 1.000000",
                             "Tolerance for convergence: 0.001", "Convergence reached after"}));
  const Rows estimate = run.out.after("Value  Distribution").rows();
  ASSERT_EQ(estimate.size(), 4U);
  EXPECT_EQ(estimate.back()[1], 1);
  EXPECT_TRUE(
      Table("L=c1, U=c2", "1 3\n2 2\n").with("idf(opt=1)=L,U;").failed_with("Error in case 2, found: 2,2"));
  EXPECT_TRUE(Table("L<8>=c1, U<8>=c2", "2 2.00000003\n").with("idf(opt=1)=L,U;").succeeded());
}

TEST(IntervalDistributions, DiscreteSetsLeaveOutEmptyCases) {
  // [1,1], [1,2], [2,3] and a reversed case that has no value and must not count.
  const Table ranges("L=c1, U=c2", "1 1\n1 2\n2 3\n5 4\n");
  EXPECT_TRUE(ranges.with("iddf(opt=1)=L,U;")
                  .out.shows({"Range of variable 1 3", "1 0.333333 0.666667 0.500000",
                              "2 0.000000 0.666667 0.333333", "3 0.000000 0.333333 0.166667"}));
  // The second pass changes little enough for a large tolerance; the count leaves it out.
  EXPECT_TRUE(
      ranges.with("iddf(opt=2,tolf=0.5)=L,U;").out.shows({"Convergence reached after 1 iterations."}));
  const Outcome run = ranges.with("iddf(opt=2,tolf=1e-12,mxit=100000,df=ddf.txt)=L,U;");
  const Numbers estimate = ranges.file("ddf.txt").column(4);
  EXPECT_NEAR(estimate[0] + estimate[1] + estimate[2], 1, 1e-9);
  EXPECT_TRUE(Table("L=c1, U=c2", "2 1\n")
                  .with("iddf(opt=1)=L,U;")
                  .failed_with("Error: selection results in zero cases."));

  // Indicators of the values 1 to 3; the last case has none and must not count.
  const Table sets("A=c1, B=c2, C=c3", "1 1 0\n0 1 0\n0 1 1\n0 0 0\n");
  EXPECT_TRUE(sets.with("sddf(opt=1)=A,B,C;")
                  .out.shows({"1 0.000000 0.333333 0.166667", "2 0.333333 1.000000 0.666667",
                              "3 0.000000 0.333333 0.166667"}));
  // Every case can be 2, so the estimate puts everything there.
  EXPECT_TRUE(sets.with("sddf(opt=2,tolf=1e-9,mxit=10000)=A,B,C;").out.shows({"2 1.000000"}));
}

}  // namespace
}  // namespace zub::test
