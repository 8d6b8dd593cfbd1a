/*
 * Runs scripts in a scratch folder and measures the plot files they leave by passing them to
 * Ghostscript. Running a script also renders each PostScript file in the folder once, so a broken
 * file fails the test even if it is never looked at. The measuring methods start Ghostscript anew
 * on each call and read its box report or its pixels, and the two box comparisons turn such
 * numbers into test results.
 */
#include "pictures.h"

#include <cmath>

namespace zub::test {
namespace {

const std::string ghostscript = "gs -q -dSAFER -dBATCH -dNOPAUSE ";

}  // namespace

const Outcome& Plotted::run(std::string_view script) {
  outcome = folder.run(script);
  // Without any plot file the pattern stays as the literal *.ps, which the -f test skips, so the
  // loop still succeeds.
  const Outcome rendering = folder.shell("for f in *.ps; do [ ! -f \"$f\" ] || " + ghostscript +
                                         "-sDEVICE=pgmraw -r36 -o /dev/null \"$f\" || exit 1; done");
  EXPECT_TRUE(rendering.succeeded());
  return outcome;
}

Text Plotted::object(int number) const {
  const std::string rest = file().after("\n%#" + std::to_string(number) + ":").str();
  const std::size_t empty_line = rest.find("\n\n");
  // The last object has no empty line after it and ends before showpage. Otherwise the final
  // newline is kept, so tests can match whole lines.
  return Text(rest.substr(0, empty_line == std::string::npos ? rest.rfind("showpage") : empty_line + 1));
}

Numbers Plotted::ink(const std::string& name) const {
  // The bbox device reports on the error stream.
  return folder.shell(ghostscript + "-sDEVICE=bbox " + name).err.numbers_after("%%HiResBoundingBox:");
}

Numbers Plotted::ink_at(int resolution, const std::string& name) const {
  const Outcome outcome =
      folder.shell(ghostscript + "-sDEVICE=bbox -r" + std::to_string(resolution) + " " + name);
  // A failed run gives an empty list, which differs from the four zeros of a blank page.
  return outcome.succeeded() ? outcome.err.numbers_after("%%HiResBoundingBox:") : Numbers{};
}

bool Plotted::renders_at(int resolution, const std::string& name) const {
  return folder
      .shell(ghostscript + "-dEPSCrop -sDEVICE=png16m -r" + std::to_string(resolution) + " -o /dev/null " +
             name)
      .succeeded();
}

double Plotted::gray_at(double x, double y) const {
  constexpr long size = 800;  // of the page, at one pixel to the point
  const std::string image = folder.shell(ghostscript + "-sDEVICE=pgmraw -r72 -g800x800 -o - p.ps").out.str();
  const long column = std::lround(150 + 28.35 * x);
  const long rows_below = std::lround(460 + 28.35 * y);
  // The header length varies, so pixels are counted from the end, where the lowest row lies. The
  // point (5,5) is column 292 in the row with 602 rows below it.
  return static_cast<unsigned char>(image.at(image.size() - (rows_below + 1) * size + column)) / 255.0;
}

testing::AssertionResult holds(const Numbers& box, const Numbers& ink) {
  constexpr double pixel = 0.02;  // a fill reaches as far beyond its path in Ghostscript's rendering
  if (box.size() == 4 && ink.size() == 4 && box[0] <= ink[0] + pixel && box[1] <= ink[1] + pixel &&
      box[2] >= ink[2] - pixel && box[3] >= ink[3] - pixel) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << testing::PrintToString(box) << " does not hold "
                                     << testing::PrintToString(ink);
}

testing::AssertionResult same_box(const Numbers& actual, const Numbers& expected, double tolerance) {
  // The sizes are compared first, so the loop never reads past the shorter list.
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i)
    same = std::abs(actual[i] - expected[i]) <= tolerance;
  if (same) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(actual) << " instead of "
                                     << testing::PrintToString(expected);
}

}  // namespace zub::test
