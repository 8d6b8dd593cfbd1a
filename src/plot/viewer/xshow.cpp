// xshow: a plot file in a window.

#include <cmath>

#include "base/constants.h"
#include "plot/commands.h"
#include "plot/file/plot_file.h"
#include "plot/viewer/window.h"

namespace zub {
namespace {

// The viewport divides by the width and height of this box, so an empty one is turned away before
// anything is drawn.
Status show(InputFile& file, const BoundingBox& box, double zoom) {
  if (box.is_empty()) return fail("Error: no valid bounding box.\n");
  printf1("PostScript bounding box: %d %d %d %d\n", box.BBLX, box.BBLY, box.BBUX, box.BBUY);
  const auto scene = viewer::read_scene(file);
  if (!scene) return fail("Error: can't find origin.\n");
  return viewer::show_in_window(*scene, box, zoom);
}

// The box has to be read first: show() reads the scene from where that reading stopped.
Status show_finished_file(InputFile& file, double zoom) {
  printf1("Using PostScript file: %s\n", file.name());
  const auto box = viewer::read_own_bounding_box(file);
  if (!box) return fail("Error: probably not a ZUB PostScript file.\n");
  return show(file, *box, zoom);
}

Status show_current_file(double zoom) {
  constexpr int margin = 5;  // points
  if (!has_plot_coordinates()) return fail("Error: no current plot file.\n");
  printf1("Using current plot file: %s\n", plot_file().PSFName());
  const auto file = read_plot_file_back();
  if (!file) return fail("Error: can't reopen this file.\n");
  const BoundingBox& box = plot_file().progress.box;
  // Widens the box on all four sides, so that 100 to 300 becomes 95 to 305.
  return show(*file, {box.BBLX - margin, box.BBLY - margin, box.BBUX + margin, box.BBUY + margin}, zoom);
}

}  // namespace

Status x_show(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Open plot window.");
  if (const ParameterStore* pm = command.parm(Rhs::input_file, Need::optional)) {
    // The zoom applies to lengths, so it is the root of the scale: 4 doubles both sides and gives
    // four times the area. A missing or tiny scale gives 1.
    const double zoom = pm->DScal > EPSI1 ? std::sqrt(*pm->DScal) : 1;
    static_cast<void>(pm->PMFdInput ? show_finished_file(*pm->PMFdInput, zoom) : show_current_file(zoom));
  }
  return Status::ok;  // whatever was reported: a batch run without a display goes on
}

}  // namespace zub
