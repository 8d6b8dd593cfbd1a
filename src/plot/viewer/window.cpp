/*
 * Draws scenes in one X11 window, which is created on first use, kept in a static pointer and
 * hidden between plots. Each call sizes the window, maps it and then blocks in an event loop that
 * redraws the scene after every exposure until the user ends it. The connection, font and graphics
 * context belong to the window object, which releases them when it is destroyed.
 */
#include "plot/viewer/window.h"

#include <algorithm>
#include <array>
#include <memory>

#include "base/messages.h"
#include "plot/viewer/painter.h"

namespace zub::viewer {
namespace {

constexpr const char* XFontD = "7x13";  ///< the one font of the window

/// The colours that stand for line types and symbols.
constexpr std::array ColName{"red", "blue", "green", "magenta", "brown", "cyan", "plum", "purple"};

struct WindowSize {
  int width;
  int height;
};

/// The icon: two axes and a falling step function.
Pixmap create_icon(Display* display, Window window) {
  constexpr int size = 40;
  constexpr int margin = 4;
  constexpr int step = 8;
  std::array<char, size * size / 8> bits{};
  // Rows of 40 pixels fill 5 whole bytes, lowest bit leftmost, as X bitmaps expect. For x = 12, y
  // = 1 this sets bit 4 of byte 6.
  const auto set = [&](int x, int y) { bits[(y * size + x) / 8] |= static_cast<char>(1 << x % 8); };
  for (int k = 0; k < size - 2 * margin; ++k) {
    // Rounds down to a multiple of the step, so k = 13 gives 8. The last level, 24, ends its step
    // at 4 + 24 + 8 = 36, level with the end of the axis.
    const int level = k / step * step;
    set(margin, margin + k);
    set(margin + k, size - margin);
    set(margin + k, margin + level);
    set(margin + level + step, margin + k);
  }
  return XCreateBitmapFromData(display, window, bits.data(), size, size);
}

/// Xlib would end the program when the server refuses a request, such as the focus for a window that has
/// just been hidden.
int ignore_refusal(Display*, XErrorEvent*) { return 0; }

class PlotWindow {
 public:
  /// Takes over the connection and the font.
  PlotWindow(Display* display, XFontStruct* font) {
    const int screen = DefaultScreen(display);
    canvas_ = {.display = display,
               .font = font,
               .black = BlackPixel(display, screen),
               .white = WhitePixel(display, screen)};
    // The divisor is at least one millimetre, for displays that report a size of zero.
    pixels_per_point_ = {
        DisplayWidth(display, screen) / (PtMM * std::max(DisplayWidthMM(display, screen), 1)),
        DisplayHeight(display, screen) / (PtMM * std::max(DisplayHeightMM(display, screen), 1))};
    constexpr int border = 2;
    // X refuses windows of size zero, so 1 by 1 serves until show() sets the real size.
    canvas_.window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 1, 1, border,
                                         canvas_.white, canvas_.white);
    // Events are selected before the window is first mapped, so that its first exposure is not
    // missed.
    XSelectInput(display, canvas_.window,
                 KeyPressMask | ButtonPressMask | ExposureMask | StructureNotifyMask);
    introduce_window();

    canvas_.context = XCreateGC(display, canvas_.window, 0, nullptr);
    XSetFont(display, canvas_.context, font->fid);
    XSetBackground(display, canvas_.context, canvas_.white);
    allocate_colours(DefaultColormap(display, screen));
  }

  // A copy would release the same connection, font and context a second time.
  PlotWindow(const PlotWindow&) = delete;
  PlotWindow& operator=(const PlotWindow&) = delete;

  // The context and the font are freed through the connection, so it has to be closed last.
  // Closing it also destroys the window.
  ~PlotWindow() {
    XFreeGC(canvas_.display, canvas_.context);
    XFreeFont(canvas_.display, canvas_.font);
    XCloseDisplay(canvas_.display);
  }

  void show(const Scene& scene, const BoundingBox& box, double zoom) {
    const auto pixels = [](double length) {
      // Rounds to whole pixels but keeps at least one, since X refuses empty windows: 0.2 becomes
      // 1, and 9000 becomes 8000.
      return static_cast<int>(std::clamp<double>(length + 0.5, 1, Viewport::max_size));
    };
    const Point scale = zoom * pixels_per_point_;
    resize({pixels(scale.x * box.width()), pixels(scale.y * box.height())});
    // Must come before the mapping. A key press left in the queue would end the loop below at
    // once, and a sync after the mapping could discard the exposure that triggers the first
    // drawing.
    XSync(canvas_.display, True);  // drops the events that are left from the last time
    XMapWindow(canvas_.display, canvas_.window);

    while (wait_for_exposure()) {
      // Asked anew for each drawing, so that the plot fills the window after the user has resized
      // it. The last argument of x_graph stays at the requested scale.
      const WindowSize size = current_size();
      x_graph(canvas_, scene, Viewport(box, scene.origin, size.width, size.height), scale.x);
      // Only a viewable window may take the focus, so this waits for an exposure. If the window
      // has been hidden meanwhile, the error handler swallows the refusal.
      XSetInputFocus(canvas_.display, canvas_.window, RevertToParent, CurrentTime);
    }
    XUnmapWindow(canvas_.display, canvas_.window);
    // Sends the unmapping now; otherwise it could sit in Xlib's buffer, with the window still on
    // screen, until the next plot.
    XSync(canvas_.display, False);
  }

 private:
  /// Tells the window manager the names and the icon, and asks to be told when the window is closed.
  void introduce_window() {
    // XClassHint wants pointers to writable characters, and this string has to outlive the call
    // that reads them.
    std::string name = "ZUB plot window";
    XClassHint class_hint{name.data(), name.data()};
    XWMHints hints{.flags = InputHint | StateHint | IconPixmapHint,
                   .input = True,
                   .initial_state = NormalState,
                   .icon_pixmap = create_icon(canvas_.display, canvas_.window)};
    XSetWMProperties(canvas_.display, canvas_.window, nullptr, nullptr, nullptr, 0, nullptr, &hints,
                     &class_hint);
    XStoreName(canvas_.display, canvas_.window, name.c_str());
    XSetIconName(canvas_.display, canvas_.window, "ZUB");
    // With this protocol the window manager sends a message when the user closes the window,
    // instead of cutting the connection.
    delete_window_ = XInternAtom(canvas_.display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(canvas_.display, canvas_.window, &delete_window_, 1);
  }

  void allocate_colours(Colormap map) {
    for (const char* name : ColName) {
      XColor colour;
      // A colour that the server does not know or cannot allocate is left out, so the list may be
      // shorter than ColName.
      if (XParseColor(canvas_.display, map, name, &colour) && XAllocColor(canvas_.display, map, &colour)) {
        canvas_.x_colors.push_back(colour.pixel);
      }
    }
  }

  void resize(WindowSize size) {
    XSizeHints hints{.flags = PPosition | PSize | PMinSize,
                     .width = size.width,
                     .height = size.height,
                     .min_width = size.width / 5,
                     .min_height = size.height / 5};
    XSetWMNormalHints(canvas_.display, canvas_.window, &hints);
    XResizeWindow(canvas_.display, canvas_.window, size.width, size.height);
  }

  WindowSize current_size() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(canvas_.display, canvas_.window, &attributes);
    return {attributes.width, attributes.height};
  }

  /// True when the window has to be drawn, false when the user is done with it.
  bool wait_for_exposure() const {
    for (XEvent event;;) {
      XNextEvent(canvas_.display, &event);
      // The count tells how many exposures are still to follow. Waiting for zero draws the whole
      // scene once instead of once for each uncovered rectangle.
      if (event.type == Expose && event.xexpose.count == 0) return true;
      if (event.type == KeyPress) return false;
      // Other client messages can arrive as well, so the atom is compared.
      if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == delete_window_)
        return false;
    }
  }

  Canvas canvas_;
  Point pixels_per_point_;  ///< of the screen
  Atom delete_window_ = None;
};

std::unique_ptr<PlotWindow> plot_window;

Status open_window() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return fail("Error: cannot open display.\n");
  XSetErrorHandler(ignore_refusal);
  XFontStruct* font = XLoadQueryFont(display, XFontD);
  if (!font) {
    // No PlotWindow owns the connection yet, so it is closed by hand.
    XCloseDisplay(display);
    return fail("Error: cannot open font: %s\n", XFontD);
  }
  plot_window = std::make_unique<PlotWindow>(display, font);
  return Status::ok;
}

}  // namespace

Status show_in_window(const Scene& scene, const BoundingBox& box, double zoom) {
  // A failed attempt leaves the pointer null, so the next call tries again.
  if (!plot_window && failed(open_window())) return Status::failed;
  // The call below blocks until the user is done, and messages printed so far should be visible by
  // then.
  standard_output().flush();
  plot_window->show(scene, box, zoom);
  return Status::ok;
}

}  // namespace zub::viewer
