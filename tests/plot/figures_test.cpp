// Lines and figures that are given by numbers.

#include <cmath>

#include "pictures.h"

namespace zub::test {
namespace {

TEST(Lines, TakeStepsNeedlesAndArrows) {
  const std::pair<std::string, std::string> cases[] = {
      {"dir=1", "28.35 28.35 m\n56.70 28.35 l\n56.70 85.05 l\n113.40 85.05 l\n113.40 85.05 l\nstroke\n"},
      {"dir=1,ns=1", "56.70 28.35 l\n56.70 85.05 m\n113.40 85.05 l\n"},
      {"dir=2,ns=1", "28.35 28.35 m\n28.35 85.05 m\n56.70 85.05 l\n"},
      {"r=1", "56.70 85.05 l\n0 -85.05 rl 0 85.05 rl\n"},
      {"dir=1,a=2,1", "stroke m\n 0.00 56.70\natan\nrotate\n 2.00  1.00 scale\n"},  // after a flat last step
      {"lt=0,gs=0.5",
       "28.35  0.00 m\n28.35 28.35 l\n56.70 85.05 l\n113.40 85.05 l\n113.40  0.00 l\ngsave\n"
       " 0.50 setgray fill grestore\nnewpath\n0.57 setlinewidth\ngrestore\n"},
      {"lw=0,s=9", "[] 0 setdash\n/ssiz 2.83 def\n%#symbol: 9 28.35 28.35  2.83\n"},
  };
  std::string script = ten_by_ten;
  for (const auto& [options, drawing] : cases) script += "plotp(" + options + ")=1,1,2,3,4,3;\n";
  const Plotted plot(script + "plotp(a=1,1)=1,1,1,1;");
  int number = 0;
  for (const auto& [options, drawing] : cases) EXPECT_TRUE(plot.object(++number).contains(drawing));
  EXPECT_TRUE(plot.object(++number).lacks("atan"));
}

TEST(Lines, AreClippedUnlessTheBoxMayGrow) {
  const Plotted clipped(ten_by_ten + "plotp=5,5,15,5;");
  EXPECT_NEAR(clipped.ink()[2], 433.5, 0.1);
  const Plotted free(ten_by_ten + "plotp(nc=1)=5,5,15,5;");
  EXPECT_NEAR(free.ink()[2], 575.25, 0.1);
  EXPECT_EQ(free.box()[2], 576);
}

TEST(Lines, KeepTheirDirectionToPointsFarOff) {
  // A user unit is 28.35 points: the ray to (1e7, 5e6) leaves the drawable square of 32768 points at half
  // height, and the way to the outlier (2, 1e8) leaves it a thousandth of a point right of its start.
  const Plotted plot("nvar(noc=3, X=case, Y=if(eq(X,2),1e8,1));\n" + ten_by_ten + R"(
      plotp=0,0,1e7,5e6;
      plot(r=1)=X,Y;)");
  EXPECT_TRUE(plot.object(1).contains(" 0.00  0.00 m\n32768.00 16384.00 l\n"));
  EXPECT_TRUE(
      plot.object(2).contains("28.35 28.35 m\n0 -28.35 rl 0 28.35 rl\n28.35 32768.00 l\n"
                              "56.70 32768.00 l\n0 -32768.00 rl 0 32768.00 rl\n"
                              "85.05 32768.00 l\n85.05 28.35 l\n"));
}

TEST(Lines, FiguresFarOffRenderAlikeAtEveryResolution) {
  // On this plot area a user unit is 340.2 points across and 226.8 up, from 150,460 on the page. Lines are
  // 0.57 points wide. The figures reach far beyond what PostScript interpreters can draw, and each shows
  // only its part inside the plot area, at its place, or nothing.
  const std::string unit_square = "psfile=p.ps;\npsetup(pxa=0,1,pya=0,1);\n";
  const struct {
    std::string figure;
    Numbers ink;  ///< on the page; none for an empty page
  } cases[] = {
      {"plotp=0,0,1e7,5e6", {150, 460, 490.2, 573.4 + 0.27}},  // leaves through the right edge
      {"plotp(gs=0.5,lw=0)=0,0,1e7,5e6", {150, 460, 490.2, 573.4}},
      {"ploto(xy=1000,0.5)=999.5", {320.1 - 0.29, 460, 320.1 + 0.29, 686.8}},  // looks like a line at 0.5
      {"ploto(xy=0.5,0.5,gs=0.5)=1e6", {150, 460, 490.2, 686.8}},              // covers the area
      {"plotk(sc=0.0001)=0.1,0.5,0.2,0.5,0.8,0.5", {184.02, 573.4 - 0.29, 422.16, 573.4 + 0.29}},
      {"plote(xy=0.5,-1000)=0.3,1000.5", {320.1 - 3.22 - 0.29, 460, 320.1 + 3.22 + 0.29, 573.4 + 0.29}},
      {"plotp(a=2,2,s=5)=0.2,0.5,1e6,-1e300", {218.04 - 2.84, 460, 218.04 + 2.84, 573.4 + 2.84}},
      {"ploto(xy=1e7,0.5)=1", {}},
      {"ploto(xy=0.5,0.5)=1e6", {}},  // all of it lies round the plot area
      {"plote(xy=0.5,1e7,gs=0)=1,9e6", {}},
      {"plotk(sc=30)=1e7,0,1e7,1", {}},
  };
  for (const auto& [figure, ink] : cases) {
    const Plotted plot(unit_square + figure + ";");
    for (const int resolution : {72, 600, 2400}) {
      const Numbers found = plot.ink_at(resolution);
      const double pixel = 72.0 / resolution;
      EXPECT_TRUE(same_box(found, ink.empty() ? Numbers{0, 0, 0, 0} : ink, pixel + 0.05))
          << figure << " at " << resolution << " dpi";
    }
    EXPECT_TRUE(plot.file().lacks("999999")) << figure;  // no position beyond the square is written
  }
  // Unclipped, a line from far off keeps its true way, and its head points along it.
  const Plotted arrow(unit_square + "plotp(nc=1,a=2,2)=1e300,0.5,0.5,0.5;");
  EXPECT_TRUE(arrow.object(1).contains("32768.00 113.40 l\n170.10 113.40 l\n"));
  EXPECT_TRUE(arrow.object(1).contains(" 0.00 -32768.00\natan\n"));  // pointing left
  for (const int resolution : {72, 600, 2400}) {
    EXPECT_TRUE(same_box(arrow.ink_at(resolution), {320.1, 573.4 - 4, 150 + 32768, 573.4 + 4},
                         72.0 / resolution + 0.1))
        << resolution;
  }
  std::string all = unit_square;
  for (const auto& [figure, ink] : cases) all += figure + ";\n";
  const Plotted page(all);
  for (const int resolution : {72, 600, 2400}) EXPECT_TRUE(page.renders_at(resolution)) << resolution;
}

TEST(Symbols, HaveTheirShapes) {
  // Each symbol is 2 units wide. It is probed in its middle and near two of its corners.
  std::string script = ten_by_ten + "plframe(gs=0.5);\n";
  for (int s = 1; s <= 17; ++s) script += "plotp(lt=0,s=" + std::to_string(s) + ")=1,9,2,9;\n";
  const Plotted plot(script + R"(
      pltext(s=11,fs=20,xy=5,1)=.;
      pltext(s=12,fs=20,xy=8,1)=.;
      pltext(s=16,fs=20,xy=5,5)=.;)");
  const struct {
    double x, y, middle, lower_left, upper_left;
  } symbols[] = {{2, 2, 0, 0, 0.5}, {5, 2, 1, 0.5, 1}, {2, 6, 0, 0.5, 0.5}};
  for (const auto& [x, y, middle, lower_left, upper_left] : symbols) {
    EXPECT_TRUE(
        near(Numbers{plot.gray_at(x, y), plot.gray_at(x - 0.7, y - 0.8), plot.gray_at(x - 0.7, y + 0.8)},
             {middle, lower_left, upper_left}, 0.01));
  }
}

TEST(Shapes, TakeTheRoomThatTheirNumbersSay) {
  const std::pair<std::string, Numbers> cases[] = {
      {"plframe(lw=0,gs=0)", {0, 0, 10, 10}},
      {"plrec(r=90,gs=0.5)=5,5,2,1", {4, 5, 5, 7}},
      {"ploto(xy=5,5)=2", {3, 3, 7, 7}},
      {"ploto(xy=5,5,gs=0.5)=2,180,270", {3, 3, 5, 5}},
      {"plote(xy=5,5)=4,0.056", {1, 4.944, 9, 5.056}},
      {"plote(xy=5,5)=0.1,4,90", {1, 4.9, 9, 5.1}},  // the pen is not stretched
      {"plotk(sc=90)=1,5,3,5,7,5", {1, 5, 7, 7}},
      {"plotk(sc=-90)=3,5,7,5", {3, 3, 7, 5}},
      {"plotk(sc=90)=5,7,5,3", {5, 3, 7, 7}},
      {"plotk(sc=90)=1,1,2,3,2,3", {1, 1, 2, 3}},
  };
  for (const auto& [command, user] : cases) {
    const Numbers page{150 + 28.35 * user[0], 460 + 28.35 * user[1], 150 + 28.35 * user[2],
                       460 + 28.35 * user[3]};
    EXPECT_TRUE(same_box(Plotted(ten_by_ten + command + ";").ink(), page)) << command;
  }
}

TEST(Shapes, TheBoxHoldsTheMitresOfTheirCorners) {
  // PostScript carries the outer edges of a corner of angle φ on to (w/2) / sin(φ/2) from its point, unless
  // that is more than ten half widths. Each figure lies outside the plot area, where nothing clips it.
  const std::string figures[] = {
      "pltext(s=10,lw=2,xy=5,12)=A",                     // the apex of a triangle: 2.24 half widths up
      "pltext(s=12,lw=2,xy=5,-2)=A",                     // the apex of one upside down
      "pltext(s=15,lw=2,xy=-2,5)=A",                     // the left corner of a diamond: 1.41 half widths
      "ploto(nc=1,lw=2,gs=0.5,xy=-1,5)=0.3,0,20",        // a slice of 20 degrees, 5.76 beyond its centre
      "plotp(nc=1,lw=2)=0,0,12,4,0,8",                   // a corner of 37 degrees, 3.16 half widths right
      "plotp(nc=1,lw=1)=0,0,1.1,10,2.2,0,3.3,10,4.4,0",  // a zigzag of corners of 12.6 degrees: 9.15
  };
  for (const std::string& figure : figures) {
    const Plotted plot(ten_by_ten + figure + ";");
    EXPECT_TRUE(holds(plot.box(), plot.ink())) << figure;
  }
  // A corner of 3.8 degrees is cut off, and the box holds the line by half its width around its points.
  const Plotted bevelled(ten_by_ten + "plotp(nc=1,lw=2)=0,0,12,0.4,0,0.8;");
  EXPECT_EQ(bevelled.box()[2], std::ceil(150 + 12 * 28.35 + 2.835));  // half of 2 mm
}

TEST(Shapes, KeepTheirSizeOnAnAxisFarFromZero) {
  const Plotted plot(
      "psfile=p.ps;\npsetup(pxlen=100,pxa=1e9,1000000010,pya=0,1);\nploto(xy=1000000005,0.5)=1;");
  EXPECT_TRUE(plot.object(1).contains("141.75 113.40 28.35  0.00 360.00 arc\n"));
}

TEST(Shapes, AnArcEndsInAnArrowAlongItsTangent) {
  const Plotted plot(ten_by_ten + "plotk(sc=30,a=1,1)=1,1,5,1;\nplotk(sc=-30,a=1,1)=5,1,1,1;");
  EXPECT_TRUE(plot.object(1).contains("141.75 28.35 m\ncurrentpoint\nstroke\nm\n-30.00 rotate\n"));
  EXPECT_TRUE(plot.object(2).contains("28.35 28.35 m\ncurrentpoint\nstroke\nm\n210.00 rotate\n"));
}

TEST(SmoothCurves, PassThroughTheirPoints) {
  const Plotted plot(ten_by_ten + R"(
      plotsp(df=line.txt,ns=4)=0,0,0,0,2,1;
      plotsp(df=loop.txt,sc=1,lw=0,s=9)=2,2,8,2,5,8;
      plotsp(gs=0.25,ns=5)=8,1,9,2,10,1;)");
  EXPECT_TRUE(near(plot.file("line.txt").rows(),
                   {{1, 0, 0}, {2, 0.5, 0.25}, {3, 1, 0.5}, {4, 1.5, 0.75}, {5, 2, 1}}));
  const Rows loop = plot.file("loop.txt").rows();
  ASSERT_EQ(loop.size(), 7);
  EXPECT_EQ(loop[6], (Numbers{7, 2, 2}));
  EXPECT_EQ(plot.gray_at(5, 5), 1);  // the symbol does not fill the curve that was not stroked
  EXPECT_NEAR(plot.gray_at(9, 0.5), 0.25, 0.01);
}

TEST(SmoothCurves, DoNotDependOnTheUnitsOfTheAxes) {
  // Eight years of the flow of the Nile (the data set Nile of R, from 1871). On the first page a year is
  // 100/21 mm long and a flow of 1000 is 100 mm; on the second both axes have the unit of a year. The curve
  // must lie alike on both pages, and keep within the years of its points.
  const std::string years = "1871,1120,1872,1160,1873,963,1874,1210,1875,1160,1876,1160,1877,813,1878,1230";
  const std::string in_years =
      "1871,15.12,1872,15.96,1873,11.823,1874,17.01,1875,15.96,1876,15.96,1877,8.673,1878,17.43";
  const Plotted plot(
      "psfile=p.ps;\npsetup(pxlen=100,pylen=100,pxa=1870,1891,pya=400,1400);\n"
      "plotsp(ns=10,df=flows.txt,fmt=20.12)=" +
      years + ";\npsetup(pxlen=100,pylen=100,pxa=1870,1891,pya=0,21);\n" +
      "plotsp(ns=10,df=years.txt,fmt=20.12)=" + in_years + ";");
  const Rows flows = plot.file("flows.txt").rows();
  const Rows same = plot.file("years.txt").rows();
  ASSERT_EQ(flows.size(), 71);
  ASSERT_EQ(same.size(), 71);
  for (std::size_t i = 0; i < flows.size(); ++i) {
    EXPECT_NEAR(flows[i][1], same[i][1], 1e-9) << i;
    EXPECT_NEAR((flows[i][2] - 400) * 21 / 1000, same[i][2], 1e-9) << i;
    EXPECT_TRUE(flows[i][1] >= 1871 && flows[i][1] <= 1878) << flows[i][1];
  }
}

TEST(Figures, WrongNumbersAreRefused) {
  const std::pair<std::string, std::string> cases[] = {
      {"plotp=1,2", "Error: need even number of points."},
      {"plotk=1,2,3,4,5", "Error: need even number of points."},
      {"plotsp=1,1,1,1", "Error: need at least two points."},
      {"plotk(sc=180)=1,2,3,4", "Syntax error."},
      {"ploto=1", "Syntax error."},
      {"ploto(xy=1,1)=2,90,90", "Syntax error."},
      {"plote(xy=1,1)=2,0", "Syntax error."},
      {"plrec=1,2,3", "Syntax error."},
  };
  for (const auto& [command, message] : cases) {
    const Scratch folder;
    EXPECT_TRUE(folder.run(ten_by_ten + command + ";").failed_with(message));
    EXPECT_TRUE(folder.file("p.ps").lacks("%#1"));
  }
}

}  // namespace
}  // namespace zub::test
