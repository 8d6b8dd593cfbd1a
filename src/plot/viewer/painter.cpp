/*
 * Draws the figures of a scene in a window through Xlib. x_graph clears the window and hands the
 * figures to a Painter in their order, so later ones cover earlier ones. Positions and symbol
 * sizes go through the viewport, but line widths follow `pixels_per_point`. All drawing shares one
 * graphics context: what leaves pixels sets its colour and line attributes first, while a clip
 * stays in force until an EndOfClip.
 */
#include "plot/viewer/painter.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zub::viewer {
namespace {

constexpr int first_coloured = 2;  // line type 1 and symbol 1 are black
constexpr int colour_count = 8;
constexpr int full_circle = 360 * 64;

/// The pixels on and off for the line types 2 to 9, where there is no colour for them.
constexpr char dashes[colour_count][2] = {{3, 3}, {4, 4}, {4, 6}, {5, 3}, {7, 4}, {9, 6}, {10, 4}, {12, 5}};

// A circle is drawn with arcs, the other outlines from the corners that corners_of returns.
enum class Outline { none, circle, square, apex_up, apex_down, diamond };

struct SymbolLook {
  Outline outline = Outline::none;
  bool filled = false;
  bool cross = false;
  bool diagonals = false;
};

// The entry for symbol n has index n - 1, so the order matters: symbol 11 is the filled triangle
// with its apex up.
constexpr std::array<SymbolLook, 17> symbol_looks = {{
    {.cross = true},
    {.diagonals = true},
    {.cross = true, .diagonals = true},
    {.outline = Outline::circle},
    {.outline = Outline::circle, .filled = true},
    {.outline = Outline::circle, .cross = true},
    {.outline = Outline::circle, .diagonals = true},
    {.outline = Outline::square},
    {.outline = Outline::square, .filled = true},
    {.outline = Outline::apex_up},
    {.outline = Outline::apex_up, .filled = true},
    {.outline = Outline::apex_down},
    {.outline = Outline::apex_down, .filled = true},
    {.outline = Outline::square, .cross = true},
    {.outline = Outline::diamond},
    {.outline = Outline::diamond, .filled = true},
    {.outline = Outline::diamond, .cross = true},
}};

/// The closed outline of a symbol, in half sizes from its centre, with y growing downward.
std::vector<Pixel> corners_of(Outline outline) {
  // The first corner is repeated at the end because draw_lines does not close a figure. Circles
  // and symbols without an outline give no corners, which draw_lines and fill_polygon pass over.
  switch (outline) {
    case Outline::square: return {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    case Outline::apex_up: return {{-1, 1}, {0, -1}, {1, 1}, {-1, 1}};
    case Outline::apex_down: return {{-1, -1}, {0, 1}, {1, -1}, {-1, -1}};
    case Outline::diamond: return {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    default: return {};
  }
}

/// Draws each kind of figure.
class Painter {
 public:
  Painter(const Canvas& canvas, const Viewport& viewport, double pixels_per_point)
      : canvas_(canvas),
        display_(canvas.display),
        context_(canvas.context),
        viewport_(viewport),
        pixels_per_point_(pixels_per_point) {}

  void draw(const Figure& figure) const {
    if (const auto* line = std::get_if<Line>(&figure)) x_draw(*line);
    if (const auto* fill = std::get_if<Fill>(&figure)) x_fill(*fill);
    if (const auto* label = std::get_if<Label>(&figure)) x_text(*label);
    if (const auto* symbol = std::get_if<Symbol>(&figure)) x_symbol(*symbol);
    if (const auto* clip = std::get_if<Clip>(&figure)) x_setclip(*clip);
    if (std::holds_alternative<EndOfClip>(figure)) x_offclip();
  }

 private:
  /// A line type shows as a colour, or as dashes where the display has none for it.
  void x_draw(const Line& line) const {
    // Adding 0.5 rounds to the nearest pixel: 1.2 points at 1.5 pixels each are 1.8, and 2.3 is
    // cut to 2. The lower limit keeps fine lines visible, and the clamp comes before the cast so
    // that a huge width still fits an int.
    const int width =
        static_cast<int>(std::clamp<double>(line.width * pixels_per_point_ + 0.5, 1, Viewport::max_size));
    // With only three colours, type 5 has the colour index 3 and thus no colour, so it is drawn
    // black with 5 pixels on and 3 off.
    const bool dashed = line.type >= first_coloured && !has_colour(line.type);
    set_pen(colour_for(line.type), width, dashed ? LineOnOffDash : LineSolid);
    if (dashed) XSetDashes(display_, context_, 0, dashes[line.type - first_coloured], 2);
    draw_lines(viewport_.path(line.points));
  }

  /// Light grays are white, dark ones black.
  void x_fill(const Fill& fill) const {
    set_pen(fill.gray > 0.5 ? canvas_.white : canvas_.black);
    fill_polygon(viewport_.path(fill.outline));
  }

  /// A text stands on white, in the one font.
  void x_text(const Label& label) const {
    const int length = static_cast<int>(std::min<Index>(std::ssize(label.text), Viewport::max_size));
    const int width = XTextWidth(canvas_.font, label.text.data(), length);
    // X draws from the left end of the text, so a centred text 60 pixels wide starts 30 pixels
    // left of its position.
    const int shift = label.alignment == TextAlignment::centre  ? width / 2
                      : label.alignment == TextAlignment::right ? width
                                                                : 0;
    const Pixel at = viewport_.pixel(label.position);
    set_pen(canvas_.black);
    XDrawImageString(display_, canvas_.window, context_, at.x - shift, at.y, label.text.data(), length);
  }

  /// A symbol stands on a white square, in a colour of its own.
  void x_symbol(const Symbol& symbol) const {
    // Other numbers draw nothing, and the table is never read beyond its ends.
    if (symbol.number < 1 || symbol.number > std::ssize(symbol_looks)) return;
    const SymbolLook& look = symbol_looks[symbol.number - 1];
    const Pixel centre = viewport_.pixel(symbol.centre);
    const int half = viewport_.length(symbol.half_size);
    // Turns corners in half sizes into pixels: with the centre at x = 50 and a half size of 4, -1
    // becomes 46. The corners are taken by value because they are changed in place.
    const auto placed = [&](std::vector<Pixel> corners) {
      for (auto& [x, y] : corners) {
        x = static_cast<short>(centre.x + x * half);
        y = static_cast<short>(centre.y + y * half);
      }
      return corners;
    };
    const int left = centre.x - half;
    const int top = centre.y - half;
    const auto size = static_cast<unsigned>(2 * half);

    // The white square has to come first, or it would cover the symbol.
    set_pen(canvas_.white);
    XFillRectangle(display_, canvas_.window, context_, left, top, size, size);
    set_pen(colour_for(symbol.number));
    if (look.outline == Outline::circle) {
      if (look.filled) XFillArc(display_, canvas_.window, context_, left, top, size, size, 0, full_circle);
      XDrawArc(display_, canvas_.window, context_, left, top, size, size, 0, full_circle);
    }
    // Does nothing for a circle, which has no corners and was filled as an arc above.
    if (look.filled) fill_polygon(placed(corners_of(look.outline)));
    draw_lines(placed(corners_of(look.outline)));
    // One line draws both strokes by going back to the centre in between. The diagonals do the
    // same.
    if (look.cross) draw_lines(placed({{-1, 0}, {1, 0}, {0, 0}, {0, -1}, {0, 1}}));
    if (look.diagonals) draw_lines(placed({{-1, -1}, {1, 1}, {0, 0}, {-1, 1}, {1, -1}}));
  }

  /// Confines drawing to a rectangle.
  void x_setclip(const Clip& clip) const {
    const Pixel corner = viewport_.pixel(clip.top_left);
    const Pixel opposite = viewport_.pixel(clip.bottom_right);
    // The differences are made positive because the sides of an XRectangle are unsigned.
    XRectangle rectangle{corner.x, corner.y, static_cast<unsigned short>(std::abs(opposite.x - corner.x)),
                         static_cast<unsigned short>(std::abs(opposite.y - corner.y))};
    XSetClipRectangles(display_, context_, 0, 0, &rectangle, 1, Unsorted);
  }

  /// Lets drawing reach the whole window again.
  void x_offclip() const { XSetClipMask(display_, context_, None); }

  /// Line types and symbols take the colours in turn.
  bool has_colour(int number) const {
    // Type 10 takes the same colour as type 2, as eight colours lie between them. If the display
    // gave fewer, the numbers beyond them get none rather than one already in use.
    return number >= first_coloured &&
           (number - first_coloured) % colour_count < std::ssize(canvas_.x_colors);
  }

  unsigned long colour_for(int number) const {
    return has_colour(number) ? canvas_.x_colors[(number - first_coloured) % colour_count] : canvas_.black;
  }

  // Sets width and style each time, because the context keeps those of the previous figure. The
  // defaults give the thin solid line used for symbols.
  void set_pen(unsigned long colour, int width = 1, int style = LineSolid) const {
    XSetForeground(display_, context_, colour);
    XSetLineAttributes(display_, context_, width, style, CapButt, JoinRound);
  }

  void draw_lines(std::span<const Pixel> pixels) const {
    constexpr Index portion = 1000;  // a request must not be too long
    for (Index first = 0; first + 1 < std::ssize(pixels); first += portion) {
      std::vector<XPoint> points;
      // Neighbouring portions share a point so that the line has no gap. With 2500 points they
      // cover 0 to 1000, 1000 to 2000 and 2000 to 2499. The loop condition leaves out a last
      // portion of a single point.
      for (const auto& [x, y] : pixels.subspan(first, std::min(portion + 1, std::ssize(pixels) - first))) {
        points.push_back({x, y});
      }
      XDrawLines(display_, canvas_.window, context_, points.data(), static_cast<int>(points.size()),
                 CoordModeOrigin);
    }
  }

  /// A polygon must go into one request, so one with very many corners is thinned out.
  void fill_polygon(std::span<const Pixel> pixels) const {
    if (pixels.size() < 3) return;
    // The request size counts units of four bytes, which is one XPoint each. Half of it leaves
    // ample room for the rest of the request.
    const Index room = XMaxRequestSize(display_) / 2;
    std::vector<XPoint> points;
    // With room for 32767 points, 70000 corners advance by 1 + 2 = 3 and leave about 23300. The
    // last corner is added after the loop, so thinning can't lose it.
    for (Index i = 0; i < std::ssize(pixels) - 1; i += 1 + std::ssize(pixels) / room) {
      points.push_back({pixels[i].x, pixels[i].y});
    }
    points.push_back({pixels.back().x, pixels.back().y});
    XFillPolygon(display_, canvas_.window, context_, points.data(), static_cast<int>(points.size()), Complex,
                 CoordModeOrigin);
  }

  // The canvas and the viewport are only referred to and must outlive the painter.
  const Canvas& canvas_;
  Display* display_;
  GC context_;
  const Viewport& viewport_;
  double pixels_per_point_;
};

}  // namespace

void x_graph(const Canvas& canvas, const Scene& scene, const Viewport& viewport, double pixels_per_point) {
  const Painter painter(canvas, viewport, pixels_per_point);
  XClearWindow(canvas.display, canvas.window);
  for (const Figure& figure : scene.figures) painter.draw(figure);
  // The context outlives this call, so a clip left by the last object would confine the next
  // drawing too.
  painter.draw(EndOfClip{});
}

}  // namespace zub::viewer
