#pragma once

// The lines that give a plot file its structure, as they are written and as they are recognised again.
//
//   %%Creator: ZUB 6.4                       marks the file as ours
//   %%BoundingBox:   150   460   490   687   always of this length, and filled in when the file is closed
//   % define current coordinate system       opens a coordinate block ...
//   %#Parameter: 150 460 120 80 0 0 1 1 ...  ... which ends with its coordinate line
//   %#3: plot=X,Y                            the header of a plot object, which runs to the next header,
//   showpage                                 the next coordinate block or the end of the drawing

#include <optional>
#include <string>
#include <string_view>

#include "base/files.h"
#include "plot/file/coordinates.h"

namespace zub {

inline constexpr std::string_view postscript_first_line = "%!PS-Adobe-2.0 EPSF-1.2";
inline constexpr std::string_view creator_mark = "%%Creator: ZUB";
inline constexpr std::string_view block_mark = "% define current coordinate system";
inline constexpr std::string_view coordinate_mark = "%#Parameter:";
inline constexpr std::string_view end_mark = "showpage";

/// `text` with blanks for the characters that would end a PostScript comment.
std::string on_one_line(std::string_view text);

/// A scale factor or an angle with two decimals, or with more digits where two would change it.
std::string exact_factor(double value);

/// The dash pattern of a line type, such as "[4 2]". All types but 2 to 9 are solid: "[]".
std::string_view dash_array(int line_type);

/// The line type whose dash pattern begins `line`; 1 when there is none.
int line_type_of(std::string_view line);

std::string bounding_box_line(const BoundingBox& box);
std::optional<BoundingBox> read_bounding_box(std::string_view line);

/// Writes a coordinate block. Its origin lies `shift` points from that of the block before.
void write_coordinate_block(Writer& out, const PlotCoordinates& system, Point shift);

/// Nothing unless `line` is a coordinate line that describes a usable system.
std::optional<PlotCoordinates> read_coordinate_line(std::string_view line);

struct ObjectHeader {
  int number;
  std::string_view rest;  ///< the colon and the command text
};

std::optional<ObjectHeader> read_object_header(std::string_view line);

/// Whether a file breaks off in the middle of a line of its drawing. Moves the position in the file.
bool is_cut_off(InputFile& file);

/// Looks for the origin of a file's first coordinate block.
class FirstOrigin {
 public:
  void read(std::string_view line);
  bool found() const { return x_ && y_; }
  int x() const { return *x_; }
  int y() const { return *y_; }

 private:
  std::optional<int> x_;
  std::optional<int> y_;
};

}  // namespace zub
