#include "plot/file/text.h"

#include <string>
#include <vector>

#include "base/scanner.h"

namespace zub {
namespace {

constexpr int max_code_digits = 3;

/// A stretch of text in one font.
struct Piece {
  std::string_view font;  ///< the procedure that selects it
  std::string literal;    ///< the inside of a PostScript string
};

bool at_symbol(const Scanner& text) { return text.peek() == '@' && is_digit(text.peek(1)); }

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
    if (c == '(' || c == ')') piece.literal += open_escape ? "\\\\" : "\\";
    piece.literal += c;
    open_escape = c == '\\' && !open_escape;
  }
  if (open_escape) piece.literal += '\\';
  return piece;
}

std::vector<Piece> split_by_font(Scanner text) {
  std::vector<Piece> pieces;
  do {
    pieces.push_back(at_symbol(text) ? read_symbol(text) : read_plain_text(text));
  } while (!text.at_end());
  return pieces;
}

}  // namespace

void write_text(Writer& out, std::string_view text, double size, TextAlignment alignment) {
  const std::vector<Piece> pieces = split_by_font(Scanner(text));
  const auto push = [&](const Piece& piece) {
    out.print("/fsiz %5.2f def %s (%s)", size, piece.font, piece.literal);
  };
  const bool shifted = alignment != TextAlignment::left;
  const bool centred = alignment == TextAlignment::centre;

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
    if (shifted && pieces.size() == 1) out.write(centred ? "center\n" : "aright\n");
    out.write("show\n");
  }
}

}  // namespace zub
