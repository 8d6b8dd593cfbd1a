// The plot file, its coordinate systems, and the commands that read it back. Positions are worked out by
// hand at 2.835 points to the millimetre.

#include "pictures.h"

namespace zub::test {
namespace {

TEST(PlotFile, StatesItsSystemsAndItsBoundingBox) {
  const Plotted plot(R"(
      psfile=empty.ps;
      psfile=p.ps;
      psetup(pxa=0,1,pya=0,1);
      psetup(psorg=300,100,pxa(log=1)=1,1000,pya=20240101,20240131);
      psclose;)");
  // The second system uses the default size of 120 by 80 mm, which is 340.2 by 226.8 points.
  EXPECT_TRUE(
      plot.outcome.out.shows({"Current PostScript file will be closed", "X-axis 150 490 Y-axis 460 687",
                              "X axis 1 1000 logarithmic", "Closed current PostScript file p.ps"}));
  // Opening p.ps closes empty.ps, which never got a coordinate system and so keeps zeros in its
  // box line.
  EXPECT_TRUE(plot.file("empty.ps").contains("%%BoundingBox: 00000 00000 00000 00000\n"));
  // The box spans both systems although nothing is drawn in them: left and top come from the
  // first, at 150 and 460 + 226.8, bottom and right from the second, at 100 and 300 + 340.2.
  EXPECT_TRUE(plot.file().contains("%%BoundingBox:   150   100   640   687\n%%BeginProlog\n"));
  // The second origin is written as an offset from the first: 300 - 150 = 150 and 100 - 460 =
  // -360.
  EXPECT_TRUE(plot.file().contains("/xorg 150 def\n/yorg -360 def\n"));
  EXPECT_TRUE(plot.file().contains("%#Parameter: 300 100 120 80 1 20240101 1000 20240131 1 0 1 1 0\n"));
}

TEST(PlotFile, BoxFollowsScalingAndRotation) {
  const Plotted plot(R"(
      psfile=p.ps;
      psetup(pxa=0,1,pya=0,1,pxlen=4000,psscal=0.014,0.5,psrot=90,psorg=300,100);
      plframe;
      psetup(pxa=0,1,pya=0,1,psrot=30,psorg=400,300);
      plframe;)");
  // The third decimal matters: 4000 mm at a scale of 0.014 are 56 mm on the page, but at 0.01 they
  // would be 40.
  EXPECT_TRUE(plot.file().contains("/sfx 0.014 def\n/sfy  0.50 def\n"));
  EXPECT_TRUE(same_box(plot.box(), plot.ink(), 1.5));
}

TEST(PlotFile, FarPointsFitIntoTheBoxLine) {
  const Plotted plot(ten_by_ten + "plotp(nc=1)=-1e30,1,1e30,1e300;");
  // Five characters hold at least -9999 and at most 99999, so far values stop there and the line
  // keeps its width. The bottom is that of the plot area, since the lower point lies above it, at
  // 488.35.
  EXPECT_TRUE(plot.file().contains("%%BoundingBox: -9999   460 99999 99999\n%%BeginProlog\n"));
  EXPECT_TRUE(plot.object(1).contains("32768.00 32768.00 l\n"));
}

TEST(PlotFile, RefusedSystemsChangeNothing) {
  const std::pair<std::string, std::string> cases[] = {
      {"(pxa=0,99)", "Error: need logical coordinates"},
      {"(pxa=0,99,pya=5,5)", "Syntax error: pya=5,5)\n"},
      {"(pxa(log=1)=0,100,pya=0,1)", "Syntax error: pxa(log=1)=0,100,pya ...\n"},
      {"(pxa(log=2)=1,10)", "Syntax error: pxa(log=2)"},
      {"(pxlen=5,psrot=360)", "Syntax error: psrot=360)"},
      {"(psscal=1,0)", "Syntax error: psscal"},
      {"", "Syntax error: check brackets and semicolon."},
  };
  // With ierr the script goes on after an error, so one run can try each case and still draw at
  // the end.
  std::string script = "ierr;\n" + ten_by_ten;
  for (const auto& [items, message] : cases) script += "psetup" + items + ";\n";
  const Plotted plot(script + "plotp=1,1,2,2;");
  for (const auto& [items, message] : cases) EXPECT_TRUE(plot.outcome.out.contains(message));
  // A unit is still 28.35 points. Had a refused command left its pxa=0,99 behind, a unit would be
  // 283.5 / 99 = 2.86 points.
  EXPECT_TRUE(plot.object(1).contains("28.35 28.35 m\n56.70 56.70 l\n"));
}

TEST(PlotFile, ReportsWhatCannotBeDone) {
  EXPECT_TRUE(run_script("psetup(pxa=0,1,pya=0,1);").failed_with("Error: need a PostScript file."));
  EXPECT_TRUE(run_script("psfile=p.ps;\nplxa;").failed_with("need PostScript output file and coordinates."));
  EXPECT_TRUE(run_script("psfile=no/p.ps;").failed_with("Error: can't create: no/p.ps"));
  // The device /dev/full can be opened but fails on writing, which tells this error from the one
  // above.
  EXPECT_TRUE(run_script("psfile=/dev/full;").failed_with("Error: can't write: /dev/full"));
  // The shell removes p.ps while it is still the current file, so its box line can no longer be
  // filled in.
  EXPECT_TRUE(run_script(ten_by_ten + "$\"rm p.ps\";").failed_with("can't update bounding box information"));
}

// The first part ends in a scaled system with a logarithmic axis, which xopen has to recover from
// the file alone. The next line starts a third along x (10 of 30) and halfway up (10 between 1 and
// 100), then runs past the axis with nc=1, so the box has to grow from its recovered state too.
TEST(PlotObjects, AReopenedFileGoesOnAsIfItHadNeverBeenClosed) {
  const std::string first = ten_by_ten + R"(
      plframe;
      psetup(psorg=200,100,pxa=20240101,20240131,pya(log=1)=1,100,psscal=0.5,0.5);
      plya(sc=10);
)";
  const std::string second = R"(
      plotp(nc=1)=20240111,10,20240161,100;
      psetup(psorg=100,50,pxa=0,1,pya=0,1);
      plframe;)";
  const Plotted at_once(first + second);
  Plotted resumed(first);
  EXPECT_TRUE(
      resumed.run("xopen=p.ps;" + second).out.shows({"Origin PostScript x and y coordinates 200 100"}));
  // Only the text from the box line on is compared, not the header lines before it.
  EXPECT_EQ(resumed.file().after("%%BoundingBox").str(), at_once.file().after("%%BoundingBox").str());
}

// Object 2 keeps its number when 1 and 3 go, while the next frame takes 3 again because that was
// the last one.
TEST(PlotObjects, DeletingKeepsCoordinateBlocksAndFreesTheLastNumber) {
  const Plotted plot("xlog1;\n" + ten_by_ten + R"(
      xlog;
      plabel=One;
      psetup(psorg=100,100,pxa=0,1,pya=0,1);
      plframe;
      plabel=Three;
      xdelete=1,3,3,0,99;
      plframe(lt=2);
      xlog1;)");
  EXPECT_TRUE(plot.outcome.out.shows({"No current PostScript file", "No plot objects", "Ignored 3 99"}));
  EXPECT_TRUE(plot.outcome.out.contains("List of plot objects. \n  2: plframe\n  3: plframe(lt=2)\n"));
  EXPECT_TRUE(plot.file().lacks("One"));
  // The second psetup stands between objects 1 and 2. If it were deleted along with object 1, the
  // frames would be drawn at 150,460 instead of 100,100.
  EXPECT_TRUE(same_box(plot.ink(), {100, 100, 440.2, 326.8}));
}

TEST(PlotObjects, ListsOfNumbersTakeRanges) {
  const Plotted plot(ten_by_ten + R"(
      plotp=0(1)3;
      plframe;
      plframe(lt=2);
      plframe(lt=3);
      xdelete=3(1)2;
      plotp=1(1)2;)");
  // The range 0(1)3 stands for 0, 1, 2, 3, which makes the points (0,1) and (2,3).
  EXPECT_TRUE(plot.object(1).contains(" 0.00 28.35 m\n56.70 85.05 l\n"));
  // A range may also run downwards: 3(1)2 gives 3 and then 2.
  EXPECT_TRUE(plot.outcome.out.shows({"Deleting plot object(s) 3 2"}));
  EXPECT_TRUE(plot.file().lacks("%#2:"));
  EXPECT_TRUE(plot.file().lacks("%#3:"));
  EXPECT_TRUE(plot.file().shows({"%#4: plframe(lt=3)"}));
  EXPECT_TRUE(plot.outcome.out.contains("Error: need even number of points."));
}

TEST(PlotObjects, DamagedFilesAreRefusedAndLeftAlone) {
  const Plotted plot(ten_by_ten + "plframe;");
  const std::string good = plot.file().str();
  // If the part does not occur in the good file, erase throws, so a case cannot pass on an
  // undamaged copy.
  const auto without = [&](std::string_view part) {
    return std::string(good).erase(good.find(part), part.size());
  };
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {without("%%Creator"), "xopen=bad;", "Can't read parameters from: bad"},
      {without(" 0 0 1 1 0"), "xopen=bad;", "Can't read parameters from: bad"},
      {good.substr(0, 500), "xopen=bad;", "Can't read parameters from: bad"},
      {good.substr(0, good.size() - 14), "xopen=bad;", "Can't read parameters from: bad"},
      {good.substr(0, good.size() - 14), "dplot(fn=bad)=bad;", "Error"},
      {without("/yorg"), "dplot(fn=p.ps,bad)=bad;", "can't find bounding box, xorg or yorg"},
      {without("%%Creator"), "xshow=bad;", "Error: probably not a ZUB PostScript file."},
      {without("/xorg"), "xshow=bad;", "Error: can't find origin."},
  };
  for (const auto& [text, command, message] : cases) {
    plot.folder.write("bad", text);
    EXPECT_TRUE(plot.folder.run(command).out.contains(message));
    // Two of the dplot cases name the damaged file as input and output at once, so it must not be
    // emptied before the inputs have been checked.
    EXPECT_EQ(plot.file("bad").str(), text);
  }
  // The file is replaced between xopen and xdelete. The deletion reads it again, refuses it and
  // leaves no current file, so plframe fails as well instead of adding to the junk.
  const Outcome overwritten =
      plot.folder.run("ierr;\nxopen=p.ps;\n$\"echo junk >p.ps\";\nxdelete=1;\nplframe;");
  EXPECT_TRUE(overwritten.out.shows({"Can't read parameters", "need PostScript output file"}));
  EXPECT_EQ(plot.file().str(), "junk\n");
}

TEST(Dplot, MovesAndScalesEachFileAsAWhole) {
  // a.ps is 340 by 227 points; b.ps has two scaled systems that take 340 by 227 points as well.
  Plotted plot(R"(
      psfile=a.ps;
      psetup(pxa=0,1,pya=0,1);
      plframe(lw=0,gs=0);
      psfile=b.ps;
      psetup(pxa=0,1,pya=0,1,psscal=0.5,0.5,psorg=20,20);
      psetup(pxa=0,1,pya=0,1,psorg=359,246);
      plframe(lw=0,gs=0);
      psfile=blank.ps;
      psetup(pxa=0,1,pya=0,1);
      psclose;
      dplot(fn=blank.ps,b.ps,fn=blank.ps,pxlen=120,pylen=80,psorg=100,200)=all.ps;
      dplot(fn=b.ps,a.ps,pylen=40)=b.ps;
      dplot(fn=all.ps,blank.ps,pxlen=240,pylen=80,psorg=0,0)=nested.ps;)");
  // Each fn starts a row. Two files side by side are 680 points wide and two rows 454 high, so the
  // scales are 340.2 / 680 and 226.8 / 454.
  EXPECT_TRUE(
      plot.outcome.out.shows({"Row 1", "blank.ps bounding box 150 460 490 687 xorg 150 yorg 460", "Row 2",
                              "New bounding box 100 200 441 427", "xscale 0.500294 yscale 0.499559"}));
  // Row 1 is the upper one. The black frame begins 169.5 points into b.ps, whose cell starts at
  // 340, so its left edge is at 100 + 0.5003 * 509.5 = 355.
  EXPECT_TRUE(same_box(plot.ink("all.ps"), {355, 370, 440, 426}, 1));
  for (const char* name : {"all.ps", "b.ps", "nested.ps"}) EXPECT_TRUE(holds(plot.box(name), plot.ink(name)));
  // Here the output is also an input, so b.ps must be read before it is replaced. The right half
  // is the black frame of a.ps.
  EXPECT_TRUE(same_box(plot.ink("b.ps"), {95, 10, 350, 123}, 1));
  // The input all.ps was itself made by dplot. At a scale of about 1 its ink only moves by
  // -100,-200, from its old corner to 0,0.
  EXPECT_TRUE(same_box(plot.ink("nested.ps"), {255, 170, 340, 227}, 1.5));
}

TEST(Dplot, KeepsInkThatBeginsBelowTheOriginInItsBox) {
  // The frame is 2.835 points wide, so f.ps holds its ink from 148,458, below and left of its origin.
  const Plotted plot(R"(
      psfile=f.ps;
      psetup(pxa=0,1,pya=0,1);
      plframe(lw=1);
      psclose;
      dplot(fn=f.ps,f.ps,fn=f.ps)=all.ps;)");
  // The edges are rounded outwards: 150 - 1.4175 = 148.58 becomes 148, and 490.2 + 1.4175 = 491.62
  // becomes 492.
  EXPECT_EQ(plot.box("f.ps"), (Numbers{148, 458, 492, 689}));
  EXPECT_TRUE(holds(plot.box("all.ps"), plot.ink("all.ps")));
  // The frame of the lower left file inks 0.58 points right of and above the corner of its box; the whole
  // is 688 by 462 points before it is scaled to 340.2 by 226.8.
  const Numbers ink = plot.ink("all.ps");
  // The offset is 148.5825 - 148. Placing the file by its origin at 150 instead would start the
  // ink at about 9.3, outside the box that begins at 10.
  EXPECT_NEAR(ink[0], 10 + 0.5825 * 340.2 / 688, 0.02);
  EXPECT_NEAR(ink[1], 10 + 0.5825 * 226.8 / 462, 0.02);
}

TEST(Dplot, WritesNothingWhenItFails) {
  Plotted plot("psfile=open.ps;\n" + ten_by_ten);
  // The order matters: the last case reads the q.ps that the one before it leaves in the folder.
  // While q.ps is still open, its box is not yet valid.
  const std::pair<std::string, std::string> cases[] = {
      {"dplot(fn=p.ps,pxlen=0)=out;", "Syntax error."},
      {"dplot(pxlen=50)=out;", "Error: no input files."},
      {"dplot(fn=p.ps,none.ps)=out;", "none.ps  --  can't open this file."},
      {"psfile=q.ps;\npsetup(pxa=0,1,pya=0,1);\ndplot(fn=q.ps)=out;", "Error: no valid bounding box."},
      {"xopen=p.ps;\ndplot(fn=q.ps)=p.ps;", "Error: can't open p.ps"},
  };
  for (const auto& [script, message] : cases) EXPECT_TRUE(plot.folder.run(script).failed_with(message));
  EXPECT_FALSE(plot.folder.exists("out"));
}

}  // namespace
}  // namespace zub::test
