/*
 * Rebuilds the figures of a plot from the lines of its PostScript file, by recognising fixed
 * phrases instead of interpreting the language. read_scene passes over lines until the origin is
 * known and gives the remaining ones to a SceneReader. The reader keeps path, line type, width,
 * offset and scale from line to line, and turns the path into figures at a stroke, fill or clip.
 * Texts and symbols come from marker comments instead. read_own_bounding_box only looks for the
 * size and builds no scene.
 */
#include "plot/viewer/scene.h"

#include <algorithm>
#include <cmath>

#include "base/scanner.h"
#include "plot/file/format.h"

namespace zub::viewer {
namespace {

constexpr double full_turn = 360;
constexpr double degrees_per_segment = 3;

std::optional<double> read_number(Scanner& line) {
  const auto value = line.real();
  line.skip_b();
  if (!value) return std::nullopt;
  return drawable(*value);
}

std::optional<Point> read_point(Scanner& line) {
  const auto x = read_number(line);
  const auto y = read_number(line);
  if (!x || !y) return std::nullopt;
  return Point{*x, *y};
}

class SceneReader {
 public:
  explicit SceneReader(Array<Figure>& figures) : figures_(figures) {}

  // The count of leading numbers decides: none leads to a word, one to a width or gray, two to an
  // operation on a point.
  void read(Scanner line) {
    line.skip_b();
    if (line.peek() == '%') return read_comment(line);
    const auto first = read_number(line);
    if (!first) return read_word(line);
    if (const auto second = read_number(line)) return read_operation({*first, *second}, line);
    if (line.accept("setlinewidth")) width_ = *first;
    if (line.accept("setgray fill")) fill(*first);
    // May follow a fill on the same line, so "0.8 setgray fill grestore" fills first and then goes
    // back to the saved state.
    if (line.accept(" grestore")) restore();
  }

 private:
  struct Subpath {
    Array<Point> points;
    // Set by add_arc to keep fill from making a polygon of the subpath.
    bool has_arc = false;
  };

  /// The state at a gsave. Of the path only the length is kept, to take back what is added for a fill.
  struct Saved {
    std::size_t subpaths;
    std::size_t points;  ///< of the last of them
    double width;
    Point offset;
    Point scale;
  };

  void read_comment(Scanner line) {
    if (line.accept("%#text:")) return read_text(line);
    if (line.accept("%#symbol:")) return read_symbol(line);
    if (line.accept("%#stroke")) return stroke();
    if (read_object_header(line.rest())) begin_object();
  }

  void read_word(Scanner line) {
    if (line.peek() == '[') line_type_ = line_type_of(line.rest());
    const std::string_view word = line.skip_c();
    if (word == "stroke") stroke();
    // Closing is an ordinary line back to the start. The point is passed by value, so it survives
    // if the array it comes from has to grow.
    if (word == "closepath" && !path_.empty()) line_to(path_.back().points.front());
    if (word == "clip") clip();
    if (word == "newpath" || word == "fill") path_.clear();
    if (word == "gsave") save();
    if (word == "grestore") restore();
  }

  /// Reads what follows two numbers. A needle is two relative lines on one line of the file.
  void read_operation(Point pair, Scanner line) {
    // From a pen at (10, 10), "3 4 rl 1 -2 rl" draws to (13, 14) and on to (14, 12), each pair
    // counting from where the last line ended.
    while (line.accept("rl")) {
      if (!path_.empty()) line_to(pen() + pair);
      const auto next = read_point(line);
      if (!next) return;
      pair = *next;
    }
    // A third number means an arc, given by centre, radius and two angles.
    if (const auto radius = read_number(line)) {
      const auto angles = read_point(line);
      if (angles && line.accept("arc")) add_arc(offset_ + pair, *radius, angles->x, angles->y);
      return;
    }
    const std::string_view word = line.skip_cb();
    if (word == "m" && line.at_end()) move_to(offset_ + pair);  // otherwise a symbol, which has its marker
    if (word == "rm" && !path_.empty()) move_to(pen() + pair);
    if (word == "l") line_to(offset_ + pair);
    if (word == "translate") offset_ = pair;
    if (word == "scale") scale_ = pair;
  }

  void read_text(Scanner line) {
    const auto position = read_point(line);
    const auto size = line.real();
    const auto alignment = line.integer();
    const auto rotation = line.integer();
    // A missing rotation also differs from 0, so incomplete and rotated texts are both left out.
    if (!position || !size || !alignment || rotation != 0) return;
    line.skip_b();
    figures_.push_back(
        Label{offset_ + *position, static_cast<TextAlignment>(*alignment), std::string(line.rest())});
  }

  void read_symbol(Scanner line) {
    const auto number = line.integer();
    const auto centre = read_point(line);
    const auto half_size = read_number(line);
    // A missing half size compares as less than 0, so the one test covers that case too.
    if (number && centre && half_size > 0) figures_.push_back(Symbol{*number, offset_ + *centre, *half_size});
  }

  // Needs a path that is not empty, which callers check first.
  Point pen() const { return path_.back().points.back(); }

  void move_to(Point point) {
    // A move right after a move replaces it, so lone starting points do not collect in the path.
    if (!path_.empty() && path_.back().points.size() == 1) path_.pop_back();
    path_.push_back({{point}});
  }

  void line_to(Point point) {
    if (path_.empty()) return move_to(point);
    path_.back().points.push_back(point);
  }

  void add_arc(Point centre, double radius, double from, double to) {
    // An arc that passes 0 degrees ends at a smaller angle than it starts: from 350 to 10 gives
    // -340 + 360 = 20 degrees, drawn in 1 + 6 = 7 segments.
    const double extent = std::clamp(to < from ? to - from + full_turn : to - from, 0.0, full_turn);
    const int segments = 1 + static_cast<int>(extent / degrees_per_segment);
    for (int k = 0; k <= segments; ++k) {
      const Point step = radius * unit_step(from + extent * k / segments);
      // The scale stretches the circle about its centre into an ellipse. The first point is joined
      // to the path before it, as arc does in PostScript.
      line_to(centre + Point{scale_.x * step.x, scale_.y * step.y});
    }
    path_.back().has_arc = true;
  }

  void stroke() {
    for (Subpath& subpath : path_) {
      if (subpath.points.size() >= 2) figures_.push_back(Line{std::move(subpath.points), line_type_, width_});
    }
    // The subpaths that were drawn have lost their points to the figures, so they must go at once
    // to keep the rule that none is empty.
    path_.clear();
  }

  /// Round figures are shown by their outline only.
  void fill(double gray) {
    for (const Subpath& subpath : path_) {
      if (subpath.points.size() >= 3 && !subpath.has_arc) figures_.push_back(Fill{subpath.points, gray});
    }
  }

  void save() {
    saved_.push_back({path_.size(), path_.empty() ? 0 : path_.back().points.size(), width_, offset_, scale_});
  }

  void restore() {
    if (saved_.empty()) return;
    const Saved saved = saved_.back();
    saved_.pop_back();
    width_ = saved.width;
    offset_ = saved.offset;
    scale_ = saved.scale;
    // A stroke or clip since the gsave has emptied the path, so there is nothing to take back.
    // Width, offset and scale are restored all the same.
    if (path_.size() < saved.subpaths) return;  // it has been drawn meanwhile
    path_.resize(saved.subpaths);
    // If two subpaths were saved, the last with five points, later subpaths are dropped above and
    // points after the fifth here.
    if (!path_.empty() && path_.back().points.size() > saved.points) path_.back().points.resize(saved.points);
  }

  /// The path runs clockwise around the plot area from its lower left corner.
  void clip() {
    if (!path_.empty() && path_.back().points.size() >= 4) {
      // For the corners (0, 0), (0, 5), (8, 5) and (8, 0), point 1 is the top left (0, 5) and
      // point 3 the bottom right (8, 0).
      figures_.push_back(Clip{path_.back().points[1], path_.back().points[3]});
      clipping_ = true;
    }
    path_.clear();
  }

  // A clip lasts until the header of the next object, as restore does not lift it. Whatever path
  // was left unfinished is dropped.
  void begin_object() {
    if (clipping_) figures_.push_back(EndOfClip{});
    clipping_ = false;
    path_.clear();
  }

  Array<Figure>& figures_;
  Array<Subpath> path_;  ///< none of them is empty
  Array<Saved> saved_;
  Point offset_;       ///< of the last translation
  Point scale_{1, 1};  ///< applies to arcs only
  int line_type_ = 1;
  double width_ = 0;
  bool clipping_ = false;
};

}  // namespace

std::optional<BoundingBox> read_own_bounding_box(InputFile& file) {
  bool ours = false;
  while (const auto line = file.read_line()) {
    // Boxes before the creator mark are passed over, and the first one on a later line counts.
    if (const auto box = ours ? read_bounding_box(*line) : std::nullopt) return box;
    ours = ours || line->starts_with(creator_mark);
  }
  return std::nullopt;
}

std::optional<Scene> read_scene(InputFile& file) {
  FirstOrigin origin;
  // These lines are used up here and do not reach the reader. A file that ends before its origin
  // is found gives no scene.
  while (!origin.found()) {
    const auto line = file.read_line();
    if (!line) return std::nullopt;
    origin.read(*line);
  }
  Scene scene{.origin = {static_cast<double>(origin.x()), static_cast<double>(origin.y())}};
  SceneReader reader(scene.figures);
  while (const auto line = file.read_line()) reader.read(Scanner(line->substr(0, line->find('\r'))));
  return scene;
}

}  // namespace zub::viewer
