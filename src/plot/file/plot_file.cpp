/*
 * Keeps the one plot file that can be open, with its drawing progress, in a single variable that
 * the functions here share. Creating or resuming a file replaces that variable as a whole through
 * `adopt`; drawing then numbers objects and widens the box in memory. The box reaches the file
 * only in `ps_close`, which overwrites the line that `ps_init` reserved. Functions that write to
 * the file, `ps_close` aside, use it unchecked, so one must be open.
 */
#include "plot/file/plot_file.h"

#include <cmath>
#include <utility>

#include "base/messages.h"
#include "plot/file/format.h"
#include "plot/file/prolog.h"

namespace zub {
namespace {

PlotFileState state;

void adopt(std::unique_ptr<OutputFile> file, const PlotProgress& progress) {
  const auto identity = file_identity(file->name());
  state = {.PSFd = std::move(file), .identity = identity, .progress = progress};
}

/// A file that cannot even be begun does not become the current one.
Status keep_if_written() {
  const Status status = flush_plot_file();
  if (failed(status)) drop_plot_file();
  return status;
}

Status write_bounding_box() {
  if (!state.progress.coordinates || !state.identity) return Status::ok;
  // The name may by now lead to a different file than the one opened; the box is then left
  // unwritten and closing fails.
  if (file_identity(state.PSFName()) != state.identity) {
    return fail("\nError: can't update bounding box information in %s.\n", state.PSFName());
  }
  state.PSFd->overwrite(state.progress.box_position, bounding_box_line(state.progress.box));
  return Status::ok;
}

}  // namespace

const PlotFileState& plot_file() { return state; }

bool has_plot_coordinates() { return state.progress.coordinates.has_value(); }

const PlotCoordinates& plot_coordinates() { return *state.progress.coordinates; }

Status check_ps() {
  if (!has_plot_coordinates()) return fail("Error: need PostScript output file and coordinates.\n");
  return Status::ok;
}

Status create_plot_file(std::string_view name) {
  auto file = OutputFile::open(name);
  if (!file) return fail("Error: can't create: %s\n", name);
  const std::int64_t box_position = ps_init(*file);
  adopt(std::move(file), {.box_position = box_position});
  return keep_if_written();
}

Status resume_plot_file(const std::string& name, std::string_view text, const PlotProgress& progress) {
  drop_plot_file();
  auto file = file_identity(name) ? OutputFile::open(name) : nullptr;
  if (!file) return fail("\nError: can't re-open: %s\n", name);
  file->replace_contents(text);
  adopt(std::move(file), progress);
  return keep_if_written();
}

void ps_inis(const PlotCoordinates& system) {
  PlotProgress& progress = state.progress;
  // The shift is measured against the transform as the previous system left it, so this has to
  // come before `enter`.
  write_coordinate_block(*state.PSFd, system, progress.transform.shift_to(system));
  progress.transform.enter(system);
  // Only the first system starts the box; later ones widen it, so what was drawn before stays
  // inside.
  if (!progress.coordinates) progress.box = BoundingBox::around(progress.transform.to_page({0, 0}));
  progress.coordinates = system;

  Point corner = system.corner();
  if (progress.transform.only_shifts()) corner = {std::round(corner.x), std::round(corner.y)};
  for (const Point point : {Point{0, 0}, Point{corner.x, 0}, Point{0, corner.y}, corner}) upd_bbox(point);
}

Status flush_plot_file() {
  // A failure sticks: later calls fail without checking again, until the state is replaced or
  // dropped.
  if (state.write_failed) return fail("Error: can't write: %s\n", state.PSFName());
  const Status status = state.PSFd->check();
  state.write_failed = failed(status);
  return status;
}

std::unique_ptr<InputFile> read_plot_file_back() {
  state.PSFd->flush();
  return state.identity ? InputFile::open(state.PSFName()) : nullptr;
}

Status ps_close() {
  if (!state.PSFd) return Status::ok;
  state.PSFd->print("%s\n", end_mark);
  // The box is overwritten only once everything before it has been passed on without failure, and
  // a failed step skips the rest. The state is dropped in either case.
  const bool complete =
      !failed(flush_plot_file()) && !failed(write_bounding_box()) && !failed(state.PSFd->close());
  drop_plot_file();
  return complete ? Status::ok : Status::failed;
}

void drop_plot_file() { state = {}; }

void upd_bbox(Point plot) {
  if (!is_number(plot)) return;
  const PageTransform& transform = state.progress.transform;
  if (transform.only_shifts()) plot = {std::trunc(plot.x), std::trunc(plot.y)};
  state.progress.box.include(BoundingBox::around(transform.to_page(plot)));
}

void upd_ink(const InkBox& plot) {
  if (plot.is_empty()) return;
  const PageTransform& transform = state.progress.transform;
  // All four corners count, since a transform that does more than shift may turn the rectangle.
  for (const Point corner :
       {plot.low, plot.high, Point{plot.low.x, plot.high.y}, Point{plot.high.x, plot.low.y}}) {
    state.progress.box.include(BoundingBox::around(transform.to_page(drawable(corner))));
  }
}

double line_width_in_force() { return state.progress.line_width; }

void leave_line_width(double points) { state.progress.line_width = points; }

Writer& write_object_header(std::string_view title) {
  // The count goes up first, so a new file starts with object 1 and a resumed one continues its
  // numbering.
  state.PSFd->print("\n%%#%d: %s\n", ++state.progress.PSONUM, on_one_line(title));
  return *state.PSFd;
}

}  // namespace zub
