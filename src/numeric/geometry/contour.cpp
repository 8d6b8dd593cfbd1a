#include "numeric/geometry/contour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace zub {
namespace {

/// A cell is named after its lower left grid point.
struct Cell {
  Index row;
  Index col;
  bool operator==(const Cell&) const = default;
};

/// The side of a cell that leads from a grid point to the right or upward.
struct Side {
  Index row;
  Index col;
  bool vertical;
  bool operator==(const Side&) const = default;

  std::array<Cell, 2> cells() const {
    return {{{row, col}, vertical ? Cell{row, col - 1} : Cell{row - 1, col}}};
  }
};

class Tracer {
 public:
  Tracer(const Grid<float>& values, float level)
      : values_(values), level_(level), visited_(values.rows(), values.cols()) {}

  /// Follows every line not yet traced that crosses a side with so many defined cells beside it: one for
  /// the lines that begin at a boundary, two for the rest.
  void trace_from_sides(int defined_cells, Array<ContourPiece>& pieces) {
    const auto try_side = [&](Side side) {
      if (!is_crossed(side) || was_visited(side)) return;
      const auto [first, second] = side.cells();
      if (is_defined(first) + is_defined(second) != defined_cells) return;
      pieces.push_back(follow(side, is_defined(first) ? first : second));
    };
    for (Index row = 0; row < values_.rows(); ++row) {
      for (Index col = 0; col < values_.cols(); ++col) {
        if (col + 1 < values_.cols()) try_side({row, col, false});
        if (row + 1 < values_.rows()) try_side({row, col, true});
      }
    }
  }

 private:
  double start_value(Side side) const { return values_(side.row, side.col); }
  double end_value(Side side) const { return values_(side.row + side.vertical, side.col + !side.vertical); }
  bool is_crossed(Side side) const { return (start_value(side) < level_) != (end_value(side) < level_); }

  Point crossing(Side side) const {
    const double share = (level_ - start_value(side)) / (end_value(side) - start_value(side));
    const Point start{static_cast<double>(side.col), static_cast<double>(side.row)};
    return start + (side.vertical ? Point{0, share} : Point{share, 0});
  }

  bool is_defined(Cell cell) const {
    const auto [row, col] = cell;
    if (row < 0 || col < 0 || row + 1 >= values_.rows() || col + 1 >= values_.cols()) return false;
    return !std::isnan(values_(row, col)) && !std::isnan(values_(row, col + 1)) &&
           !std::isnan(values_(row + 1, col)) && !std::isnan(values_(row + 1, col + 1));
  }

  static std::uint8_t bit_of(Side side) { return side.vertical ? 2 : 1; }
  bool was_visited(Side side) const { return visited_(side.row, side.col) & bit_of(side); }

  /// The side through which the line that entered through `entry` leaves the cell.
  Side exit_side(Cell cell, Side entry) const {
    const Side bottom{cell.row, cell.col, false};
    const Side top{cell.row + 1, cell.col, false};
    const Side left{cell.row, cell.col, true};
    const Side right{cell.row, cell.col + 1, true};
    const std::array sides{bottom, top, left, right};
    if (!std::all_of(sides.begin(), sides.end(), [&](Side side) { return is_crossed(side); })) {
      return *std::find_if(sides.begin(), sides.end(),
                           [&](Side side) { return side != entry && is_crossed(side); });
    }
    // A saddle: of the crossings at the top and at the bottom, the one farther left joins the left side.
    const bool top_goes_left = crossing(top).x < crossing(bottom).x;
    if (entry.vertical) return (entry == left) == top_goes_left ? top : bottom;
    return (entry == top) == top_goes_left ? left : right;
  }

  ContourPiece follow(Side start, Cell cell) {
    ContourPiece piece;
    const auto pass = [&](Side side) {
      visited_(side.row, side.col) |= bit_of(side);
      piece.points.push_back(crossing(side));
    };
    pass(start);
    for (Side side = start; is_defined(cell) && !piece.closed;) {
      side = exit_side(cell, side);
      pass(side);
      piece.closed = side == start;
      const auto [first, second] = side.cells();
      cell = first == cell ? second : first;
    }
    return piece;
  }

  const Grid<float>& values_;
  double level_;
  Grid<std::uint8_t> visited_;  ///< a bit for each of the two sides that begin at a grid point
};

}  // namespace

Array<ContourPiece> trace_contours(const Grid<float>& values, float level) {
  Tracer tracer(values, level);
  Array<ContourPiece> pieces;
  tracer.trace_from_sides(1, pieces);
  tracer.trace_from_sides(2, pieces);
  return pieces;
}

}  // namespace zub
