#pragma once

// The sizes of the characters of the two fonts that texts are drawn in: the text font TFont of the prolog
// (Times-Roman in its encoding) and the Symbol font.

namespace zub {

enum class PlotFont { text, symbol };

/// The measures of one character, in thousandths of the font size, from the point where it begins.
struct GlyphMetrics {
  short width;  ///< how far it moves the current point
  short left;   ///< its ink, which is empty when left is not below right
  short bottom;
  short right;
  short top;
};

const GlyphMetrics& glyph_metrics(PlotFont font, unsigned char code);

}  // namespace zub
