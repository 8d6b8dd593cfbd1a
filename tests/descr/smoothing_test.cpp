// The smoothers themselves are tested with the numerical library. Reference values: worked by hand.

#include "descr/fixture.h"

namespace zub::test {
namespace {

// Y equals X except for the spike of 9 at X = 3, which makes the effect of a smoother easy to work
// out by hand.
Table series() { return Table("X=c1, Y=c2", "1 1\n2 2\n3 9\n4 4\n5 5\n"); }

// Scripts that draw start with this: it opens the plot file and sets axes from 0 to 6 and from 0
// to 10.
const std::string plot = "psfile=plot.ps;\n psetup(pxa=0,6, pya=0,10);\n";

TEST(SeriesSmoothers, ListEachVariable) {
  const Table table = series();
  // The weights are given from the centre outwards and mirrored. At X = 3 the average is 0.25*2 +
  // 0.5*9 + 0.25*4 = 6, and at the ends the end value is repeated: 0.25*1 + 0.5*1 + 0.25*2 = 1.25.
  // The second command takes running medians of three over the four selected cases, so 9 becomes
  // the median of 2, 9 and 4.
  const Outcome run = table.with("sma(gss=0.5,0.25, opt=2, df=out)=X,Y;\n smd(sm=[3], sel=gt(X,1))=Y;");
  EXPECT_TRUE(
      run.out.shows({"Weights: 0.25 0.5 0.25", "Sum of weights: 1", "10 records written", "Variable: Y",
                     "Number of selected cases: 4", "0 2 9.0000 4.0000", "0 3 4.0000 5.0000"}));
  EXPECT_TRUE(table.file("out").shows({"Var: X", "0 1 1.0000 1.2500", "Var: Y", "1 3 9.0000 6.0000"}));
}

// The options have to be checked before the output file is opened, since opening it for writing
// would already destroy its old contents.
TEST(SeriesSmoothers, BadOptionsLeaveTheFileAlone) {
  const Table table = series();
  table.write("out", "kept");
  const std::pair<std::string, const char*> cases[] = {{"sma(gss=1", "at least two weights"},
                                                       {"sma(gss=1,-1", "negative weights"},
                                                       {"smd(opt=2", "Syntax error."},
                                                       {"smd(sm=[3t5]", "Syntax error: [3t5]"}};
  for (const auto& [start, message] : cases)
    EXPECT_TRUE(table.with(start + ", df=out)=Y;").failed_with(message));
  EXPECT_EQ(table.file("out").str(), "kept");
}

TEST(Spl, InterpolatesByDefaultAndWritesAtPointsOrOnAGrid) {
  // The records are out of order on purpose, as the results come sorted by X. Y is the square of
  // X, so the slope is 2X and the second derivative 2: at 0.1 the grid expects 0.01, 0.2 and 2.
  const Table table("X=c1, Y=c1*c1, W=c2", "3 1\n0 2\n1 1\n2 1\n4 1\n");
  const Outcome run =
      table.with("spl(df=points)=X,Y,W;\n spl(rx=-1(0.1)0.3, df=grid)=X,Y;\n spl(rx=3(0.5)9, df=end)=X,Y;");
  EXPECT_TRUE(run.out.shows({"interpolating spline", "Actual number of knots: 8", "5 records written"}));
  EXPECT_TRUE(near(table.file("points").rows()[0], {1, 0, 0, 0, 0, 2, 2}));
  EXPECT_TRUE(
      near(table.file("grid").rows(),
           {{1, 0, 0, 0, 2}, {2, 0.1, 0.01, 0.2, 2}, {3, 0.2, 0.04, 0.4, 2}, {4, 0.3, 0.09, 0.6, 2}}));
  // Grid points outside the data are dropped: of 3, 3.5 and so on up to 9, those up to the largest
  // X, 4, remain.
  EXPECT_TRUE(near(table.file("end").column(1), {3, 3.5, 4}));

  // The interpolating spline above needed 8 knots, one more than is allowed here.
  EXPECT_TRUE(table.with("spl(max=7)=X,Y;").failed_with("Error (-2): exceeded max number of knots."));
  // W repeats the value 1, so it cannot serve as the abscissa.
  EXPECT_TRUE(table.with("spl=W,Y;").failed_with("strictly ascending"));
  // The third variable is the weight, and X is 0 in the second record.
  EXPECT_TRUE(table.with("spl=X,Y,X;").failed_with("weight in case 2"));
}

TEST(Npreg, WindowsIncludeBothEndsAndEmptyOnesAreSkipped) {
  const Table table = series();
  // A window of width d=2 around 2 runs from 1 to 3 and holds three points because both ends
  // count. The one around 9 is empty and gives no row, but the row for 4.5 keeps the number 3 of
  // its place in x=.
  table.with("npreg(x=2,9,4.5, d=2, k=2, df=means)=Y,X;\n npreg(opt=2, x=2, d=2, df=quantiles)=Y,X;");
  EXPECT_TRUE(near(table.file("means").rows(), {{1, 2, 3, 2, 2, 4.3589}, {3, 4.5, 2, 4.5, 4.5, 0.7071}}));
  // Quantiles interpolate at rank p(n+1). For the values 1, 2, 9 and p = 0.6 the rank is 2.4,
  // which gives 2 + 0.4*7 = 4.8.
  EXPECT_TRUE(near(table.file("quantiles").rows(), {{1, 2, 3, 2, 1, 1, 1, 1.2, 1.6, 2, 4.8, 7.6, 9, 9, 9}}));
  EXPECT_TRUE(table.with("npreg(opt=4, df=out)=Y,X;").failed_with("need points"));
  EXPECT_TRUE(table.with("npreg(x=1)=Y,X;").failed_with("need an output file"));
}

TEST(Npreg, TheDescriptionReadsTheSharesBack) {
  const Table table("X=c1, Y=c2", "1 1.2\n1 1.7\n1 -2\n1 3\n");
  // Values are cut to whole categories, so 1.2 and 1.7 both count as 1 and have a share of 2/4.
  // The description written by dzub= is then run as commands, where category -2 must appear as Y_2
  // because a minus sign cannot be part of a name.
  const Outcome run =
      table.with("npreg(opt=3, x=1, df=out, dzub=read)=Y,X;\n clear;\n cf=read;\n dstat=Y_2,Y1;");
  EXPECT_TRUE(run.out.shows({"Categories: -2 1 3", "Y_2 0.2500", "Y1 0.5000"}));
  EXPECT_TRUE(table.file("read").contains("  Y1   [10.4] = c6 , # frequency of Y=1\n"));
}

TEST(Scplot, DrawsAndWritesTheCurvesOfNpreg) {
  const Table table = series();
  const Outcome run =
      table.with(plot +
                 "scplot(opt=3, s=5, sig=0.9, df=lowess)=X,Y;\n scplot(opt=4, r=3, df=midmeans)=X,Y;\n"
                 "npreg(opt=4, x=0, sig=0.9, d=0.1, df=lowess2)=Y,X;\n"
                 "npreg(opt=5, x=0, r=3, df=midmeans2)=Y,X;");
  EXPECT_TRUE(run.succeeded());
  // Both commands must write identical text, although scplot takes X first and npreg takes Y
  // first.
  EXPECT_EQ(table.file("lowess").str(), table.file("lowess2").str());
  EXPECT_EQ(table.file("midmeans").str(), table.file("midmeans2").str());
  // The three neighbours of X = 3 have the values 2, 9 and 4, whose mean is 5.
  EXPECT_TRUE(near(table.file("midmeans").rows()[2], {3, 3, 9, 3, 5, 2, 9}));
  EXPECT_TRUE(table.file("plot.ps").shows(
      {"scplot opt=3", "%#symbol: 5", "stroke", "scplot opt=4", "stroke", "stroke", "stroke"}));
}

TEST(Scplot, ASunflowerHasAPetalForEachPoint) {
  const Table table = series();
  // The grid nn=1,2 splits the area into a lower and an upper cell. Three of the selected points
  // fall into the lower one, which gets three petals 120 degrees apart, and the single point at Y
  // = 9 is drawn as a plain symbol.
  table.with(plot + "scplot(opt=2, nn=1,2, fss=4, sel=lt(X,5))=X,Y;");
  const Text object = table.file("plot.ps").after("scplot");
  EXPECT_TRUE(object.shows({"170.10 56.70 translate", "0.00 5.67 m", "-4.91 -2.83 m", "4.91 -2.83 m",
                            "170.10 170.10 translate", "%#symbol: 5"}));
}

TEST(Scplot, PetalsTakeTheLineType) {
  const Table table = series();
  table.with(plot + "scplot(opt=2, lt=5)=X,Y;");
  // The text before the scplot object is cut off, so that a dash pattern set for the axes could
  // not satisfy the test.
  EXPECT_TRUE(table.file("plot.ps").after("scplot").shows({"/ssiz", "[2 2] 0 setdash", "translate"}));
}

TEST(Scplot, AFailureLeavesNothingInThePlot) {
  const Table table = series();
  // There are five points, so r=5 is just too large. The error must come before any part of the
  // object reaches the plot file.
  EXPECT_TRUE(table.with(plot + "scplot(opt=4, r=5)=X,Y;").failed_with("r must be less"));
  EXPECT_TRUE(table.file("plot.ps").lacks("scplot"));
  EXPECT_TRUE(table.with(plot + "scplot(sel=eq(X,1))=X,Y;").failed_with("need at least two points"));
}

}  // namespace
}  // namespace zub::test
