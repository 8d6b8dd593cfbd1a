#pragma once

// Plot files as Ghostscript sees them.

#include <string>

#include "support/scratch.h"

namespace zub::test {

/// Opens p.ps with a plot area of 283.5 points each way at 150,460, on which a user unit is 28.35 points.
inline const std::string ten_by_ten = "psfile=p.ps;\npsetup(pxlen=100,pylen=100,pxa=0,10,pya=0,10);\n";

/// A script that has run. Every PostScript file it leaves must render without an error.
class Plotted {
 public:
  explicit Plotted(std::string_view script) { run(script); }

  /// Runs a further script in the same folder.
  const Outcome& run(std::string_view script);

  Text file(const std::string& name = "p.ps") const { return folder.file(name); }

  /// The text of a plot object of p.ps, from its header to the next.
  Text object(int number) const;

  /// The bounding box that the file states, and the one that its ink takes: left, bottom, right, top.
  Numbers box(const std::string& name = "p.ps") const { return file(name).numbers_after("%%BoundingBox:"); }
  Numbers ink(const std::string& name = "p.ps") const;

  /// The ink as Ghostscript finds it at a resolution in dots per inch; nothing when it cannot render the
  /// file.
  Numbers ink_at(int resolution, const std::string& name = "p.ps") const;

  /// Whether Ghostscript renders the file in colour at a resolution without an error.
  bool renders_at(int resolution, const std::string& name = "p.ps") const;

  /// The gray level of p.ps at a point of `ten_by_ten`, from 0 to 1.
  double gray_at(double x, double y) const;

  Scratch folder;
  Outcome outcome;
};

/// Whether a bounding box holds the ink that Ghostscript finds.
testing::AssertionResult holds(const Numbers& box, const Numbers& ink);

/// Whether two boxes agree to `tolerance` points.
testing::AssertionResult same_box(const Numbers& actual, const Numbers& expected, double tolerance = 0.5);

}  // namespace zub::test
