// The x commands, which draw in one step.

#include "pictures.h"
#include "plot/quick/fitted_system.h"

namespace zub::test {
namespace {

// A limit between two steps is rounded outwards, as 0.3 to 0 and 7.2 to 8. With a margin, a limit
// already on a step moves one further: 0 and 100 become -10 and 110. For 0 to 45 the step is 10 /
// 10 = 1, which gives -1 and 46.
TEST(RoundAxes, EncloseTheData) {
  const struct {
    double a, b;
    AxisFit fit;
    Numbers expected;
  } cases[] = {
      {0, 100, AxisFit::with_margin, {-10, 110, 10, 0}},  {0, 100, AxisFit::exact, {0, 100, 10, 0}},
      {0.3, 7.2, AxisFit::with_margin, {0, 8, 1, 0}},     {0, 45, AxisFit::with_margin, {-1, 46, 10, 10}},
      {-0.65, 0.25, AxisFit::exact, {-0.7, 0.3, 0.1, 0}}, {0, 1e20, AxisFit::exact, {0, 1e20, 1e19, 0}},
  };
  for (const auto& [a, b, fit, expected] : cases) {
    const RoundAxis axis = x_getaxval(a, b, fit);
    // The comparison is exact, so a limit of 0.3 must not come out as 3 * 0.1, which is a slightly
    // different double.
    EXPECT_EQ((Numbers{axis.low, axis.high, axis.tick_spacing, 1.0 * axis.tick_intervals}), expected);
  }
}

TEST(Xplot, FitsLinesAndAHullToTheCars) {
  // R: lm, quantreg::rq, lowess(f = 0.5, iter = 2, delta = 0) and chull; on the page, 14.79 points are one
  // mile an hour and 1.745 one foot.
  const Plotted plot(R"(
      nvar(dfile=cars.dat, Speed=c1, Distance=c2);
      psfile=unused.ps;
      xplot=Speed,Distance;
      xreg=2;
      xreg=3;
      xreg;
      xconh;)");
  EXPECT_TRUE(
      plot.outcome.out.shows({"Current PostScript file will be closed", "X axis 3 26", "Y axis 0 130",
                              "rank 2 alpha -17.5791 beta 3.93241 norm of residuals 106.553",
                              "rank 2 alpha -11.600 beta 3.400 sum of residuals 563.800", "sigma 0.5"}));
  // The file had no coordinate system, so xplot closes it, complete with its showpage, and starts
  // xplot.ps.
  EXPECT_TRUE(plot.file("unused.ps").contains("showpage"));
  // The least squares line starts at the slowest car, 4 miles an hour: (4 - 3) * 14.79 = 14.79
  // across and (-17.58 + 4 * 3.932) * 1.745 = -3.23 up, below the plot area.
  EXPECT_TRUE(plot.file("xplot.ps")
                  .shows({"%#2 plya", "%#symbol 1 14.79 3.49 1.84", "%#4 xreg 2 group 1", "14.79 -3.23 m",
                          "%#6 xreg", "177.50 63.99 l", "%#7 xconh", "310.62 209.35 m", "162.70 139.57 l"}));
}

TEST(Xplot, GivesEachGroupAStyle) {
  // In group 2, x does not vary; in group 0, several lines have the least absolute deviations.
  const Plotted plot("nvar(noc=8, G=if(gt(case,4),0,2.5), X=if(G,1,1+gt(case,6)), Y=1+case%2);\n" +
                     ten_by_ten + R"(
      xplot=X,Y,G;
      xplot(opt=2,lt=9)=X,Y,G;
      xreg=3;
      xconh(lt=4);)");
  // The group value 2.5 counts as 2. In group 0 both x values have points at y = 1 and 2, so each
  // pair adds at least 1 to the sum of residuals.
  EXPECT_TRUE(plot.outcome.out.shows(
      {"Number of groups 2 0 2", "Using current plot file p.ps", "sum of residuals 2"}));
  EXPECT_TRUE(plot.outcome.out.lacks("Group   2"));
  // Groups are drawn in ascending order, although the data begin with group 2.
  EXPECT_TRUE(plot.object(1).shows({"group 0", "%#symbol 11 28.35 56.70"}));
  EXPECT_TRUE(plot.object(2).shows({"group 2", "%#symbol 13 28.35 56.70"}));
  EXPECT_TRUE(plot.object(3).contains("[9 4] 0 setdash"));
  EXPECT_TRUE(plot.object(4).contains("[] 0 setdash"));
  EXPECT_TRUE(plot.object(7).contains("[1 5] 0 setdash"));
}

TEST(Xplot, DrawsWhatItCan) {
  const Plotted plot("nvar(noc=101, X=case+10);\n" + ten_by_ten + "xplot=X,X;\npsclose;\nxplot=X,X,X;");
  // The values run from 11 to 111. None lies on the axes from 0 to 10, so the first plot stays
  // empty; the second makes its own axes but takes only the first 100 groups, up to 110.
  EXPECT_TRUE(plot.outcome.out.shows(
      {"Empty intersection", "exceeded max number of groups", "Number of groups 100"}));
  EXPECT_TRUE(plot.file().lacks("%#1"));
  EXPECT_TRUE(plot.file("xplot.ps").contains("[group 110]"));
}

TEST(Xplotf, GroupsByColumnsOrByFirstAppearance) {
  Plotted plot("");
  plot.folder.write("in.dat", "# x y group\n0,1,7\n\n5; 2 3\n10 4 7.5\n");
  plot.run("xplotf(cn=1,2,3,opt=2)=in.dat;\n" + ten_by_ten + "xplotf(gn=3,opt=2)=in.dat;");
  EXPECT_TRUE(plot.outcome.out.shows({"Line plot File in.dat Columns 1 2 3", "groups 2 1 2", "X axis 0 10",
                                      "Y axis 1 8", "Group definition by column 3", "groups 2 7 3"}));
  // Column 3 holds 7, 3 and 7.5, and 7.5 falls into group 7. That group joins the first and last
  // records, (0,1) and (10,4).
  EXPECT_TRUE(plot.object(1).contains(" 0.00 28.35 m\n283.50 113.40 l\nstroke\n"));
  EXPECT_TRUE(plot.run("xplotf(cn=1,4)=in.dat;").failed_with("Error: can't read c4 in record 2."));
  EXPECT_TRUE(plot.run("xplotf(cn=1,2,3,gn=3)=in.dat;").failed_with("cn must provide exactly two columns."));
  EXPECT_TRUE(plot.run("xplotf(cn=0,1)=in.dat;").failed_with("Syntax error."));
  EXPECT_TRUE(plot.run("xplotf=/dev/null;").failed_with("Error: file contains no data records."));
}

TEST(Xf, ReachesTheEndOfItsRange) {
  const Plotted plot("xf(rx=0(0.1)10)=x*x;\nxf(rx=0(1)2)=x;\npsclose;\nxf(rx=0(3)10)=x;");
  // The maximum of 100 needs x = 10 itself, even though steps of 0.1 do not add up exactly. In the
  // current system the second call covers the whole axis up to 10, not its own range to 2. Steps
  // of 3 end at 9.
  EXPECT_TRUE(plot.outcome.out.shows({"Y Min 0 Max 100", "X axis 0 10", "Y axis 0 100", "Y Min 0 Max 10",
                                      "Using current PostScript file xplot.ps", "Y Min 0 Max 9"}));
}

TEST(Xdens, SetsTheBarsSideBySide) {
  const Plotted plot("nvar(noc=4, A=gt(case,1), B=1-A);\nxdens(opt=2,pxlen=30,pylen=30,lw=1)=A,B;");
  EXPECT_TRUE(plot.outcome.out.shows({"X axis -1 2", "Y axis 0 3"}));
  // A unit is 85.05 / 3 = 28.35 points. A is 0 once and 1 three times, B the reverse. The bars of
  // B stand 5.67 points further right, at 34.02 and 62.37, so they do not hide those of A.
  EXPECT_TRUE(plot.file("xplot.ps")
                  .shows({"%#3 A B A", "28.35 28.35 l", "56.70 85.05 l", "%#4 A B B", "1 2 0 setdash",
                          "34.02 85.05 l", "62.37 28.35 l"}));
}

TEST(QuickPlots, FailuresLeaveThePlotFilesAlone) {
  const Plotted plot(R"(
      ierr;
      nvar(noc=3, X=case, Half=X/2, One=1);
      xplot=One,X;
      xreg;
      xf=log(5-x);
)" + ten_by_ten + R"(
      xdens=X,Half;
      xplot=X,X;
      xopen=script.cf;
      xconh;)");
  // The failed xdens leaves p.ps current, so the next xplot can use it. The failed xopen leaves no
  // file current, which is why xconh is refused despite the plot before it.
  EXPECT_TRUE(
      plot.outcome.out.shows({"can't create a coordinate system", "no current scatter plot",
                              "Can't evaluate function for x 5.005", "can't create frequency distribution",
                              "Using current plot file p.ps", "need PostScript output file"}));
  EXPECT_FALSE(plot.folder.exists("xplot.ps"));
}

}  // namespace
}  // namespace zub::test
