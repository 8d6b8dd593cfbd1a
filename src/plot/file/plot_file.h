#pragma once

// The one open plot file: Encapsulated PostScript that is also a log of the drawing commands.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/status.h"
#include "plot/file/coordinates.h"

namespace zub {

/// What is needed to go on drawing in a file.
struct PlotProgress {
  std::optional<PlotCoordinates> coordinates;  ///< the current system; none before the first psetup
  PageTransform transform;
  BoundingBox box;                ///< of everything drawn
  std::int64_t box_position = 0;  ///< where in the file its line stands
  std::int64_t PSONUM = 0;        ///< number of the last plot object
  double line_width = 1;          ///< in points, as the objects so far have left it
};

struct PlotFileState {
  std::unique_ptr<OutputFile> PSFd;      ///< the open file; null when there is none
  std::optional<FileIdentity> identity;  ///< none for a device or a pipe
  bool write_failed = false;
  PlotProgress progress;

  const std::string& PSFName() const { return PSFd->name(); }  ///< the name of the open file
};

const PlotFileState& plot_file();

/// Whether a plot file is open and has a coordinate system.
bool has_plot_coordinates();

/// Fails with a message unless there is a plot file with a coordinate system.
Status check_ps();

/// Creates a plot file and writes its prolog. None may be open.
Status create_plot_file(std::string_view name);

/// Opens an existing file to go on drawing, replacing its contents with `text`. A file that is still open
/// is dropped as it is.
Status resume_plot_file(const std::string& name, std::string_view text, const PlotProgress& progress);

/// Makes `system` the current coordinate system of the open file and writes its block.
void ps_inis(const PlotCoordinates& system);

/// Passes on what has been drawn; fails with a message when the file cannot be written.
Status flush_plot_file();

/// The open file once more, for reading what has been drawn so far; null when that is not possible.
std::unique_ptr<InputFile> read_plot_file_back();

/// Completes the open file, if there is one, with "showpage" and its bounding box.
Status ps_close();

/// Forgets the open file without writing any more to it.
void drop_plot_file();

// What follows needs a coordinate system.

const PlotCoordinates& plot_coordinates();

/// The plot coordinates of user coordinates.
inline Point to_plot(Point user) { return plot_coordinates().to_plot(user); }

/// Widens the bounding box to hold a point in plot coordinates.
void upd_bbox(Point plot);

/// Widens the bounding box to hold ink, rounding outward to whole points.
void upd_ink(const InkBox& plot);

/// The line width in points that the objects drawn so far have left in force.
double line_width_in_force();
void leave_line_width(double points);

/// Writes the header of the next plot object and returns the file.
Writer& write_object_header(std::string_view title);

}  // namespace zub
