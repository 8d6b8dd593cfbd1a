#pragma once

#include <string_view>

#include "base/writer.h"
#include "plot/file/coordinates.h"

namespace zub {

/// Which point of a text stands at the given position. Numbered as in the plot file.
enum class TextAlignment { left = 0, centre = 1, right = 2 };

/// Writes the PostScript that shows one line of text at the current point, in a font of `size` points.
/// In the text, '@' with up to three digits is the character of the Symbol font with that octal code.
void write_text(Writer& out, std::string_view text, double size, TextAlignment alignment);

/// Where the ink of a text that `write_text` shows lies, relative to the current point.
InkBox text_ink(std::string_view text, double size, TextAlignment alignment);

}  // namespace zub
