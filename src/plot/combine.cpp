// dplot: several finished plot files in rows on one page.

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/conversion.h"
#include "plot/commands.h"
#include "plot/file/format.h"
#include "plot/file/items.h"
#include "plot/file/plot_file.h"

namespace zub {
namespace {

constexpr std::size_t max_rows = 50;
constexpr std::size_t max_files_in_row = 50;

struct Request {
  std::vector<std::vector<std::string_view>> rows;  ///< of file names, from the top down
  double width = 120;                               ///< of the whole, in mm
  double height = 80;
  int left = 10;  ///< page position of its lower left corner
  int bottom = 10;
};

struct Panel {
  std::string_view name;
  std::string drawing;  ///< the text of the file without the lines that only a whole file may have
  BoundingBox box;
  FirstOrigin origin;
  Point place;  ///< of the lower left corner of its box in the arrangement, before scaling
};

struct Arrangement {
  std::vector<Panel> panels;
  Point size;
};

bool begins_item(std::string_view text) {
  return text.starts_with("fn=") || text.starts_with("pxlen") || text.starts_with("pylen") ||
         text.starts_with("psorg");
}

bool read_row(Scanner& scan, std::vector<std::string_view>& names) {
  names.push_back(scan.skip_nc());
  while (scan.peek() == ',' && scan.peek(1) != '\0' && !begins_item(scan.rest().substr(1))) {
    scan.take(1);
    names.push_back(scan.skip_nc());
  }
  return names.size() <= max_files_in_row;
}

bool read_item(Scanner& scan, Request& request) {
  if (scan.accept("fn=")) return read_row(scan, request.rows.emplace_back());
  if (scan.accept("pxlen=")) return read_plot_length(scan, request.width);
  if (scan.accept("pylen=")) return read_plot_length(scan, request.height);
  return scan.accept("psorg=") && read_page_position(scan, request.left, request.bottom);
}

std::optional<Request> read_request(Scanner list) {
  Request request;
  while (!list.at_end()) {
    if (!read_item(list, request) || !(list.at_end() || list.accept(','))) return fail(Message::syntax);
    if (request.rows.size() > max_rows) return fail("Error: exceeded max number of input files.\n");
  }
  if (request.rows.empty()) return fail("Error: no input files.\n");
  return request;
}

std::optional<Panel> read_panel(std::string_view name) {
  printf1("%s  ", name);
  const auto file = InputFile::open(name);
  if (!file) return fail("--  can't open this file.\n");

  Panel panel{name};
  std::optional<BoundingBox> box;
  while (const auto line = file->read_line()) {
    if (!box) box = read_bounding_box(*line);
    panel.origin.read(*line);
    if (line->starts_with(end_mark) || line->starts_with("%!PS-Adobe") ||
        line->starts_with("%%BoundingBox")) {
      continue;
    }
    panel.drawing.append(*line).push_back('\n');
  }
  if (!box || !panel.origin.found()) return fail("--  can't find bounding box, xorg or yorg coordinates.\n");
  if (file->failed() || is_cut_off(*file)) return fail(Message::unreadable_input_file);

  panel.box = *box;
  printf1("bounding box: %3d %3d %3d %3d", box->BBLX, box->BBLY, box->BBUX, box->BBUY);
  printf1("  xorg%4d  yorg%4d\n", panel.origin.x(), panel.origin.y());
  if (box->is_empty()) return fail("Error: no valid bounding box.\n");
  return panel;
}

/// Reads the files and sets their boxes side by side, row upon row.
std::optional<Arrangement> arrange(const Request& request) {
  Arrangement arrangement;
  for (auto row = request.rows.rbegin(); row != request.rows.rend(); ++row) {
    printf1("\nRow %d\n", row - request.rows.rbegin() + 1);
    Point corner{0, arrangement.size.y};
    for (const std::string_view name : *row) {
      auto panel = read_panel(name);
      if (!panel) return std::nullopt;
      const BoundingBox& box = panel->box;
      panel->place = corner;
      corner.x += box.width();
      arrangement.size.x = std::max(arrangement.size.x, corner.x);
      arrangement.size.y = std::max(arrangement.size.y, corner.y + box.height());
      arrangement.panels.push_back(std::move(*panel));
    }
  }
  return arrangement;
}

/// Writes one file, moved and scaled as a whole, with the corner of its box at `page_corner` or less than a
/// point below and left of it, so that its ink stays within the arrangement. Between save and restore none
/// of its definitions or dictionaries reaches the next.
void write_panel(Writer& out, const Panel& panel, Point page_corner) {
  out.print("\n%% input file: %s\ngsave %% added\n", on_one_line(panel.name));
  out.write("/outside save def /dictionaries countdictstack def % added\n");
  out.print("/xorg %d def %% changed\n", saturated_int(std::floor(page_corner.x)));
  out.print("/yorg %d def %% changed\n", saturated_int(std::floor(page_corner.y)));
  out.print("xorg yorg translate sfx sfy scale %d neg %d neg translate %% added\n", panel.box.BBLX,
            panel.box.BBLY);
  out.write(panel.drawing);
  out.write("countdictstack dictionaries sub {end} repeat outside restore % added\ngrestore % added\n");
}

void write_arrangement(OutputFile& out, const Arrangement& arrangement, const Request& request) {
  const Point size{mm_to_points(request.width), mm_to_points(request.height)};
  const Point scale{size.x / arrangement.size.x, size.y / arrangement.size.y};
  // The box holds the whole of the scaled drawings, which may end within a point.
  const Point corner{static_cast<double>(request.left), static_cast<double>(request.bottom)};
  const BoundingBox far_corner = BoundingBox::around(corner + size);
  const std::string box =
      formatted("%d %d %d %d", request.left, request.bottom, far_corner.BBUX, far_corner.BBUY);
  printf1("\nNew bounding box: %s", box);
  printf1("\nScaled with xscale = %g  yscale = %g\n", scale.x, scale.y);
  printf1("\nCopying input file(s) into output file: %s\n", out.name());

  out.print("%s\n%%%%BoundingBox: %s\n\n", postscript_first_line, box);
  out.print("%% changed: global scaling\n/sfx %s def\n/sfy %s def\n", exact_factor(scale.x),
            exact_factor(scale.y));
  for (const Panel& panel : arrangement.panels) {
    write_panel(out, panel,
                {request.left + panel.place.x * scale.x, request.bottom + panel.place.y * scale.y});
  }
  out.print("%s\n", end_mark);
}

}  // namespace

Status dplot(Command& command) {
  if (!command.check_cmd(Echo::word_only)) return Status::failed;
  print_title("Combining PostScript files.");
  Scanner scan(command.arguments());
  const auto list = scan.peek() == '(' ? scan.group() : std::nullopt;
  if (!list || !scan.accept('=')) return fail(Message::syntax);

  // The output keeps its contents until every input has been read, so it may be one of them.
  const std::string name(scan.rest());
  const bool is_being_drawn = plot_file().PSFd && same_file(name, plot_file().PSFName());
  const auto out = is_being_drawn ? nullptr : OutputFile::open(name);
  if (!out) return fail("Error: can't open %s\n", name);

  const auto request = read_request(Scanner(*list));
  const auto arrangement = request ? arrange(*request) : std::nullopt;
  if (!arrangement) return Status::failed;
  write_arrangement(*out, *arrangement, *request);
  return out->close();
}

}  // namespace zub
