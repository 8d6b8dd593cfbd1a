// psfile, psetup and psclose.

#include "base/scanner.h"
#include "plot/commands.h"
#include "plot/file/items.h"
#include "plot/file/plot_file.h"
#include "plot/file/report.h"
#include "plot/quick/scatter_plot.h"

namespace zub {
namespace {

/// Reports a syntax error at the beginning of `text`.
Failure prn_psfe(std::string_view text) {
  // A text of 25 characters is cut to its first 20, followed by " ...".
  constexpr std::size_t shown = 20;
  if (text.empty()) return fail("Syntax error: check brackets and semicolon.\n");
  return fail("Syntax error: %s%s\n", text.substr(0, shown), text.size() > shown ? " ..." : "");
}

// Both targets are written even on failure, with 0 for a number that could not be read, so callers
// must look at the result first.
bool read_pair(Scanner& scan, double& a, double& b) {
  const auto first = scan.real();
  const auto second = first && scan.accept(',') ? scan.real() : std::nullopt;
  a = first.value_or(0);
  b = second.value_or(0);
  return second.has_value();
}

/// Reads =min,max or (log=1)=min,max.
bool read_axis(Scanner& scan, PlotAxis& axis) {
  // Reset first, so that a repeated axis item without (log=...) makes the axis linear again.
  axis.PSLog = false;
  if (scan.accept("(log=")) {
    const auto log = scan.integer();
    axis.PSLog = log == 1;
    // Only 0 and 1 are accepted; a missing number equals neither and fails as well.
    if (!(axis.PSLog || log == 0) || !scan.accept(')')) return false;
  }
  return scan.accept('=') && read_pair(scan, axis.PA1, axis.PA2) && axis.is_valid();
}

bool read_item(Scanner& scan, PlotCoordinates& system) {
  if (scan.accept("pxlen=")) return read_plot_length(scan, system.x.mm);
  if (scan.accept("pylen=")) return read_plot_length(scan, system.y.mm);
  if (scan.accept("psorg=")) return read_page_position(scan, system.XOrg, system.YOrg);
  // The '=' is left to read_axis, because (log=1) may stand before it.
  if (scan.accept("pxa")) return read_axis(scan, system.x);
  if (scan.accept("pya")) return read_axis(scan, system.y);
  if (scan.accept("psscal=")) {
    return read_pair(scan, system.SCALXFac, system.SCALYFac) && system.SCALXFac > 0 && system.SCALYFac > 0;
  }
  if (scan.accept("psrot=")) {
    // A missing number becomes -1, which the range test below rejects. 0 is allowed, 360 is not.
    system.ROTFac = scan.real().value_or(-1);
    return system.ROTFac >= 0 && system.ROTFac < 360;
  }
  return false;
}

std::optional<PlotCoordinates> read_coordinate_system(Scanner scan) {
  PlotCoordinates system;
  if (!scan.accept('(')) return prn_psfe(scan.rest());
  while (!scan.accept(')')) {
    // Kept from before the item is read, so that the message shows the whole item and not the
    // place where reading stopped.
    const std::string_view item = scan.rest();
    if (!read_item(scan, system)) return prn_psfe(item);
    // The closing parenthesis is only peeked at here, since the loop condition has to consume it.
    if (!scan.accept(',') && scan.peek() != ')') return prn_psfe(scan.rest());
  }
  if (!system.x.is_valid() || !system.y.is_valid()) {
    return fail("Error: need logical coordinates (pxa and pya parameters).\n");
  }
  return system;
}

}  // namespace

// The scatter plot goes together with the plot file it was drawn in, so psfile and psclose both
// close through here.
Status close_plots() {
  release_scatter_plot();
  return ps_close();
}

Status psfile(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  if (plot_file().PSFd) {
    printf1("Current PostScript file will be closed.\n");
    if (failed(close_plots())) return Status::failed;
  }
  // The first character of the arguments is skipped; all that follows is the file name, without
  // further parsing.
  const std::string_view name = command.arguments().substr(1);
  if (failed(create_plot_file(name))) return Status::failed;
  printf1("Opened new PostScript file: %s\n", name);
  return Status::ok;
}

Status psetup(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  if (!plot_file().PSFd) return fail("Error: need a PostScript file.\n");
  // The whole parameter list is read and checked before ps_inis is called, so a syntax error
  // leaves the current coordinate system as it was.
  const auto system = read_coordinate_system(Scanner(command.arguments()));
  if (!system) return Status::failed;

  printf1("Creating a new coordinate system.\n");
  print_plot_area(*system);
  printf1("Scaling (x and y axis): %g,%g\n", system->SCALXFac, system->SCALYFac);
  printf1("Rotation (degrees): %g\n\n", system->ROTFac);
  ps_inis(*system);
  print_user_coordinates(*system, MarkLogarithmic::yes);
  return flush_plot_file();
}

Status psclose(Command&) {
  // The name is printed before closing, while the file is still the current one.
  if (plot_file().PSFd) printf1("> Closed current PostScript file: %s\n", plot_file().PSFName());
  return close_plots();
}

}  // namespace zub
