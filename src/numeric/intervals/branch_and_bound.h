#pragma once

// Global minimisation and maximisation over a box by interval branch and bound (Hansen 1992, Ratschek and
// Rokne 1988). The search keeps a list of boxes of a fixed length; each iteration takes the most promising
// active box, bisects its widest side, bounds the objective over both halves and discards what cannot hold
// the optimum.

#include <cstdint>
#include <optional>
#include <span>

#include "base/array.h"
#include "base/matrix.h"
#include "base/number_format.h"

namespace zub {

/// Bounds of an objective over a box, and of its partial derivatives if they were asked for.
struct BoxBounds {
  double lower = 0;
  double upper = 0;
  Array<double> slope_lower;  ///< of each partial derivative
  Array<double> slope_upper;
};

/// Where a point value is wanted: the messages of an objective that fails differ.
enum class PointKind { start, midpoint };

/// What the search optimises. A failed evaluation reports itself and answers nothing.
class BoxObjective {
 public:
  virtual ~BoxObjective() = default;
  virtual std::optional<double> value(std::span<const double> x, PointKind kind) = 0;
  virtual std::optional<BoxBounds> bounds(std::span<const double> lower, std::span<const double> upper,
                                          bool slopes) = 0;
};

struct BoxSearchSettings {
  int MxIter = 100;           ///< most iterations
  Index PMNBOX = 100;         ///< length of the box list
  double TOLBW = 1e-6;        ///< a box this narrow is accepted
  double TOLFD = 1e-10;       ///< so is one over which the objective varies less
  double TOLFE = 1e-10;       ///< how far above the best value an accepted box may begin to be final
  bool monotonicity = false;  ///< discard or flatten boxes by the signs of the partial derivatives
  bool maximise = false;
};

/// The state of a slot of the box list.
enum class BoxState : std::int8_t { free = 0, active = -1, accepted = 1, final = 2 };

struct BoxSearch {
  bool list_full = false;  ///< the search ended for want of a free slot
  Matrix GO_LB, GO_UB;     ///< lower and upper corner of each box, a row per slot in use
  Array<double> GO_LBF;    ///< lower bound of the objective over each box
  Array<double> GO_UBF;    ///< upper bound
  Array<BoxState> GO_FLG;  ///< state of each slot
  Index GO_NBU = 0;        ///< most slots in use at any time
  int GO_IT = 0;           ///< iterations performed
  int GO_FN = 0;           ///< point evaluations
  int GO_IFN = 0;          ///< box evaluations
  double GO_FMIN = 0;      ///< best value found: the minimum, or the maximum

  Index GO_NB() const { return GO_LB.rows(); }  ///< slots in use at the end
};

/// Searches the box [lower, upper] from the point `start` inside it. Nothing after a failed evaluation. With
/// the output level showing progress, a line goes to standard error before every iteration.
std::optional<BoxSearch> igmin(BoxObjective& objective, const BoxSearchSettings& settings,
                               std::span<const double> start, std::span<const double> lower,
                               std::span<const double> upper);

/// What the search found out about the optimum.
struct BoxSummary {
  Index temporarily = 0;  ///< boxes accepted for their width or range
  Index finally = 0;      ///< those of them that begin within TOLFE of the best value
  Index active = 0;       ///< boxes still waiting when the search ended
  double best_value = 0;
  std::optional<double> best_bound;  ///< the bound of the optimum beyond the best value; none without boxes
};

/// Judges the accepted boxes, marking the final ones, and bounds the optimum over them and the active boxes.
BoxSummary summarise(BoxSearch& search, const BoxSearchSettings& settings);

/// Prints the settings before a search.
void print_search_settings(const BoxSearchSettings& settings);

/// Prints the counters and the bounds of the optimum.
void igmin_res(const BoxSearch& search, const BoxSummary& summary, bool maximise, const NumberFormat& format);

/// The widest side of a box, the first on ties.
Index widest_side(std::span<const double> lower, std::span<const double> upper);

}  // namespace zub
