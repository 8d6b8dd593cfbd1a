// Plots of the data matrix and of functions.

#include "pictures.h"

namespace zub::test {
namespace {

// Cases 1 to 4 are the corners (8,2), (2,2), (8,8) and (2,8) of a square; case 5 is its centre
// (5,5), which a hull must leave out.
const std::string square_and_centre =
    "nvar(noc=5, X=if(eq(case,5),5,2+6*(case%2)), Y=if(eq(case,5),5,2+6*gt(case,2)));\n";

TEST(DataPlots, DrawTheSelectedCasesOrOneLineForEach) {
  // One axis unit is 28.35 points on the page. The selection X > 2 leaves (3,6) and (4,8) for the
  // first plot, hence 85.05 170.10 and 113.40 226.80.
  const Plotted plot("nvar(noc=4, X=case, Y=2*X);\n" + ten_by_ten + R"(
      plot(sel=gt(X,2))=X,Y;
      plotm(dir=1,sel=gt(X,2))=X,X,Y,Y;)");
  EXPECT_TRUE(plot.object(1).contains("setdash\n85.05 170.10 m\n113.40 226.80 l\nstroke\n"));
  // Object 1 is the first plot, so case n is object n + 1. Case 2 has its line although it fails
  // the sel of plotm.
  EXPECT_TRUE(plot.object(3).contains(" [case 2]\n"));
  EXPECT_TRUE(plot.object(3).contains("56.70 56.70 m\n113.40 56.70 l\n113.40 113.40 l\nstroke\n"));
  EXPECT_TRUE(plot.object(5).contains(" [case 4]\n"));
}

TEST(DataPlots, LeaveOutPointsThatAreNotNumbers) {
  // In case 1 Huge overflows to infinity, and infinity minus infinity is not a number. The other
  // cases keep Y = X, so the range starts at 2 and the regression slope is 1.
  const Plotted plot("nvar(noc=4, X=case, Huge<8>=if(eq(X,1),1e300*1e300,0), Y=Huge-Huge+X);\n" + ten_by_ten +
                     "plot(s=4,gs=0.5,nc=1)=X,Y;\nplotch=X,Y;\nplots=X,Y;\nxplot(opt=2)=X,Y;\nxreg=2;");
  EXPECT_TRUE(plot.outcome.out.shows({"X Min 2 Max 4", "beta 1.000"}));
  EXPECT_TRUE(plot.object(1).contains("setdash\n56.70 56.70 m\n"));
}

TEST(Hulls, RunAroundTheCasesAndGrowByMillimetres) {
  const Plotted plot(square_and_centre + ten_by_ten + R"(
      plotch=X,Y;
      plotch(ns=2,ic=10)=X,Y;
      plotch(lw=0,s=9)=X,Y;
      plotch(ns=2,sel=eq(case,5))=X,Y;
      psetup(pxlen=100,pylen=100,pxa(log=1)=1,16,pya=0,10);
      plotch(ns=2,ic=10)=X,Y;)");
  EXPECT_TRUE(plot.object(1).contains(
      "56.70 226.80 m\n56.70 56.70 l\n226.80 56.70 l\n226.80 226.80 l\n56.70 226.80 l\n"));
  // The hull has grown by 10 mm, which is 28.35 points: its sides move from 56.70 to 28.35 and
  // from 226.80 to 255.15.
  EXPECT_TRUE(plot.object(2).shows({"28.35 255.15 m", "28.35 28.35 l", "255.15 28.35 l"}));
  EXPECT_EQ(plot.gray_at(4, 4), 1);
  // A hull of the single case 5 cannot be smoothed. The run goes on, and the failed hull still
  // uses up number 4, so the next one is object 5.
  EXPECT_TRUE(plot.outcome.out.contains("Error (-3) in smoothing algorithm."));
  // On the logarithmic axis from 1 to 16, X = 8 lies at three quarters, 212.63 points. The 10 mm
  // are added after that, giving 240.98; growing in data units would end elsewhere.
  EXPECT_TRUE(plot.object(5).shows({"42.52 255.15 m", "240.98 28.35 l"}));
}

TEST(Hulls, AreSmoothedOnThePage) {
  // Y is ten times Z: a hull of X and Y on an axis of 0 to 100 must lie on the page as that of X and Z on
  // an axis of 0 to 10.
  const Plotted plot(square_and_centre + "nvar(Z=Y*10);\n" + ten_by_ten + R"(
      plotch(ns=4)=X,Y;
      psetup(pxlen=100,pylen=100,pxa=0,10,pya=0,100);
      plotch(ns=4)=X,Z;)");
  // The part before newpath repeats the command, which names different variables, so only the
  // drawing after it is compared.
  const auto drawing = [&](int number) { return plot.object(number).after("newpath\n").str(); };
  EXPECT_EQ(drawing(1), drawing(2));
}

TEST(Histogram, CountsValuesOnALimitUpwardOrDownward) {
  const Plotted plot("nvar(noc=4, X=case, W=case);\n" + ten_by_ten + R"(
      ploth(x=1,2,4,df=up.txt,dscal=8,gs=0.5)=X;
      ploth(x=1,2,4,df=down.txt,s=1,w=W,ns=1)=X;)");
  // The columns are the class limits, the count, the share and the height, which is share / width
  // * dscal: 0.75 / 2 * 8 = 3. The value 2 lies on a limit and goes up, yet 4 still belongs to the
  // last class.
  EXPECT_TRUE(near(plot.file("up.txt").rows(), {{1, 2, 1, 0.25, 2}, {2, 4, 3, 0.75, 3}}));
  // With s=1 the value 2 goes down, while 1 stays in the first class. The weights 1 + 2 = 3 and 3
  // + 4 = 7 replace the counts, and the height is 0.7 / 2 = 0.35.
  EXPECT_TRUE(near(plot.file("down.txt").rows(), {{1, 2, 3, 0.3, 0.3}, {2, 4, 7, 0.7, 0.35}}));
  EXPECT_TRUE(plot.file("up.txt").contains("# Frequency distribution: X\n# Scaling factor: 8\n"));
  EXPECT_TRUE(plot.object(1).contains("fill grestore\n56.70  0.00 m\n56.70 56.70 l\nstroke\n"));
  EXPECT_TRUE(plot.object(2).contains("113.40  0.00 l\nstroke\n"));
  EXPECT_NEAR(plot.gray_at(3, 2.5), 0.5, 0.01);
}

TEST(Density, SumsTheKernelOverItsWindow) {
  // By hand: the triangle of width 4 gives 1/2 at distance 0 and 1/4 at distance 1.
  const Plotted plot("nvar(noc=4, X=5-case);\n" + ten_by_ten + R"(
      plotd(x=0,2,9,k=2,d=4,dscal=20,gs=0.5,df=triangle.txt)=X;
      plotd(x=1.5,k=7,df=uniform.txt)=X;)");
  // At 2 the heights 1/2, 1/4 and 1/4 add up to 1; over four cases that is 0.25, times dscal 5.
  // The cases come in falling order, so the result must not depend on sorted data.
  EXPECT_TRUE(near(plot.file("triangle.txt").rows(), {{0, 1.25}, {2, 5}, {9, 0}}));
  EXPECT_TRUE(near(plot.file("uniform.txt").rows(), {{1.5, 0.5}}));
  // The maximum is reported before scaling, as 0.25 and not 5.
  EXPECT_TRUE(plot.outcome.out.contains("Max height of density: 0.25\n"));
  EXPECT_NEAR(plot.gray_at(2, 4), 0.5, 0.01);
}

TEST(FunctionPlots, DrawValuesAndDerivativesToTheEndOfTheRange) {
  const Plotted plot("nvar(noc=3, X=case);\n" + ten_by_ten + R"(
      plotf(rx=1(2)4,gs=0.5)=x*x/2;
      plotf1(rx=1(1)2)=x*x*x/3;
      plotf2(rx=1(1)2)=X*x*x*x/12;
      plotf=exp(10*x);)");
  // Steps of 2 from 1 reach 3, and the end of the range, 4, is added as a last point: 4 * 4 / 2 =
  // 8, or 226.80 points.
  EXPECT_TRUE(plot.object(1).shows({"28.35 14.18 m", "28.35 14.18 l", "85.05 127.58 l", "113.40 226.80 l"}));
  EXPECT_NEAR(plot.gray_at(3.5, 1), 0.5, 0.01);
  EXPECT_TRUE(plot.object(2).contains("28.35 28.35 l\n56.70 113.40 l\nstroke\n"));
  // The second derivative is X * x / 2. Summed over X = 1, 2, 3 it is 3x, so the line runs from 3
  // to 6.
  EXPECT_TRUE(plot.object(3).contains("28.35 85.05 l\n56.70 170.10 l\nstroke\n"));
  EXPECT_TRUE(plot.outcome.out.contains("Sum over 3 data matrix cases."));
  // exp(100) has no usable place on the page; the coordinate is capped at 32768.
  EXPECT_TRUE(plot.object(4).contains("283.50 32768.00 l\nstroke\n"));
}

TEST(ContourPlots, FillNestedPiecesSoThatAllAreSeen) {
  // The contours are circles around (5,5) with radii 2, 4 and about 6.3. The four probes fall into
  // the four bands between them, and the first two lie 0.1 on either side of the inner circle.
  const Plotted bowl(ten_by_ten + "plotc(tp=4,16,40,nn=40,20,gs=0.6)=(x-5)^2+(y-5)^2;");
  EXPECT_TRUE(
      near(Numbers{bowl.gray_at(6.9, 5), bowl.gray_at(7.1, 5), bowl.gray_at(9.1, 5), bowl.gray_at(0.2, 9.8)},
           {0.6, 0.4, 1, 0.2}, 0.01));
}

TEST(ContourPlots, DrawLinesAcrossTheFrame) {
  const Plotted plot(ten_by_ten + R"(
      plotc(x=5.5,-1,gs=0.5,nn=2,2)=y+0*x;
      plotc(tp=5,nn=4,1)=if(gt(x,6),1e7,y);
      plotc(tp=99)=x+y;
      psetup(pxlen=100,pylen=100,pxa(log=1)=1,100,pya=0,10);
      plotc(tp=10,nn=3,1)=x+0*y;)");
  // The line lies at 5.5 * 28.35 = 155.93; the level -1 is not reached within the frame.
  EXPECT_TRUE(plot.object(1).shows({"0.00 155.93 m", "283.50 155.93 l", "stroke"}));
  EXPECT_TRUE(plot.object(1).lacks("fill"));
  // Four columns put grid points at 5 and 7.5. The line y = 5 stops at x = 5, since the next cell
  // has corners of 1e7.
  EXPECT_TRUE(plot.object(2).contains("141.75 141.75 l\nstroke\n"));
  EXPECT_TRUE(plot.object(3).lacks("gsave"));
  // On a logarithmic axis from 1 to 100 the value 10 lies in the middle. Crossings are therefore
  // found in data units and only then moved to the page.
  EXPECT_TRUE(plot.object(4).contains("141.75 0.00 m\n141.75 283.50 l\n"));
}

TEST(DataPlots, FailWithoutLeavingAnObject) {
  const std::pair<std::string, std::string> cases[] = {
      {"plot=X", "Syntax error."},
      {"plotm=X,X,X", "Syntax error."},
      {"tsel=eq(X,1);\nplot=X,X", "Error: need at least two points."},
      {"plotch(sel=gt(X,9))=X,X", "Error: selection results in zero cases."},
      {"ploth(x=0,9)=X,X", "Error: there must be exactly one variable name."},
      {"ploth=X", "Error: need classes defined with x parameter."},
      {"ploth(x=1)=X", "Error: need non-empty classes."},
      {"ploth(x=0,5,5,9)=X", "Error: need non-empty classes."},
      {"ploth(x=2,9,df=table)=X", "Error: value in case 1 is 1 (less than 2)"},
      {"ploth(x=0,2)=X", "Error: value in case 3 is 3 (greater than 2)"},
      {"ploth(x=0,9,w=Falling)=X", "Error: found negative weight in case 3"},
      {"ploth(x=0,9,w=Zero)=X", "Error: sum of weights is zero."},
      {"plotd=X", "Error: need x parameter."},
      {"plotf=log(5-x)", "Can't evaluate function or derivatives."},
      {"plotf=x*y", "Error: there must be exactly one function argument."},
      {"plotc=x*y", "Syntax error."},
      {"plotc(tp=1)=x", "Error: there must be exactly two function arguments."},
      {"plotc(tp=1)=log(x-y)", "Can't evaluate function."},
  };
  for (const auto& [command, message] : cases) {
    // A fresh folder for each command, so that neither a plot nor a table from an earlier one can
    // hide a failure.
    const Scratch folder;
    // Falling is 1, 0, -1 and first turns negative in case 3; Zero gives weights that add up to
    // nothing.
    EXPECT_TRUE(folder.run("nvar(noc=3, X=case, Falling=2-X, Zero=0*X);\n" + ten_by_ten + command + ";")
                    .failed_with(message));
    EXPECT_TRUE(folder.file("p.ps").lacks("%#1"));
    // A histogram that fails on its data must not leave the table named by df behind.
    EXPECT_FALSE(folder.exists("table"));
  }
}

}  // namespace
}  // namespace zub::test
