// What the viewer reads in a plot file, and where it puts it; no display is needed for this.

#include "plot/viewer/scene.h"

#include "pictures.h"
#include "plot/viewer/viewport.h"

namespace zub::test {
namespace {

using namespace viewer;

// The program draws `commands` after the `ten_by_ten` set-up and the viewer's reader then takes in
// its p.ps. The folder goes when this returns, so the tests have only the Scene to work on.
Scene scene_of(const std::string& commands) {
  const Scratch folder;
  EXPECT_TRUE(folder.run(ten_by_ten + commands).succeeded());
  const auto file = InputFile::open(folder.path("p.ps"));
  EXPECT_TRUE(read_own_bounding_box(*file));
  return read_scene(*file).value();
}

// Figures of one kind are copied in the order of the scene, so an index into the result counts
// that kind alone and not its place in `scene.figures`.
template <class Kind>
std::vector<Kind> all(const Scene& scene) {
  std::vector<Kind> found;
  for (const Figure& figure : scene.figures) {
    if (const Kind* kind = std::get_if<Kind>(&figure)) found.push_back(*kind);
  }
  return found;
}

// One user unit is 28.35 points. The pairs are flattened to x, y, x, y so that `near` can compare
// them with a plain list of numbers.
Numbers in_user_units(std::span<const Point> points) {
  Numbers numbers;
  for (const auto& [x, y] : points) numbers.insert(numbers.end(), {x / 28.35, y / 28.35});
  return numbers;
}

TEST(Scene, HoldsEverySubpathWithItsNeedles) {
  const Scene scene = scene_of("plotp(dir=1,ns=1,r=1,lt=6,lw=1)=1,1,2,3,4,3;");
  const auto lines = all<Line>(scene);
  ASSERT_EQ(lines.size(), 3);
  // The second subpath starts at the second point, 2,3, drops to 2,0 for the needle, comes back
  // and goes on to 4,3.
  EXPECT_TRUE(near(in_user_units(lines[1].points), {2, 3, 2, 0, 2, 3, 4, 3}));
  EXPECT_EQ(lines[1].type, 6);
  EXPECT_NEAR(lines[1].width, 2.835, 0.01);
  EXPECT_TRUE(scene.origin == (Point{150, 460}));
}

TEST(Scene, KeepsTheOutlineOfAFillApart) {
  const Scene scene = scene_of("plotsp(gs=0.8,ns=1500)=1,1,3,3;\nplframe(gs=0.5);");
  ASSERT_EQ(all<Fill>(scene).size(), 1);
  // The curve has 1500 steps and so 1501 points. The outline of the fill has three more, which
  // must not turn up in the line that is drawn.
  EXPECT_EQ(all<Fill>(scene)[0].outline.size(), 1504);
  EXPECT_EQ(all<Line>(scene).at(0).points.size(), 1501);
  EXPECT_EQ(all<Line>(scene).at(0).width, 0.57);
  EXPECT_TRUE(std::holds_alternative<Clip>(scene.figures.at(0)));
  EXPECT_TRUE(std::holds_alternative<EndOfClip>(scene.figures.at(3)));
}

TEST(Scene, KeepsATranslationBeyondTheFillOfARectangle) {
  const auto lines = all<Line>(scene_of("plrec(gs=0.5)=4,5,2,1;\nplotp=1,1,2,2;"));
  ASSERT_EQ(lines.size(), 2);
  // The corner opposite 4,5 is 6,6, so the shift to 4,5 still holds for the outline drawn after
  // the fill. The next line starts at 1,1, so the shift has ended by then.
  EXPECT_TRUE(near(in_user_units({{lines[0].points[2], lines[1].points[0]}}), {6, 6, 1, 1}));
}

TEST(Scene, TurnsArcsCounterclockwise) {
  // The loop runs from 180 to 90 degrees around 6,4.
  const auto loop = all<Line>(scene_of("plg(node(n=1)=5,5,edge(dir=3,rd=10)=1,1);")).at(0).points;
  const Point farthest = loop[loop.size() / 2];
  // Counterclockwise from 180 to 90 degrees is a turn of 270, with its middle at 315 degrees: 6 +
  // 0.71, 4 - 0.71. A clockwise turn would have its middle at 5.29,4.71.
  EXPECT_TRUE(near(in_user_units({{loop.front(), farthest, loop.back()}}), {5, 4, 6.71, 3.29, 6, 5}, 0.01));

  const auto ellipse = all<Line>(scene_of("plote(xy=5,5)=2,1;")).at(0).points;
  // A quarter of the way round from 7,5 the ellipse must be at its top, 5,6. At 5,4 it would be
  // running clockwise.
  EXPECT_TRUE(near(in_user_units({{ellipse.front(), ellipse[ellipse.size() / 4]}}), {7, 5, 5, 6}, 0.01));
}

TEST(Scene, TakesTextsAndSymbolsFromTheirMarkers) {
  const Scene scene = scene_of("pltext(xy=1,2,s=14)=\"a @141\";\npylabel=turned;\nplxa(sc=10);");
  const auto labels = all<Label>(scene);
  ASSERT_EQ(labels.size(), 3);
  EXPECT_EQ(labels[0].text, "a @141");
  EXPECT_TRUE(labels[0].position == (Point{28.35, 56.70}));
  EXPECT_EQ(labels[2].text, "10");
  EXPECT_EQ(labels[2].alignment, TextAlignment::centre);
  EXPECT_EQ(all<Symbol>(scene).at(0).number, 14);
  EXPECT_EQ(all<Line>(scene).size(), 3);  // the axis and its two ticks
}

TEST(Viewport, KeepsTheDirectionOfALineToAFarPoint) {
  const Viewport viewport({100, 100, 300, 200}, {110, 120}, 400, 200);
  // The box of 200 by 100 points fills 400 by 200 pixels, so a point is 2 pixels. The origin lies
  // 10 right of and 20 above the lower left corner, at pixel 20, 200 - 40 = 160. The step of 0.1
  // moves by less than a pixel and is dropped.
  const auto pixels = viewport.path({{{0, 0}, {0.1, 0}, {1e7, 5e6}}});
  ASSERT_EQ(pixels.size(), 2);
  EXPECT_TRUE(pixels[0] == (Pixel{20, 160}));
  // Where the far end lands is left open, but the slope must stay 5e6 / 1e7 = 0.5. Pixel rows
  // count downwards, hence 160 - y.
  EXPECT_NEAR((160.0 - pixels[1].y) / (pixels[1].x - 20), 0.5, 0.001);
}

}  // namespace
}  // namespace zub::test
