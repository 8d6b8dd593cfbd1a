/*
 * Turns one line of text into PostScript that shows it, and works out the rectangle that its ink
 * covers. Both jobs first split the text into pieces of a single font, held as the escaped inside
 * of a PostScript string. The writer prints these literals as they are, while the measuring side
 * decodes them back into character codes and adds up glyph widths. Since both start from the same
 * split, a change to the escaping has to suit the decoder too.
 */
#include "plot/file/text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/scanner.h"
#include "plot/file/font_metrics.h"

namespace zub {
namespace {

constexpr int max_code_digits = 3;

/// A stretch of text in one font.
struct Piece {
  std::string_view font;  ///< the procedure that selects it
  std::string literal;    ///< the inside of a PostScript string
};

bool at_symbol(const Scanner& text) { return text.peek() == '@' && is_digit(text.peek(1)); }

// Call it only where at_symbol holds: the '@' is dropped unseen. At most three digits are taken,
// so "@1411" gives the literal \141 and leaves "1" to the next piece.
Piece read_symbol(Scanner& text) {
  Piece piece{"FS", "\\"};
  text.take(1);
  for (int i = 0; i < max_code_digits && is_digit(text.peek()); ++i) piece.literal += text.take(1);
  return piece;
}

/// Escapes such as \212 pass, but no backslash may reach a parenthesis or the end of the string.
Piece read_plain_text(Scanner& text) {
  Piece piece{"FT"};
  bool open_escape = false;
  while (!text.at_end() && !at_symbol(text)) {
    const char c = text.take(1).front();
    // After an open backslash two more are written: the first completes that escape as a literal
    // backslash, the second escapes the parenthesis. So \( becomes \\\( and shows both characters.
    if (c == '(' || c == ')') piece.literal += open_escape ? "\\\\" : "\\";
    piece.literal += c;
    open_escape = c == '\\' && !open_escape;
  }
  // A lone backslash at the end would escape the closing parenthesis that write_text adds, so it
  // is doubled.
  if (open_escape) piece.literal += '\\';
  return piece;
}

std::vector<Piece> split_by_font(Scanner text) {
  std::vector<Piece> pieces;
  // The body runs before the test, so that an empty text still gives one empty piece; write_text
  // relies on this when it calls back().
  do {
    pieces.push_back(at_symbol(text) ? read_symbol(text) : read_plain_text(text));
  } while (!text.at_end());
  return pieces;
}

/// The characters that a PostScript string literal stands for.
std::string string_value(std::string_view literal) {
  std::string value;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] != '\\' || i + 1 == literal.size()) {
      value += literal[i];
      continue;
    }
    const char c = literal[++i];
    if (c >= '0' && c <= '7') {
      // One to three octal digits form a code: \101 gives 8 * (8 * 1 + 0) + 1 = 65.
      int code = 0;
      for (int digits = 0;
           digits < max_code_digits && i < literal.size() && literal[i] >= '0' && literal[i] <= '7';
           ++digits, ++i) {
        code = 8 * code + (literal[i] - '0');
      }
      // The digit loop stops one past the last digit, and the outer loop will step forward again.
      --i;
      value += static_cast<char>(code);
    } else {
      constexpr std::string_view letters = "nrtbf";
      constexpr std::string_view controls = "\n\r\t\b\f";
      const std::size_t letter = letters.find(c);
      value += letter == std::string_view::npos ? c : controls[letter];
    }
  }
  return value;
}

}  // namespace

InkBox text_ink(std::string_view text, double size, TextAlignment alignment) {
  constexpr double per_mille = 1e-3;
  InkBox ink;
  double pen = 0;
  for (const Piece& piece : split_by_font(Scanner(text))) {
    const PlotFont font = piece.font == "FS" ? PlotFont::symbol : PlotFont::text;
    for (const char c : string_value(piece.literal)) {
      const GlyphMetrics& glyph = glyph_metrics(font, static_cast<unsigned char>(c));
      // Glyphs without ink, such as a space, move the pen but must not widen the box.
      if (glyph.left < glyph.right) {
        ink.include(Point{pen + glyph.left, static_cast<double>(glyph.bottom)});
        ink.include(Point{pen + glyph.right, static_cast<double>(glyph.top)});
      }
      pen += glyph.width;
    }
  }
  if (ink.is_empty()) return ink;
  // Until here the text starts at 0; the shift moves the box left by half the total width or by
  // all of it.
  const double shift = alignment == TextAlignment::left     ? 0
                       : alignment == TextAlignment::centre ? pen / 2
                                                            : pen;
  // Glyph metrics count thousandths of the font size: a width of 500 at size 12 is 6 points.
  const double scale = size * per_mille;
  return {scale * (ink.low - Point{shift, 0}), scale * (ink.high - Point{shift, 0})};
}

void write_text(Writer& out, std::string_view text, double size, TextAlignment alignment) {
  const std::vector<Piece> pieces = split_by_font(Scanner(text));
  const auto push = [&](const Piece& piece) {
    out.print("/fsiz %5.2f def %s (%s)", size, piece.font, piece.literal);
  };
  const bool shifted = alignment != TextAlignment::left;
  const bool centred = alignment == TextAlignment::centre;

  // With several fonts no single string has the full width, so the widths are summed on the
  // PostScript stack first and the current point is moved left once. The pieces then follow each
  // other from there.
  if (shifted && pieces.size() > 1) {
    out.write("0\n");  // the sum of the widths
    for (const Piece& piece : pieces) {
      push(piece);
      out.write(" stringwidth pop add\n");
    }
    out.write(centred ? "2 div neg 0 rm\n" : "neg 0 rm\n");
  }
  for (const Piece& piece : pieces) {
    push(piece);
    out.put(&piece == &pieces.back() ? ' ' : '\n');
    // A single piece needs no sum: its string is still on the stack for the aligning procedure.
    if (shifted && pieces.size() == 1) out.write(centred ? "center\n" : "aright\n");
    out.write("show\n");
  }
}

}  // namespace zub
