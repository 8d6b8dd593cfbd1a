// Axes, grids and texts.

#include <cmath>

#include "pictures.h"
#include "plot/draw/ticks.h"
#include "plot/file/text.h"

namespace zub::test {
namespace {

Numbers values_of(double start, double end, const TickRule& rule) {
  Numbers values;
  const auto ticks = axis_ticks(start, end, rule);
  for (const Tick& tick : ticks.value()) values.push_back(tick.value);
  return values;
}

TEST(Ticks, ReachTheEndAndHitZeroAtAnyScale) {
  EXPECT_TRUE(near(values_of(0, 13, {10, 5}), {0, 2, 4, 6, 8, 10, 12}));
  EXPECT_TRUE(near(values_of(1, 40, {10, 9, true}), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40}));
  EXPECT_EQ(values_of(-0.3, 0.3, {0.1}).at(3), 0);
  EXPECT_EQ(values_of(-0.3, 0.3, {0.1}).size(), 7);
  EXPECT_EQ(values_of(0, 1e-11, {1e-12}).size(), 11);
  EXPECT_EQ(values_of(1e-12, 1e-9, {10, 0, true}).size(), 4);
  EXPECT_TRUE(values_of(1, 10, {1, 0, true}).empty());
  EXPECT_FALSE(axis_ticks(1, 2, {1e-20}));
  EXPECT_FALSE(axis_ticks(0, 1, {1, 1000000}));
}

// The counts beyond the cap were worked by hand.
TEST(Ticks, AreCountedAsTheyWouldBeMade) {
  const std::tuple<double, double, TickRule> cases[] = {
      {0, 13, {10, 5}},
      {0, 10, {1, 3}},
      {-0.3, 0.3, {0.1}},
      {0, 1e-11, {1e-12}},
      {1, 40, {10, 9, true}},
      {1, 1e6, {10, 4, true}},
      {1e-12, 1e-9, {10, 0, true}},
      {2, 50, {3, 7, true}},
      {0, 0, {1, 4}},
      {5, 1, {1}},
      {1, 10, {1, 0, true}},
      {0, 99999, {1}},
      {0, 9999.9, {0.1}},
      {1, 1e2, {1.0001, 2, true}},
  };
  for (const auto& [start, end, rule] : cases) {
    const auto ticks = axis_ticks(start, end, rule);
    EXPECT_EQ(tick_count(start, end, rule), static_cast<double>(ticks.value().size())) << start << " " << end;
  }
  EXPECT_EQ(tick_count(0, 10, {1e-6}), 10000001);
  EXPECT_EQ(tick_count(0, 1, {1, 1000000}), 1000001);
  EXPECT_TRUE(std::isinf(tick_count(0, 10, {1e-320})));
}

TEST(Axes, CarryTicksAndLabelsInsideTheBox) {
  const Plotted plot(ten_by_ten + R"(
      plxa(sc=5,ic=2);
      plya(sc=10,fmt=4.1);
      plya(sc=10,dir=1,tl=1,fs=0)=10,0,10,10;
      plxgrid=-1,10;
      plygrid(lt=6)=2;
      plabel=Title;
      pxlabel=Time;
      pylabel=Share;)");
  EXPECT_TRUE(plot.object(1).contains(
      "70.88  0.00 m\n0 -3.57 rl\nstroke\n141.75  0.00 m\n0 -5.10 rl\n%#stroke\n"
      "%#text: 141.75 -13.61  8.50 1 0 5\ngsave\n0 -8.50 rm\n(5) center\nshow\ngrestore\nstroke\n"));
  EXPECT_TRUE(plot.object(2).contains("2 0 10\ngsave\n-2.83 0 rm\n(10.0) adjust\n"));
  EXPECT_TRUE(plot.object(3).contains("283.50 283.50 m\n 2.83 0 rl\n%#stroke\nstroke\n"));
  EXPECT_EQ(plot.object(4).str(),
            " plxgrid=-1,10\n[1 3] 0 setdash\n0.14 setlinewidth\n 0.00 283.50 m\n283.50 283.50 l\nstroke\n");
  EXPECT_TRUE(plot.object(5).contains("56.70  0.00 m\n56.70 283.50 l\n"));
  EXPECT_TRUE(plot.object(8).shows({"%#text -19.85 141.75 10.21 1 90 Share"}));
  EXPECT_EQ(plot.box(), (Numbers{89, 433, 444, 764}));
  EXPECT_TRUE(same_box(plot.ink(), {123, 435, 438, 761}, 1));
}

// 1 + 1e9 ticks on 0..1; on 1..10 the factor 1.00001 gives 230259 major ticks after the first, as
// log(10) / log(1.00001) = 230259.7, each followed by one minor tick that ends below 10.
TEST(Axes, ImpossibleOnesLeaveNoObject) {
  const std::pair<std::string, std::string> cases[] = {
      {"plxa=1,2,3", "Syntax error."},
      {"plxa(sc=1e-9)", "Error: too many ticks on the axis: 1000000001 (at most 100000).\n"},
      {"plxa(sc=1e-320)", "Error: too many ticks on the axis (at most 100000).\n"},
      {"plya(sc=1.00001, ic=2)", "Error: too many ticks on the axis: 460520 (at most 100000).\n"},
      {"plya(sc=10)=0,0,0,10", "Error: a logarithmic axis must begin above 0.\n"},
      {"pltext=nowhere", "Syntax error."},
  };
  for (const auto& [axis, message] : cases) {
    const Plotted plot("psfile=p.ps;\npsetup(pxa=0,1,pya(log=1)=1,10);\n" + axis + ";");
    EXPECT_TRUE(plot.outcome.failed_with(message)) << axis;
    EXPECT_TRUE(plot.file().lacks("%#1"));
  }
}

TEST(Texts, CannotBreakOutOfTheirStrings) {
  const std::pair<std::string, std::string> cases[] = {
      {"f(x)", R"(FT (f\(x\)) )"},
      {R"(dir\)", R"(FT (dir\\) )"},
      {R"(a\) quit)", R"(FT (a\\\) quit) )"},
      {R"(a\\)b\212)", R"(FT (a\\\)b\212) )"},
      {"@x", "FT (@x) "},
      {R"(A\@1412@14)",
       "FT (A\\\\)\nshow\n/fsiz  9.00 def FS (\\141)\nshow\n/fsiz  9.00 def FT (2)\nshow\n"
       "/fsiz  9.00 def FS (\\14) "},
  };
  for (const auto& [text, postscript] : cases) {
    TextWriter out;
    write_text(out, text, 9, TextAlignment::left);
    EXPECT_EQ(out.text(), "/fsiz  9.00 def " + postscript + "show\n");
  }
}

TEST(Texts, InTwoFontsAreAlignedAsAWhole) {
  const std::string text = "=\"Hazard @154 of leaving, H\";";
  const Numbers left = Plotted(ten_by_ten + "pltext(xy=5,5)" + text).ink();
  const Numbers centred = Plotted(ten_by_ten + "pltext(xy=5,5,sc=1)" + text).ink();
  const Numbers right = Plotted(ten_by_ten + "pltext(xy=5,5,sc=2)" + text).ink();
  const double middle = 150 + 141.75;
  EXPECT_NEAR(left[0], middle, 0.5);
  EXPECT_NEAR((centred[0] + centred[2]) / 2, middle, 0.5);
  EXPECT_NEAR(right[2], middle, 0.5);
  EXPECT_NEAR(centred[2] - centred[0], left[2] - left[0], 0.1);
}

TEST(Texts, ASymbolInFrontIsSolidAndDropsTheRotation) {
  const Plotted plot(ten_by_ten + "plxgrid=5;\npltext(xy=1,1,s=8,r=30,sc=1)=Men;");
  EXPECT_TRUE(plot.object(2).contains("0.57 setlinewidth\n[] 0 setdash\n/ssiz 2.83 def\n"));
  EXPECT_TRUE(plot.object(2).shows({"%#symbol 8 19.85 31.19 2.83", "%#text 28.35 28.35 8.50 0 0 Men"}));
}

TEST(BoundingBox, HoldsAllInkAndLittleMore) {
  // Each drawing reaches out of the plot area of ten_by_ten, from 150,460 to 434,744. The box must hold
  // the ink that Ghostscript finds, and where the ink goes out, end less than a point beyond it.
  const std::string cases[] = {
      "plframe",                              // lines by half their width
      "pltext(xy=9.5,9)=Legend: flow",        // a text by the widths of its characters
      "pltext(xy=0,5,sc=2)=@141 and f(x)",    // aligned right, with a character of the Symbol font
      "pltext(xy=10,9,r=90)=Turned upward",   // and turned
      "plotp(nc=1,lt=0,s=4,fs=3)=0,0,10,10",  // symbols by their size
      "plotp(nc=1,lw=1)=5,5,12,13",           // a line by half its width, at its end
      "ploto(xy=10,10,nc=1,lw=1)=1",          // a circle
      "plotk(sc=90,nc=1)=1,9,9,9",            // an arc
      "plrec(r=45,lw=2,nc=1)=8,8,5,5",        // a rectangle, turned
      "plrec(lw=3,nc=1)=9,9,2,2",             // and its lines by half their width
      "plote(xy=9,9,nc=1,lw=2)=3,1,30",       // a turned ellipse
      "plg(node(n=1,gt=3,str=Job)=0,0,node(n=2,gt=2)=10,10,node(n=3)=10,0,edge(a=3,2)=1,2,"
      "edge(rd=5)=2,2)",  // nodes of a diagram, and a loop
  };
  for (const std::string& command : cases) {
    const Plotted plot(ten_by_ten + command + ";");
    const Numbers box = plot.box();
    const Numbers ink = plot.ink();
    EXPECT_TRUE(holds(box, ink)) << command;
    const Numbers area{150, 460, 434, 744};
    const Numbers tight{std::min(area[0], std::floor(ink[0])), std::min(area[1], std::floor(ink[1])),
                        std::max(area[2], std::ceil(ink[2])), std::max(area[3], std::ceil(ink[3]))};
    EXPECT_TRUE(same_box(box, tight, 1)) << command;
  }
}

}  // namespace
}  // namespace zub::test
