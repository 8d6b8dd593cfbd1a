/*
 * Finds the global minimum or maximum of an objective over a box by halving the most promising
 * part again and again and dropping the parts that cannot beat the best value known. `igmin` runs
 * a `Search`, which keeps its boxes in numbered slots; two heaps refer to the slots, one to pick
 * the next box to split and one to find those to drop. A new half is bounded, perhaps flattened,
 * and tried at its midpoint before it enters the heaps. `summarise` then grades the boxes that are
 * left, and `igmin_res` prints its counts.
 */
#include "numeric/intervals/branch_and_bound.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <tuple>

#include "base/output.h"

namespace zub {
namespace {

/// A box in a heap. It is stale when its slot has changed since, which `generation` tells.
struct HeapEntry {
  // In both heaps, the lower bound of the box for the objective as minimised.
  double key;
  int slot;
  // A `std::priority_queue` cannot remove an entry from its middle. Splitting or freeing a box
  // therefore raises the generation of its slot, and the old entry is thrown away when it reaches
  // the top.
  std::uint32_t generation;
};

/// Smallest key first, the lowest slot on ties.
struct SmallestFirst {
  bool operator()(const HeapEntry& a, const HeapEntry& b) const {
    // The queue keeps its greatest element on top, so the comparison is reversed: of the keys 2
    // and 5, 2 comes out first.
    return std::tie(a.key, a.slot) > std::tie(b.key, b.slot);
  }
};
struct LargestFirst {
  bool operator()(const HeapEntry& a, const HeapEntry& b) const { return a.key < b.key; }
};

template <class Order>
using Heap = std::priority_queue<HeapEntry, Array<HeapEntry>, Order>;

/// The search as a minimisation: a maximum is found as the minimum of the negated objective, which turns
/// every rule for maximisation into the one for minimisation.
class Search {
 public:
  Search(BoxObjective& objective, const BoxSearchSettings& settings, std::span<const double> lower,
         std::span<const double> upper)
      : objective_(objective),
        settings_(settings),
        sign_(settings.maximise ? -1 : 1),
        n_(std::ssize(lower)),
        start_lower_(lower),
        start_upper_(upper) {}

  // Good for one call, since `finish` moves the results out. A failed evaluation at any point
  // gives up the whole search, counts included.
  std::optional<BoxSearch> run(std::span<const double> start) {
    const Index slot = take_slot();
    std::copy(start_lower_.begin(), start_lower_.end(), lower(slot).begin());
    std::copy(start_upper_.begin(), start_upper_.end(), upper(slot).begin());
    const std::optional<BoxBounds> bounds = evaluate(slot, false);
    if (!bounds) return std::nullopt;
    store(slot, *bounds, BoxState::active);
    const std::optional<double> value = point(start, PointKind::start);
    if (!value) return std::nullopt;
    // From here on `best_` is a value that the minimum cannot exceed, and it only goes down. This
    // needs a start inside the box.
    best_ = *value;
    enter(slot);

    if (shows_progress()) printfe("\n  Iter    Function Value       NBox  FCall  IFCall\n");
    for (int iteration = 1; iteration <= settings_.MxIter; ++iteration) {
      if (shows_progress()) {
        printfe("%5d  %20.13e  %6d %6d %7d\n", iteration, sign_ * best_, in_use_, result_.GO_FN,
                result_.GO_IFN);
      }
      // Pruning comes first, so that the slots it frees count in the test for a full list below.
      prune();
      const std::optional<int> selected = most_promising();
      if (!selected) break;
      // One free slot is enough, because one half stays in the slot of its parent.
      if (!has_free_slot()) {
        result_.list_full = true;
        break;
      }
      ++result_.GO_IT;
      if (!bisect(*selected)) return std::nullopt;
    }
    return finish();
  }

 private:
  struct Slot {
    BoxState state = BoxState::free;
    std::uint32_t generation = 0;
    double lower = 0;  ///< of the (negated) objective
    double upper = 0;
  };

  std::span<double> lower(Index slot) { return {corners_lower_.data() + slot * n_, std::size_t(n_)}; }
  std::span<double> upper(Index slot) { return {corners_upper_.data() + slot * n_, std::size_t(n_)}; }

  /// Bounds over a box, of the objective as minimised.
  std::optional<BoxBounds> evaluate(Index slot, bool slopes) {
    ++result_.GO_IFN;
    std::optional<BoxBounds> bounds = objective_.bounds(lower(slot), upper(slot), slopes);
    // Negation swaps the ends of an interval: the bounds [2, 5] become [-5, -2], and slopes within
    // [1, 3] become slopes within [-3, -1].
    if (bounds && sign_ < 0) {
      *bounds = {-bounds->upper, -bounds->lower, std::move(bounds->slope_upper),
                 std::move(bounds->slope_lower)};
      for (double& slope : bounds->slope_lower) slope = -slope;
      for (double& slope : bounds->slope_upper) slope = -slope;
    }
    return bounds;
  }

  std::optional<double> point(std::span<const double> x, PointKind kind) {
    ++result_.GO_FN;
    const std::optional<double> value = objective_.value(x, kind);
    if (!value) return std::nullopt;
    return sign_ * *value;
  }

  void store(Index slot, const BoxBounds& bounds, BoxState state) {
    slots_[slot].lower = bounds.lower;
    slots_[slot].upper = bounds.upper;
    slots_[slot].state = state;
  }

  /// Lets the heaps know of a box that is active or accepted.
  void enter(Index slot) {
    const Slot& box = slots_[slot];
    const HeapEntry entry{box.lower, static_cast<int>(slot), box.generation};
    if (box.state == BoxState::active) active_.push(entry);
    kept_.push(entry);
  }

  void release(Index slot, bool may_shrink) {
    slots_[slot].state = BoxState::free;
    ++slots_[slot].generation;
    // Giving back the last slot shortens the list instead of leaving a gap, and keeps every slot
    // in `free_` below `in_use_`.
    if (may_shrink && slot == in_use_ - 1) {
      --in_use_;
    } else {
      free_.push(static_cast<int>(slot));
    }
  }

  bool current(const HeapEntry& entry) const { return slots_[entry.slot].generation == entry.generation; }

  /// Frees every kept box that begins above the best value.
  void prune() {
    // A box that begins exactly at the best value stays, since it may hold the minimum. The first
    // key that is not above it ends the loop, because the keys under it are no larger.
    while (!kept_.empty() && kept_.top().key > best_) {
      const HeapEntry entry = kept_.top();
      kept_.pop();
      if (current(entry) && slots_[entry.slot].state != BoxState::free) release(entry.slot, false);
    }
  }

  /// The active box that begins lowest.
  std::optional<int> most_promising() {
    while (!active_.empty()) {
      const HeapEntry& entry = active_.top();
      // The entry stays on top of the heap, where `bisect` expects it.
      if (current(entry) && slots_[entry.slot].state == BoxState::active) return entry.slot;
      active_.pop();
    }
    return std::nullopt;
  }

  /// Whether some slot of the whole list is free, maybe one beyond those in use.
  bool has_free_slot() const { return !free_.empty() || in_use_ < settings_.PMNBOX; }

  /// The lowest free slot.
  Index take_slot() {
    if (!free_.empty()) {
      const Index slot = free_.top();
      free_.pop();
      return slot;
    }
    const Index slot = in_use_++;
    // `in_use_` can fall again, so the peak is recorded here.
    result_.GO_NBU = std::max(result_.GO_NBU, in_use_);
    if (in_use_ > std::ssize(slots_)) {  // a slot that was given back keeps its generation
      slots_.resize(in_use_);
      corners_lower_.resize(in_use_ * n_);
      corners_upper_.resize(in_use_ * n_);
    }
    return slot;
  }

  bool bisect(int selected) {
    const Index axis = widest_side(lower(selected), upper(selected));
    const double width = upper(selected)[axis] - lower(selected)[axis];
    // If the widest side is this narrow, so are the others. The entry in `active_` is left for
    // `most_promising` to drop, as the state is no longer active; the one in `kept_` stays valid,
    // so the box can still be pruned.
    if (width <= settings_.TOLBW) {
      slots_[selected].state = BoxState::accepted;
      return true;
    }
    active_.pop();
    // This may resize the corner arrays and move them, so spans of corners must be made after it,
    // not before.
    const Index other = take_slot();
    std::copy_n(lower(selected).begin(), n_, lower(other).begin());
    std::copy_n(upper(selected).begin(), n_, upper(other).begin());
    const double middle = lower(selected)[axis] + width / 2;
    upper(selected)[axis] = middle;
    lower(other)[axis] = middle;
    // Outdates the entry that the parent still has in `kept_`, whose key is the bound of the
    // undivided box.
    ++slots_[selected].generation;
    ++slots_[other].generation;
    slots_[other].state = BoxState::active;
    // The first half may lower `best_`, which can rule out the second at once.
    return examine(selected) && examine(other);
  }

  /// Bounds a new half and decides whether to keep it.
  bool examine(Index half) {
    const std::optional<BoxBounds> bounds = evaluate(half, settings_.monotonicity);
    if (!bounds) return false;
    // The half is in no heap yet, so its slot can simply be given back.
    if (bounds->lower > best_) {
      release(half, true);
      return true;
    }
    // The objective is nowhere in the half above its upper bound, so the minimum of the whole
    // search is not either.
    best_ = std::min(best_, bounds->upper);
    store(half, *bounds,
          std::abs(bounds->upper - bounds->lower) < settings_.TOLFD ? BoxState::accepted : BoxState::active);
    if (settings_.monotonicity) {
      const std::optional<bool> kept = flatten(half, *bounds);
      if (!kept) return false;
      if (!*kept) return true;
    }
    // Taken after flattening, so that the point lies on the face that is left.
    Array<double> middle(n_);
    for (Index i = 0; i < n_; ++i) middle[i] = (lower(half)[i] + upper(half)[i]) / 2;
    const std::optional<double> value = point(middle, PointKind::midpoint);
    if (!value) return false;
    best_ = std::min(best_, *value);
    enter(half);
    return true;
  }

  /// Where the objective is monotone in a coordinate, the minimum lies on a face of the box, and only on a
  /// face that belongs to the boundary of the whole search: the half is flattened onto it, or freed when the
  /// face lies inside. Whether the half survives; nothing after a failed evaluation.
  std::optional<bool> flatten(Index half, const BoxBounds& bounds) {
    bool flattened = false;
    for (Index i = 0; i < n_; ++i) {
      if (bounds.slope_lower[i] > 0) {
        // Exact comparison works because bisection copies the outer corners unchanged. With a
        // search over [0, 8] and a rising objective, the half [4, 8] is freed, since lower values
        // lie to its left, while [0, 4] shrinks to the point 0.
        if (lower(half)[i] > start_lower_[i]) return release(half, false), false;
        upper(half)[i] = lower(half)[i];
        flattened = true;
      } else if (bounds.slope_upper[i] < 0) {
        if (upper(half)[i] < start_upper_[i]) return release(half, false), false;
        lower(half)[i] = upper(half)[i];
        flattened = true;
      }
    }
    if (!flattened) return true;
    const std::optional<BoxBounds> narrower = evaluate(half, false);
    if (!narrower) return std::nullopt;
    if (narrower->lower > best_) return release(half, false), false;
    // Only the bounds are replaced; the state remains the one chosen before flattening.
    store(half, *narrower, slots_[half].state);
    return true;
  }

  BoxSearch finish() {
    result_.GO_FMIN = sign_ * best_;
    // The arrays keep their length when `in_use_` falls, so surplus rows are cut to fit the
    // matrices.
    corners_lower_.resize(in_use_ * n_);
    corners_upper_.resize(in_use_ * n_);
    result_.GO_LB = Matrix(in_use_, n_, std::move(corners_lower_));
    result_.GO_UB = Matrix(in_use_, n_, std::move(corners_upper_));
    for (Index slot = 0; slot < in_use_; ++slot) {
      const Slot& box = slots_[slot];
      // Undoes the negation: a box stored as [-5, -2] in a maximisation is reported as [2, 5].
      // Free slots are listed too, and their flag tells them apart.
      result_.GO_LBF.push_back(sign_ > 0 ? box.lower : -box.upper);
      result_.GO_UBF.push_back(sign_ > 0 ? box.upper : -box.lower);
      result_.GO_FLG.push_back(box.state);
    }
    return std::move(result_);
  }

  BoxObjective& objective_;
  const BoxSearchSettings& settings_;
  const double sign_;
  const Index n_;
  std::span<const double> start_lower_, start_upper_;

  BoxSearch result_;
  double best_ = 0;
  Index in_use_ = 0;
  Array<Slot> slots_;
  Array<double> corners_lower_, corners_upper_;                ///< of the slots in use, a row each
  Heap<SmallestFirst> active_;                                 ///< the active boxes
  Heap<LargestFirst> kept_;                                    ///< the boxes that are not free, for pruning
  std::priority_queue<int, Array<int>, std::greater<>> free_;  ///< free slots below `in_use_`
};

}  // namespace

Index widest_side(std::span<const double> lower, std::span<const double> upper) {
  Index widest = 0;
  for (Index i = 1; i < std::ssize(lower); ++i) {
    // On a tie the first coordinate wins. A flattened side has width 0 and is not chosen while
    // another side has any width.
    if (upper[i] - lower[i] > upper[widest] - lower[widest]) widest = i;
  }
  return widest;
}

std::optional<BoxSearch> igmin(BoxObjective& objective, const BoxSearchSettings& settings,
                               std::span<const double> start, std::span<const double> lower,
                               std::span<const double> upper) {
  return Search(objective, settings, lower, upper).run(start);
}

BoxSummary summarise(BoxSearch& search, const BoxSearchSettings& settings) {
  // As a minimisation, the threshold lies TOLFE below the best value.
  const double sign = settings.maximise ? -1 : 1;
  // With a best value of 3 and a TOLFE of 0.1 this is 2.9 for a minimum and -3.1 for a maximum.
  const double threshold = sign * search.GO_FMIN - settings.TOLFE;
  BoxSummary summary{.best_value = search.GO_FMIN};
  double bound = threshold;
  for (Index slot = 0; slot < search.GO_NB(); ++slot) {
    BoxState& state = search.GO_FLG[slot];
    if (state == BoxState::free) continue;
    // Turns the reported bounds back into those of the minimisation, where a box begins at its
    // negated upper bound.
    const double begins = settings.maximise ? -search.GO_UBF[slot] : search.GO_LBF[slot];
    // Starting from the threshold, the bound can only move further from the best value, so the two
    // differ by at least TOLFE.
    bound = std::min(bound, begins);
    if (state == BoxState::active) {
      ++summary.active;
      continue;
    }
    // Finally accepted boxes are counted here as well, so this number includes `finally`.
    ++summary.temporarily;
    if (begins >= threshold) {
      state = BoxState::final;
      ++summary.finally;
    }
  }
  // When no box is left there is nothing to bound, and `igmin_res` prints asterisks.
  if (summary.temporarily + summary.active > 0) summary.best_bound = sign * bound;
  return summary;
}

void print_search_settings(const BoxSearchSettings& settings) {
  printf1("Starting branch and bound algorithm.\n");
  printf1("Maximum number of iterations: %d\n", settings.MxIter);
  printf1("Maximum number of boxes: %d\n", settings.PMNBOX);
  printf1("Tolerance for box width: %lg\n", settings.TOLBW);
  printf1("Tolerance for function range: %lg\n", settings.TOLFD);
  printf1("Tolerance for global minimum: %lg\n", settings.TOLFE);
  if (settings.monotonicity) printf1("Using derivatives for monotonicity test.\n");
}

void igmin_res(const BoxSearch& search, const BoxSummary& summary, bool maximise,
               const NumberFormat& format) {
  printf1("Number of iterations performed: %d\n", search.GO_IT);
  printf1("Number of function evaluations: %d\n", search.GO_FN);
  printf1("Number of inclusion function evaluations: %d\n", search.GO_IFN);
  printf1("Number of boxes used: %d\n", search.GO_NBU);
  printf1("Number of temporarily accepted boxes: %d\n", summary.temporarily);
  printf1("Number of finally accepted boxes: %d\n", summary.finally);
  // Active boxes remain only when the search stopped at the iteration limit or with a full list.
  if (summary.active > 0) printf1("Warning: %d boxes have not been processed.\n", summary.active);
  printf1("\nBest %s function value: %s", maximise ? "maximal" : "minimal", format(summary.best_value));
  printf1("  best %s bound: %s\n", maximise ? "upper" : "lower",
          summary.best_bound ? format(*summary.best_bound) : std::string("***"));
}

}  // namespace zub
