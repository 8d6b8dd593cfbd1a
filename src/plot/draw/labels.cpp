// plabel, pxlabel, pylabel and pltext.

#include "plot/commands.h"
#include "plot/draw/common.h"

namespace zub {
namespace {

enum class LabelKind { title, x_axis, y_axis };

struct LabelPlace {
  Point position;
  Point margin;  ///< from there to the outer edge of the text
  int rotation = 0;
};

/// Where a label of font size `fs` stands when it is moved `distance` mm away from the plot area.
LabelPlace place_label(LabelKind kind, double fs, double distance) {
  const Point corner = plot_coordinates().corner();
  if (kind == LabelKind::title) {
    return {{corner.x / 2, corner.y + mm_to_points(distance + 3)}, {0, font_points(fs)}};
  }
  if (kind == LabelKind::x_axis) {
    return {{corner.x / 2, -mm_to_points(1.6 * fs + distance + 4.8)}, {0, -mm_to_points(0.5 * fs)}};
  }
  return {{-mm_to_points(distance + 7), corner.y / 2}, {-font_points(fs), 0}, 90};
}

/// Writes a centred label at one side of the plot area.
Status pl_label(Command& command, LabelKind kind, double default_size) {
  const ParameterStore* pm = read_plot_command(command, Rhs::string);
  if (!pm) return Status::failed;
  const double fs = pm->PMFSFlg ? pm->PMFS : default_size;
  const LabelPlace place = place_label(kind, fs, pm->PMSC);

  PlotObject object(command.text());
  object.plot_str(place.position, pm->PMRHSTR, font_points(fs), TextAlignment::centre, place.rotation);
  upd_bbox(place.position + place.margin);
  return object.finish();
}

/// sc=1 centres a text and sc=2 aligns it right, unless it is rotated or follows a symbol.
TextAlignment text_alignment(const ParameterStore& pm) {
  if (pm.PMR != 0 || pm.PMS != 0 || pm.PMSC < 1 || pm.PMSC >= 3) return TextAlignment::left;
  return pm.PMSC < 2 ? TextAlignment::centre : TextAlignment::right;
}

}  // namespace

Status plabel(Command& command) { return pl_label(command, LabelKind::title, 3); }
Status pxlabel(Command& command) { return pl_label(command, LabelKind::x_axis, 2.4); }
Status pylabel(Command& command) { return pl_label(command, LabelKind::y_axis, 2.4); }

Status pl_text(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::string);
  if (!pm) return Status::failed;
  if (!pm->PMXYFlg) return fail(Message::syntax);
  const Point position = to_plot({pm->PMX, pm->PMY});
  const double unit = mm_to_points(pm->PMFS);
  const bool has_symbol = pm->PMS != 0;
  const int rotation = has_symbol ? 0 : pm->PMR;

  PlotObject object(command.text());
  if (has_symbol) {
    object.gsave();  // a symbol leaves a current point, which would join the next arc
    object.ps_lwidth(pm->PMLW);
    object.begin_symbols(unit / 2);
    object.ps_sym(pm->PMS, position + unit * Point{-1.5, 0.5});
    object.grestore();
  }
  object.plot_str(position, pm->PMRHSTR, font_points(pm->PMFS), text_alignment(*pm), rotation);

  const double ascent = 1.3 * unit;
  upd_bbox(position + Point{0, ascent});
  upd_bbox(position - Point{0, unit / 2});
  if (rotation != 0) upd_bbox(position + Point{rotation > 0 ? -ascent : ascent, 0});
  return object.finish();
}

}  // namespace zub
