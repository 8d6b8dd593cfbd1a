/*
 * Estimates joint distribution functions, survivor functions and expected values, one censoring
 * pattern of the sample at a time. gdf_cptr copies a pattern into a dense table of units by
 * dimensions, gdf_domain finds its range, and one of two estimators moves the mass of censored
 * units to larger values. gdf_edf3m does so by iterating over a grid from gdf_getb, gdf_edf4m by
 * passing mass once to neighbouring units. gdf_joint runs these steps and writes records; the
 * regression calls the same steps with residuals in place of the data. Tables are stored unit by
 * unit, so dimension k of unit u is at u * K + k.
 */
#include "descr/censored/joint.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <numeric>
#include <string>

#include "base/constants.h"
#include "base/messages.h"
#include "base/output.h"
#include "numeric/guarded.h"

namespace zub::censored {

// Fills in defaults: a width of zero or less becomes 0.1, and one above 1 is cut to 1, the whole
// range. The protocol is a pointer to what pm holds, so the options must not be used after pm is
// gone. The limit of iterations is left to the caller.
JointOptions joint_options(const ParameterStore& pm) {
  JointOptions options;
  options.tolerance = pm.TOLF.value_or(0.001);
  options.boxes = pm.PMN;
  options.width = pm.PMD <= 0 ? 0.1 : std::min(pm.PMD, 1.0);
  options.widening = pm.PMSC;
  options.format = pm.PMFmt.or_default(10, 4);
  options.table_format = pm.PMTFmt;
  options.protocol = pm.PMProtFd ? &*pm.PMProtFd : nullptr;
  return options;
}

// Copies one pattern out of the sample. An empty span of values means the observed yl; otherwise
// the values are indexed by case number over the whole sample, not by their position in the
// pattern. The case numbers are kept beside the values, so that results can be carried back.
PatternSample gdf_cptr(const CensoredSample& sample, Index pattern, std::span<const double> values) {
  const MarginalPattern& marginal = sample.patterns[pattern];
  PatternSample result;
  result.U = std::ssize(marginal.units);
  result.K = marginal.size();
  for (const int d : marginal.dims) result.levels.push_back(sample.GDFDim[d]);
  for (const Index unit : marginal.units) {
    for (Index k = 0; k < result.K; ++k) {
      // Pushing dimension after dimension within each unit gives the layout that the rest of the
      // code relies on: with K = 2, dimension 1 of unit 3 lies at 7.
      const int c = sample.case_of(unit, k);
      result.cases.push_back(c);
      result.values.push_back(values.empty() ? sample.yl[c] : values[c]);
      result.censored.push_back(sample.GDFYTyp[c] == Observation::censored);
    }
  }
  return result;
}

std::optional<Domain> gdf_domain(const PatternSample& sample, const JointOptions& options, Writer* show,
                                 double width) {
  // Starting from plus and minus infinity lets the first value set both ends.
  Domain domain{Array<double>(sample.K, HUGE_VAL), Array<double>(sample.K, -HUGE_VAL)};
  for (Index u = 0; u < sample.U; ++u) {
    for (Index k = 0; k < sample.K; ++k) {
      domain.low[k] = std::min(domain.low[k], sample.value(u, k));
      domain.high[k] = std::max(domain.high[k], sample.value(u, k));
    }
  }
  bool empty = false;
  for (Index k = 0; k < sample.K; ++k) {
    // Widening applies to both ends, so data from 2 to 10 with a widening of 1 give 1 to 11. It
    // also gives a constant dimension a range, which would otherwise be refused as empty.
    if (options.widening > 0) {
      domain.low[k] -= options.widening;
      domain.high[k] += options.widening;
    }
    if (!(domain.high[k] > domain.low[k] + EPSI1)) empty = true;
  }
  // The table is shown before the failure is raised, so that the user can see which dimension has
  // no range. The width serves only the delta shown here and does not change the domain.
  if (show) {
    show->print("Domain");
    if (options.widening > 0) show->print(" (sc=%lg)", options.widening);
    show->newline();
    for (Index k = 0; k < sample.K; ++k) {
      show->print("%3d ", sample.levels[k]);
      show->numbers(options.table_format, std::array{domain.low[k], domain.high[k]});
      if (width > 0) show->print("  delta: %lg", width * (domain.high[k] - domain.low[k]));
      show->newline();
    }
    show->newline();
  }
  if (empty) return fail("Error: domain is empty.\n");
  return domain;
}

// Takes the K-th root of the wanted number, rounded, as the boxes per dimension. The total can
// thus differ from n: 100 boxes in two dimensions give 10 by 10, but in three dimensions 4.64 is
// rounded to 5 and the total is 125. A number below 1 counts as 100.
BoxGrid gdf_getb(int n, const Domain& domain, Writer* show) {
  if (n < 1) n = 100;
  const Index K = std::ssize(domain.low);
  BoxGrid grid;
  grid.GDFNBOX = std::max(1, static_cast<int>(rexp(rlog(n) / static_cast<double>(K)) + 0.5));
  grid.GDFTBOX = 1;
  for (Index k = 0; k < K; ++k) {
    grid.GDFTBOX *= grid.GDFNBOX;
    // The lengths are positive as long as the domain comes from gdf_domain, which refuses an empty
    // one. place_units divides by them.
    grid.GDFBLen.push_back((domain.high[k] - domain.low[k]) / grid.GDFNBOX);
  }
  if (show) show->print("Number of boxes in each dimension: %d. Total: %d\n", grid.GDFNBOX, grid.GDFTBOX);
  return grid;
}

namespace {

/// The dimensions of a pattern; intervals never reach the joint estimators.
void print_dimension_table(const PatternSample& sample) {
  printf1("Dimension  i-censored  r-censored  observations\n");
  for (Index k = 0; k < sample.K; ++k) {
    Index right = 0;
    for (Index u = 0; u < sample.U; ++u) right += sample.is_censored(u, k);
    printf1("%6d    %11d %11d  %12d\n", sample.levels[k], Index{0}, right, sample.U);
  }
  newline();
}

/// The units in lexicographic order of their values, the first dimension deciding first; among equal
/// vectors those without a censored dimension first.
Order lexicographic(const PatternSample& sample, std::span<const int> censored_dim) {
  // A dimension decides only if one value sorts before the other; otherwise the next one is asked.
  // An empty censored_dim leaves equal vectors tied, which write_exact uses for data without
  // censoring.
  return sorted_order(sample.U, [&](int a, int b) {
    for (Index k = 0; k < sample.K; ++k) {
      if (sorts_before(sample.value(a, k), sample.value(b, k))) return true;
      if (sorts_before(sample.value(b, k), sample.value(a, k))) return false;
    }
    return !censored_dim.empty() && censored_dim[a] < 0 && censored_dim[b] >= 0;
  });
}

// This and above are not opposites once there are two dimensions: (1, 5) is neither at most (3, 2)
// nor above it. The distribution and survivor functions at a point therefore need not add up to 1.
bool at_most(const PatternSample& sample, Index a, Index b) {
  for (Index k = 0; k < sample.K; ++k) {
    if (!(sample.value(a, k) <= sample.value(b, k))) return false;
  }
  return true;
}

bool above(const PatternSample& sample, Index a, Index b) {
  for (Index k = 0; k < sample.K; ++k) {
    if (!(sample.value(a, k) > sample.value(b, k))) return false;
  }
  return true;
}

/// Fenwick tree of sums over ranks 0..n-1.
class RankSums {
 public:
  // One slot more than there are ranks, because the tree counts from 1 and slot 0 stays unused.
  explicit RankSums(Index n) : tree_(n + 1, 0) {}
  void add(Index rank, double value) {
    // Slot i covers the i & -i ranks that end at it. With eight ranks, adding at rank 4 changes
    // the slots 5, 6 and 8, and the sum up to rank 4 reads the slots 5 and 4.
    for (Index i = rank + 1; i < std::ssize(tree_); i += i & -i) tree_[i] += value;
  }
  /// The sum over the ranks 0..rank.
  double up_to(Index rank) const {
    double sum = 0;
    for (Index i = rank + 1; i > 0; i -= i & -i) sum += tree_[i];
    return sum;
  }

 private:
  Array<double> tree_;
};

}  // namespace

// Gives for each unit the weight of the units at or below it in every dimension, or of those
// strictly above it in every dimension for the survivor function. Beyond two dimensions all pairs
// are compared, which takes time in the square of the units; up to two, a sorted sweep does the
// same faster.
Array<double> dominance_sums(const PatternSample& sample, std::span<const double> weights, Report report) {
  const Index U = sample.U, K = sample.K;
  const bool below = report == Report::distribution;
  Array<double> sums(U, 0);
  if (K > 2) {
    for (Index u = 0; u < U; ++u) {
      for (Index v = 0; v < U; ++v) {
        if (below ? at_most(sample, v, u) : above(sample, v, u)) sums[u] += weights[v];
      }
    }
    return sums;
  }
  // A sweep along the first dimension; the second, if any, by rank in a Fenwick tree.
  Array<double> first(U), second(U, 0);
  for (Index u = 0; u < U; ++u) {
    first[u] = sample.value(u, 0);
    if (K == 2) second[u] = sample.value(u, 1);
  }
  // The sweep runs upward for the distribution and downward for the survivor function, so that the
  // units already inserted are those that qualify in the first dimension.
  Order sweep = sortdp(first);
  if (!below) std::ranges::reverse(sweep);
  // The distinct values of the second dimension serve as ranks. In one dimension they are all 0,
  // which leaves a single rank and makes the tree a plain running sum.
  Array<double> levels = second;
  sortd(levels);
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  const auto rank_of = [&](Index u) {
    return std::ranges::lower_bound(levels, second[u], sorts_before) - levels.begin();
  };
  RankSums tree(std::ssize(levels));
  double inserted = 0;
  for (Index start = 0; start < U;) {
    Index end = start + 1;
    while (end < U && first[sweep[end]] == first[sweep[start]]) ++end;
    const auto insert = [&] {
      for (Index i = start; i < end; ++i) {
        tree.add(rank_of(sweep[i]), weights[sweep[i]]);
        inserted += weights[sweep[i]];
      }
    };
    // For the distribution the group goes in before it is asked, as equal values count; for the
    // survivor function it goes in afterwards, as they do not. First values 1, 2, 2 with weights
    // 0.25, 0.25, 0.5 give 0.25, 1, 1 and 0.75, 0, 0.
    if (below) insert();
    for (Index i = start; i < end; ++i) {
      const Index u = sweep[i];
      if (below) {
        sums[u] = tree.up_to(rank_of(u));
      } else {
        // The tree holds the weight at or below the rank, so the rest of what was inserted lies
        // strictly above it in the second dimension.
        sums[u] = K == 2 ? inserted - tree.up_to(rank_of(u)) : inserted;
      }
    }
    if (!below) insert();
    start = end;
  }
  return sums;
}

namespace {

/// A unit of method 1 as the grid sees it: its box and which of its dimensions are censored. Units alike in
/// both share one entry, whose weight is the sum of theirs.
struct GridEntry {
  Index box = 0;
  // Holds the characters with the values 0 and 1, not digits. A string is used so that it can be
  // part of a map key.
  std::string censored;  ///< per dimension: 1 when censored

  bool exact() const { return censored.find(char{1}) == std::string::npos; }
  double weight = 0;
  // Full box numbers at first; reduce_grid turns them into places in the reduced grid, while the
  // member box keeps its full number.
  Array<Index> reachable;  ///< the boxes its mass may go to
  // function_at_units borrows this for a single sum when a function is wanted instead of expected
  // values.
  Array<double> expected;  ///< per dimension, for prn=2
};

constexpr double max_reachable_boxes = 0x1p27;

/// The boxes that agree with `indices` in the exact dimensions and lie at or above them in the censored
/// ones, the first censored dimension fastest.
Array<Index> reachable_boxes(std::span<const int> indices, std::span<const char> censored,
                             const BoxGrid& grid) {
  const Index K = std::ssize(indices);
  // Their number, before they are listed: beyond what memory holds, the list is not begun.
  double count = 1;
  for (Index k = 0; k < K; ++k) {
    if (censored[k]) count *= grid.GDFNBOX - indices[k] + 1;
  }
  if (count > max_reachable_boxes) throw std::bad_alloc();
  Array<int> current(indices.begin(), indices.end());
  Array<Index> boxes;
  for (;;) {
    // Turns the indices, which count from 1, into one number from 0 with the first dimension
    // fastest: indices 3 and 8 with 10 boxes each give 2 + 7 * 10 = 72.
    Index box = 0, stride = 1;
    for (Index k = 0; k < K; ++k) {
      box += (current[k] - 1) * stride;
      stride *= grid.GDFNBOX;
    }
    boxes.push_back(box);
    Index k = 0;
    for (; k < K; ++k) {
      if (!censored[k]) continue;
      if (current[k] < grid.GDFNBOX) {
        ++current[k];
        break;
      }
      // A dimension that has reached its last box goes back to the unit's index, not to 1, and the
      // next censored one moves on. When none is left to move, k reaches K and the list is
      // complete.
      current[k] = indices[k];
    }
    if (k == K) return boxes;
  }
}

/// Sums of the probabilities of the boxes at or below (or at or above) each box in every dimension.
Array<double> cumulative_over_grid(Array<double> p, const BoxGrid& grid, Index K, bool upward) {
  // One pass of running sums along each dimension in turn gives the sums over whole blocks,
  // without visiting all pairs of boxes. In a grid of 2 by 2 with 0.1, 0.2, 0.3, 0.4 the first
  // pass gives 0.1, 0.3, 0.3, 0.7 and the second 0.1, 0.3, 0.4, 1. A box's own mass is included in
  // either direction.
  Index stride = 1;
  for (Index k = 0; k < K; ++k) {
    const Index block = stride * grid.GDFNBOX;
    for (Index start = 0; start < grid.GDFTBOX; start += block) {
      for (Index offset = 0; offset < stride; ++offset) {
        if (upward) {
          // Runs from the top down, because each box needs the finished sum of the one above it.
          for (Index i = grid.GDFNBOX - 2; i >= 0; --i) {
            p[start + offset + i * stride] += p[start + offset + (i + 1) * stride];
          }
        } else {
          for (Index i = 1; i < grid.GDFNBOX; ++i) {
            p[start + offset + i * stride] += p[start + offset + (i - 1) * stride];
          }
        }
      }
    }
    stride = block;
  }
  return p;
}

void write_distribution(Writer& out, std::span<const double> p) {
  for (Index r = 0; r < std::ssize(p); ++r) out.print("%3d  %8.6f\n", r + 1, p[r]);
}

double sum_of(std::span<const double> p) { return std::accumulate(p.begin(), p.end(), 0.0); }

/// Grids of up to so many boxes are summed in full; larger ones box by box over the reduced grid.
constexpr Index dense_grid_limit = Index{1} << 22;

/// Whether `box` lies at or below `corner` in every dimension (at or above it, `upward`).
bool box_within(Index box, Index corner, const BoxGrid& grid, Index K, bool upward) {
  for (Index k = 0; k < K; ++k) {
    // The remainder is the index in the current dimension and the division moves on to the next.
    // With 10 boxes each, box 72 has the indices 2 and 7 and lies within corner 95, which has 5
    // and 9.
    const Index a = box % grid.GDFNBOX, b = corner % grid.GDFNBOX;
    if (upward ? a < b : a > b) return false;
    box /= grid.GDFNBOX;
    corner /= grid.GDFNBOX;
  }
  return true;
}

/// Where the units fall in the grid. Each box index is held within 1..GDFNBOX, so that no unit is left out.
struct Placement {
  Array<int> indices;          ///< per unit and dimension, from 1
  Array<Index> box_of;         ///< per unit, from 0
  Array<std::string> mask_of;  ///< per unit and dimension: 1 when censored
};

// Finds the box of each unit from the domain and the box lengths. Boxes include their upper edge:
// with low = 0 and a length of 2, the value 4 gives 4 / 2 = 2 and falls in box 2.
Placement place_units(const PatternSample& sample, const Domain& domain, const BoxGrid& grid) {
  const Index U = sample.U, K = sample.K;
  Placement placement{Array<int>(U * K), Array<Index>(U), Array<std::string>(U, std::string(K, char{0}))};
  for (Index u = 0; u < U; ++u) {
    Index box = 0, stride = 1;
    for (Index k = 0; k < K; ++k) {
      // The small addition takes a censored value that lies on an edge into the next box, since
      // its true value is larger. Its mass then cannot go back to the box that ends at the value.
      const double value = sample.value(u, k) + (sample.is_censored(u, k) ? EPSI1 : 0);
      const double place = std::ceil((value - domain.low[k]) / grid.GDFBLen[k]);
      // The lowest value gives a place of 0 and is put in box 1. The upper limit is applied while
      // the place is still a double, so the cast cannot overflow; it also catches the censored
      // maximum, which the addition pushes past the last box.
      const int index = place >= 1 ? static_cast<int>(std::min(place, static_cast<double>(grid.GDFNBOX))) : 1;
      placement.indices[u * K + k] = index;
      box += (index - 1) * stride;
      stride *= grid.GDFNBOX;
      if (sample.is_censored(u, k)) placement.mask_of[u][k] = 1;
    }
    placement.box_of[u] = box;
  }
  return placement;
}

struct Redistribution {
  Index iteration = 0;   ///< the last one
  double criterion = 0;  ///< its largest change of a box's mass
};

/// Passes the mass `p` of the reduced grid round until no box changes by more than `tolerance`: each
/// censored entry shares its weight among the boxes it reaches in proportion to their mass.
Redistribution redistribute(const Array<GridEntry>& entries, Array<double>& p, Index mxit, double tolerance) {
  const Index R = std::ssize(p);
  Redistribution done;
  Array<double> next(R, 0);
  for (Index l = 1; l <= mxit; ++l) {
    done.iteration = l;
    // The new masses are collected apart from p, so that every entry in a pass shares by the same
    // old distribution, whatever the order of the entries.
    std::ranges::fill(next, 0);
    for (const GridEntry& entry : entries) {
      if (entry.exact()) {
        next[entry.reachable[0]] += entry.weight;
        continue;
      }
      double J = 0;
      for (const Index b : entry.reachable) J += p[b];
      // With next to no mass in its reach an entry has no proportions to share by; it is passed
      // over in this round, which also avoids the division.
      if (J < EPSI1) continue;
      const double factor = entry.weight / J;
      for (const Index b : entry.reachable) next[b] += factor * p[b];
    }
    done.criterion = 0;
    for (Index r = 0; r < R; ++r) {
      // Tiny masses are cut to zero. A place without exact units stays at zero from then on, since
      // it receives only in proportion to its own mass.
      if (next[r] < EPSI) next[r] = 0;
      done.criterion = std::max(done.criterion, std::abs(p[r] - next[r]));
      p[r] = next[r];
    }
    printfe("Iter %2d  Crit %15.8e\n", l, done.criterion);
    if (done.criterion <= tolerance) break;
  }
  return done;
}

/// Per box that holds exact units: their number and their mean.
using ExactMeans = std::map<Index, std::pair<Index, Array<double>>>;

template <class IsExact>
ExactMeans exact_means_of(const PatternSample& sample, std::span<const Index> box_of, IsExact is_exact) {
  const Index K = sample.K;
  ExactMeans exact_means;
  // The map is keyed by full box numbers, not by places in the reduced grid, so lookups must go
  // through the list of used boxes. An entry exists only for a box with at least one exact unit,
  // which keeps the division below from meeting a zero count.
  for (Index u = 0; u < sample.U; ++u) {
    if (!is_exact(u)) continue;
    auto& [count, sums] = exact_means[box_of[u]];
    if (sums.empty()) sums.assign(K, 0);
    ++count;
    for (Index k = 0; k < K; ++k) sums[k] += sample.value(u, k);
  }
  for (auto& [box, mean] : exact_means) {
    for (double& sum : mean.second) sum /= static_cast<double>(mean.first);
  }
  return exact_means;
}

/// The expected values of the censored dimensions of each censored entry, over the boxes that it reaches
/// with a mass above `tolerance` / 10. A box stands for the mean of its exact units, else for its centre.
void expect_censored(Array<GridEntry>& entries, const ExactMeans& exact_means, std::span<const double> p,
                     std::span<const Index> used, const Domain& domain, const BoxGrid& grid,
                     double tolerance) {
  const Index K = std::ssize(domain.low);
  // Without exact units in the box its index in dimension k is taken out of the box number, and
  // the centre follows: low = 0, a length of 2 and the index 2 give 5.
  const auto representative = [&](Index box, Index k) {
    const auto found = exact_means.find(box);
    if (found != exact_means.end()) return found->second.second[k];
    Index index = box;
    for (Index j = 0; j < k; ++j) index /= grid.GDFNBOX;
    index %= grid.GDFNBOX;
    return domain.low[k] + (static_cast<double>(index) + 0.5) * grid.GDFBLen[k];
  };
  for (GridEntry& entry : entries) {
    if (entry.exact()) continue;
    entry.expected.assign(K, 0);
    double mass = 0;
    for (const Index r : entry.reachable) {
      // Boxes with so little mass are left out of both the sum and the divisor, so the remaining
      // ones still make a proper mean. Masses of 0.3 at 4 and 0.1 at 8 give 2 / 0.4 = 5.
      if (!(p[r] > tolerance / 10)) continue;
      mass += p[r];
      for (Index k = 0; k < K; ++k) {
        if (entry.censored[k]) entry.expected[k] += p[r] * representative(used[r], k);
      }
    }
    // Minus infinity stands for no expectation. gdf_edf3m takes the larger of this and the
    // observed value, so the observation is then kept.
    for (double& value : entry.expected) value = mass > 0 ? value / mass : -HUGE_VAL;
  }
}

/// The units grouped by box and censoring pattern.
struct UnitEntries {
  Array<GridEntry> entries;
  Array<Index> unit_entry;  ///< per unit: its entry
};

// Units with the same box and the same mask reach the same boxes, so the list is made once and
// their weights of 1 / U are added up. The entry's number is its position in the array, and
// try_emplace keeps the first one when the key is already there.
UnitEntries group_units(const PatternSample& sample, const Placement& placement, const BoxGrid& grid) {
  const Index U = sample.U, K = sample.K;
  const double w = 1.0 / static_cast<double>(U);
  std::map<std::pair<Index, std::string>, Index> entry_of;
  UnitEntries grouped{{}, Array<Index>(U)};
  for (Index u = 0; u < U; ++u) {
    const Index box = placement.box_of[u];
    const auto [place, is_new] =
        entry_of.try_emplace({box, placement.mask_of[u]}, std::ssize(grouped.entries));
    if (is_new) {
      GridEntry entry{box, placement.mask_of[u], 0, {}, {}};
      if (entry.exact()) {
        entry.reachable = {box};
      } else {
        entry.reachable = reachable_boxes(std::span(placement.indices).subspan(u * K, K),
                                          std::span(sample.censored).subspan(u * K, K), grid);
      }
      grouped.entries.push_back(std::move(entry));
    }
    grouped.entries[place->second].weight += w;
    grouped.unit_entry[u] = place->second;
  }
  return grouped;
}

/// The reduced grid: only the boxes that some unit reaches, in box order.
struct ReducedGrid {
  Array<Index> used;        ///< per place: the box
  Array<char> holds_exact;  ///< per place: an exact unit lies in the box
};

/// From here on the entries name their boxes by their place in the reduced grid.
ReducedGrid reduce_grid(Array<GridEntry>& entries) {
  // The reachable lists are gathered, sorted and freed of duplicates, and each box number is then
  // replaced by its place: with the boxes 4, 7 and 9 in use, box 7 becomes place 1. It must run
  // once only, as the old numbers are overwritten.
  ReducedGrid reduced;
  Array<Index>& used = reduced.used;
  for (const GridEntry& entry : entries)
    used.insert(used.end(), entry.reachable.begin(), entry.reachable.end());
  std::ranges::sort(used);
  used.erase(std::unique(used.begin(), used.end()), used.end());
  const auto place_of = [&](Index box) { return std::ranges::lower_bound(used, box) - used.begin(); };
  reduced.holds_exact.assign(used.size(), 0);
  for (GridEntry& entry : entries) {
    for (Index& b : entry.reachable) b = place_of(b);
    if (entry.exact()) reduced.holds_exact[entry.reachable[0]] = 1;
  }
  return reduced;
}

/// The distribution function (`upward`: the survivor function) of the grid at each unit's box.
Array<double> function_at_units(UnitEntries& grouped, std::span<const Index> box_of,
                                std::span<const Index> used, std::span<const double> p, const BoxGrid& grid,
                                bool upward) {
  const Index U = std::ssize(box_of), R = std::ssize(used);
  const Index K = std::ssize(grid.GDFBLen);
  Array<double> function(U, 0);
  if (grid.GDFTBOX <= dense_grid_limit) {
    Array<double> dense(grid.GDFTBOX, 0);
    for (Index r = 0; r < R; ++r) dense[used[r]] = p[r];
    const Array<double> cumulative = cumulative_over_grid(std::move(dense), grid, K, upward);
    for (Index u = 0; u < U; ++u) function[u] = cumulative[box_of[u]];
    return function;
  }
  for (GridEntry& entry : grouped.entries) {
    double sum = 0;
    for (Index r = 0; r < R; ++r) {
      if (box_within(used[r], entry.box, grid, K, upward)) sum += p[r];
    }
    // Writes over the expected values of the entry, which is possible because a function and
    // expected values are not asked for in the same run.
    entry.expected.assign(1, sum);
  }
  for (Index u = 0; u < U; ++u) function[u] = grouped.entries[grouped.unit_entry[u]].expected[0];
  return function;
}

/// The protocol of the expected values: which places hold exact units, their means, and each unit.
void write_expectations(OutputFile& prot, const JointOptions& options, const PatternSample& sample,
                        const UnitEntries& grouped, std::span<const char> holds_exact,
                        const ExactMeans& exact_means, const JointResult& result) {
  const Index U = sample.U, K = sample.K;
  prot.print("Pointer for mapping exact observations\n");
  Index entry = 0;
  for (Index r = 0; r < std::ssize(holds_exact); ++r) {
    const bool has_exact = holds_exact[r] != 0;
    // The running number points into the list of means printed next. Both go by rising box number,
    // so the n-th place with exact units belongs to the n-th mean.
    prot.print("%6d %6d\n", r + 1, has_exact ? ++entry : Index{0});
  }
  prot.print("Array with mean exact observations\n");
  for (const auto& [box, mean] : exact_means) {
    prot.print("%6d %6d ", box, mean.first);
    prot.numbers(options.table_format, mean.second);
    prot.newline();
  }
  prot.print("\nUnit  status  values  expectation\n");
  for (Index u = 0; u < U; ++u) {
    prot.print("%4d  ", u + 1);
    // The status is 3 for a censored dimension and 1 for an exact one.
    for (Index k = 0; k < K; ++k) prot.print("%2d ", sample.is_censored(u, k) ? 3 : 1);
    prot.numbers(options.format, std::span(sample.values).subspan(u * K, K));
    if (!grouped.entries[grouped.unit_entry[u]].exact())
      prot.numbers(options.format, std::span(result.values).subspan(u * K, K));
    prot.newline();
  }
  prot.newline();
}

}  // namespace

// Method 1, the self-consistent estimate on a grid. The units are placed, grouped and the grid
// reduced, in this order, since each step uses the numbers of the one before. Then the mass is
// passed round, and the result is either a function value for each unit or the observations with
// their censored dimensions replaced by expectations.
JointResult gdf_edf3m(const PatternSample& sample, const Domain& domain, const BoxGrid& grid, Report report,
                      bool print, int mxit, double tolerance, const JointOptions& options) {
  const Index U = sample.U, K = sample.K;
  if (print) print_dimension_table(sample);

  const Placement placement = place_units(sample, domain, grid);
  const Array<Index>& box_of = placement.box_of;
  UnitEntries grouped = group_units(sample, placement, grid);
  Array<GridEntry>& entries = grouped.entries;
  const Array<Index>& unit_entry = grouped.unit_entry;
  const ReducedGrid reduced = reduce_grid(entries);
  const Array<Index>& used = reduced.used;
  const Array<char>& holds_exact = reduced.holds_exact;
  const Index R = std::ssize(used);
  const Index exact_boxes = std::ranges::count(holds_exact, char{1});

  Array<double> p(R, 0);
  for (const GridEntry& entry : entries) {
    // The start gives each box that an entry reaches an equal share of its weight, so each
    // reachable place begins with some mass and the sum is 1.
    const double share = entry.weight / static_cast<double>(entry.reachable.size());
    for (const Index r : entry.reachable) p[r] += share;
  }
  OutputFile* prot = options.protocol;
  if (prot) {
    prot->print("\nLocation of observations in grid.\n");
    for (Index u = 0; u < U; ++u) {
      const GridEntry& entry = entries[unit_entry[u]];
      for (const Index r : entry.reachable) prot->print("%6d %3d %5d\n", u + 1, !entry.exact(), used[r]);
    }
    prot->print("\nPointers to reduced grid\n");
    for (Index r = 0; r < R; ++r) prot->print("%4d %4d\n", used[r], r + 1);
    prot->print("Number of boxes, total: %d  reduced: %d\n", grid.GDFTBOX, R);
    prot->print("Number of boxes with exact observations: %d\n", exact_boxes);
    prot->print("\nInitial distribution\n");
    write_distribution(*prot, p);
    prot->print("Sum of values: %lg\n", sum_of(p));
  }

  // The masses in p are replaced in place; what follows uses the final ones.
  const auto [iteration, criterion] = redistribute(entries, p, mxit, tolerance);
  printf1("Finished after %d iterations. Max change: %lg\n", std::max(iteration, Index{1}), criterion);
  if (prot) {
    prot->print("\nFinal densities after %d iterations.\n", std::max(iteration, Index{1}));
    write_distribution(*prot, p);
    prot->print("Sum: %lg  Maximal change: %lg\n\n", sum_of(p), criterion);
  }

  JointResult result{sample.values, Array<double>(U, 0)};
  // The values stay the observations here, and only the function is filled in.
  if (report != Report::expected) {
    result.function = function_at_units(grouped, box_of, used, p, grid, report == Report::survivor);
    return result;
  }

  const ExactMeans exact_means =
      exact_means_of(sample, box_of, [&](Index u) { return entries[unit_entry[u]].exact(); });
  expect_censored(entries, exact_means, p, used, domain, grid, tolerance);
  for (Index u = 0; u < U; ++u) {
    const GridEntry& entry = entries[unit_entry[u]];
    if (entry.exact()) continue;
    for (Index k = 0; k < K; ++k) {
      if (entry.censored[k]) {
        // The mean of a box can lie below a value censored within the same box; the larger of the
        // two keeps an expectation from falling under its own bound.
        result.values[u * K + k] = std::max(sample.value(u, k), entry.expected[k]);
      }
    }
  }
  if (prot) write_expectations(*prot, options, sample, grouped, holds_exact, exact_means, result);
  return result;
}

namespace {

/// The dimension in which each unit is censored; -1 for none. Fails for a unit censored in more than one.
std::optional<Array<int>> censored_dimension_of(const PatternSample& sample) {
  const Index U = sample.U, K = sample.K;
  Array<int> censored_dim(U, -1);
  Index several = 0;
  for (Index u = 0; u < U; ++u) {
    Index count = 0;
    for (Index k = 0; k < K; ++k) {
      if (!sample.is_censored(u, k)) continue;
      censored_dim[u] = static_cast<int>(k);
      ++count;
    }
    several += count > 1;
  }
  if (several > 0) {
    return fail("Error: found %d observation(s) having more than a single censored dimension.\n", several);
  }
  return censored_dim;
}

/// The neighbours of each unit censored in dimension `c`: the later units in the order `along` that are not
/// censored in another dimension and lie within `half` of it in every other dimension, in that order. They
/// are searched only within the window of one other dimension.
void find_neighbours(const PatternSample& sample, Index c, const Order& along,
                     std::span<const int> censored_dim, std::span<const double> half,
                     Array<Array<int>>& neighbours) {
  const Index U = sample.U, K = sample.K;
  const auto near_in_other_dims = [&](Index a, Index b, Index skip) {
    for (Index k = 0; k < K; ++k) {
      if (k != c && k != skip && std::abs(sample.value(a, k) - sample.value(b, k)) > half[k]) return false;
    }
    return true;
  };
  // The inverse of the order: place[u] is the position of unit u, which turns the question whether
  // a unit comes later into one comparison.
  Array<int> place(U);
  for (Index i = 0; i < U; ++i) place[along[i]] = static_cast<int>(i);
  // Any dimension other than c would do for the window. There must be one, so the caller deals
  // with a single dimension before it comes here.
  const Index window = c == 0 ? 1 : 0;
  Array<double> window_values(U);
  for (Index u = 0; u < U; ++u) window_values[u] = sample.value(u, window);
  const Order by_window = sortdp(window_values);
  // The values are overwritten in sorted order, as the binary search needs them. From here on
  // position i belongs to unit by_window[i], no longer to unit i.
  for (Index i = 0; i < U; ++i) window_values[i] = sample.value(by_window[i], window);
  for (Index i = 0; i < U; ++i) {
    const int unit = along[i];
    if (censored_dim[unit] != c) continue;
    const double centre = sample.value(unit, window);
    const Index first =
        std::ranges::lower_bound(window_values, centre - half[window]) - window_values.begin();
    Array<int>& near = neighbours[unit];
    for (Index j = first; j < U && window_values[j] <= centre + half[window]; ++j) {
      const int other = by_window[j];
      // Leaves out the unit itself and the earlier ones, so that mass can only move forward.
      if (place[other] <= i) continue;
      if (censored_dim[other] >= 0 && censored_dim[other] != c) continue;
      // The window's ends and this difference may round differently; the difference decides, by
      // the same rule as in the other dimensions.
      if (std::abs(sample.value(unit, window) - sample.value(other, window)) > half[window]) continue;
      if (near_in_other_dims(unit, other, window)) near.push_back(other);
    }
    // The search delivers the neighbours by their window values, so they are put back into the
    // order along c.
    std::ranges::sort(near, {}, [&](int u) { return place[u]; });
  }
}

}  // namespace

// Method 2, a local Kaplan-Meier estimate. Each unit starts with 1 / U; a censored one hands its
// mass in equal parts to its later neighbours. The dimensions are taken in turn, each starting
// from the masses that the one before has left. Fails if a unit is censored in more than one
// dimension.
std::optional<JointResult> gdf_edf4m(const PatternSample& sample, const Domain& domain, Report report,
                                     bool print, const JointOptions& options) {
  const Index U = sample.U, K = sample.K;
  if (print) print_dimension_table(sample);
  const std::optional<Array<int>> censored_dimensions = censored_dimension_of(sample);
  if (!censored_dimensions) return std::nullopt;
  const Array<int>& censored_dim = *censored_dimensions;
  const Order sorted = lexicographic(sample, censored_dim);
  Array<int> rank(U);
  for (Index i = 0; i < U; ++i) rank[sorted[i]] = static_cast<int>(i);
  Array<double> half(K);
  // Half the window on either side: a range of 20 with a width of 0.1 gives 1, so units up to 1
  // apart are neighbours.
  for (Index k = 0; k < K; ++k) half[k] = (domain.high[k] - domain.low[k]) * options.width / 2;
  Array<double> mass(U, 1.0 / static_cast<double>(U));
  Order result_along;  // in one dimension: the order in which the mass was passed on

  // The units censored in dimension c pass their mass on in the order of their values in c (exact before
  // censored among equals), so that it goes only to larger values of c. The neighbours are searched only
  // within the window of one other dimension; in one dimension all later units are neighbours, and one
  // running increment passes the mass on.
  Array<Array<int>> neighbours(U);
  for (Index c = 0; c < K; ++c) {
    const Order along = sorted_order(U, [&](int a, int b) {
      if (sorts_before(sample.value(a, c), sample.value(b, c))) return true;
      if (sorts_before(sample.value(b, c), sample.value(a, c))) return false;
      const bool ca = censored_dim[a] == c, cb = censored_dim[b] == c;
      if (ca != cb) return cb;
      // The rank in the lexicographic order settles the remaining ties, so the order is complete
      // and does not depend on the sort.
      return rank[a] < rank[b];
    });
    if (K == 1) {
      Array<char> censored(U);
      for (Index i = 0; i < U; ++i) censored[i] = censored_dim[along[i]] == c;
      const Array<double> weights = redistribute_to_the_right(censored);
      for (Index i = 0; i < U; ++i) mass[along[i]] = weights[i];
      result_along = along;
      break;
    }
    find_neighbours(sample, c, along, censored_dim, half, neighbours);
    for (Index i = 0; i < U; ++i) {
      const int unit = along[i];
      const Array<int>& near = neighbours[unit];
      // A unit without neighbours keeps its mass, so the total stays 1.
      if (censored_dim[unit] != c || near.empty()) continue;
      const double share = mass[unit] / static_cast<double>(near.size());
      // A neighbour may itself be censored in c. It comes later in the order, so it passes on what
      // it receives here together with its own mass: 0.25 shared by two neighbours gives them
      // 0.375 each.
      for (const int other : near) mass[other] += share;
      mass[unit] = 0;
    }
  }
  if (OutputFile* prot = options.protocol) {
    prot->print("\nDensity after redistribution.\n");
    double sum = 0;
    for (const int u : sorted) {
      prot->print("%6d ", u + 1);
      prot->numbers(options.table_format, std::span(sample.values).subspan(u * K, K));
      prot->number(options.table_format, mass[u]);
      prot->newline();
      sum += mass[u];
    }
    prot->print("Sum: %lg\n", sum);
  }

  JointResult result{sample.values, Array<double>(U, 0)};
  if (report != Report::expected) {
    result.function = dominance_sums(sample, mass, report);
    return result;
  }
  if (K == 1) {
    const TailSums tails = tail_sums(gather(mass, result_along), gather(sample.values, result_along));
    // Stops before the last unit, which has nothing to its right and keeps its observed value even
    // when censored.
    for (Index i = 0; i + 1 < U; ++i) {
      const int u = result_along[i];
      if (censored_dim[u] == 0 && tails.weights[i] > 0)
        result.values[u] = tails.weighted_values[i] / tails.weights[i];
    }
    return result;
  }
  for (Index u = 0; u < U; ++u) {
    const int c = censored_dim[u];
    // A censored unit with no neighbours has nothing to average over and keeps its observed value,
    // like an exact one.
    if (c < 0 || neighbours[u].empty()) continue;
    double sum = 0, weight = 0;
    for (const int other : neighbours[u]) {
      // Uses the masses after all dimensions are done. Neighbours with 0.2 at 5 and 0.1 at 8 give
      // 1.8 / 0.3 = 6. They come later in the order of c, so the mean is not below the observed
      // value.
      sum += mass[other] * sample.value(other, c);
      weight += mass[other];
    }
    if (weight > 0) result.values[u * K + c] = sum / weight;
  }
  return result;
}

namespace {

/// "%3d  " with the pattern number and the level values of its row of the pattern table.
void write_pattern_head(Writer& out, Index pattern, std::span<const int> levels, Index dimensions) {
  out.print("%3d  ", pattern + 1);
  for (Index k = 0; k < dimensions; ++k) out.print("%2d ", k < std::ssize(levels) ? levels[k] : 0);
}

/// Joint exact samples (`gdf_edf1m`), written as records.
Index write_exact(const PatternSample& sample, Index pattern, Index dimensions, Report report,
                  const NumberFormat& format, Writer& out) {
  const Index U = sample.U, K = sample.K;
  Order sorted = lexicographic(sample, {});
  const auto values_of = [&](Index u) { return std::span(sample.values).subspan(u * K, K); };
  Index records = 0;
  // Exact values are their own expectations, so they are written twice with a status of 1 between
  // them, and equal units each get a record.
  if (report == Report::expected) {
    for (const int u : sorted) {
      write_pattern_head(out, pattern, sample.levels, dimensions);
      out.numbers(format, values_of(u));
      for (Index k = 0; k < K; ++k) out.print("%d ", 1);
      out.numbers(format, values_of(u));
      out.newline();
      ++records;
    }
    return records;
  }
  // The survivor function is listed from the largest vector down, the distribution function from
  // the smallest up.
  if (report == Report::survivor) std::ranges::reverse(sorted);
  const Array<double> shares = dominance_sums(sample, Array<double>(U, 1.0 / static_cast<double>(U)), report);
  for (Index i = 0; i < U; ++i) {
    const int u = sorted[i];
    // Equal vectors stand next to each other after the sort, so comparing with the one before
    // leaves one record for each distinct vector. The units (1, 1), (2, 3), (2, 3) give two
    // records, with 1/3 and 1 for the distribution.
    if (i > 0 && std::ranges::equal(values_of(u), values_of(sorted[i - 1]))) continue;
    Index count = 0;
    for (Index v = 0; v < U; ++v)
      count += report == Report::distribution ? at_most(sample, v, u) : above(sample, v, u);
    write_pattern_head(out, pattern, sample.levels, dimensions);
    out.numbers(format, values_of(u));
    out.number(format, static_cast<double>(count) / static_cast<double>(U));
    out.newline();
    ++records;
  }
  return records;
}

Index write_units(const PatternSample& sample, const JointResult& result, Index pattern, Index dimensions,
                  Report report, const NumberFormat& format, Writer& out) {
  const Index K = sample.K;
  // Writes one record per unit in the order of the pattern; unlike write_exact it neither sorts
  // nor merges equal units.
  for (Index u = 0; u < sample.U; ++u) {
    write_pattern_head(out, pattern, sample.levels, dimensions);
    out.numbers(format, std::span(sample.values).subspan(u * K, K));
    if (report == Report::expected) {
      for (Index k = 0; k < K; ++k) out.print("%d ", sample.is_censored(u, k) ? 0 : 1);
      out.numbers(format, std::span(result.values).subspan(u * K, K));
    } else {
      out.number(format, result.function[u]);
    }
    out.newline();
  }
  return sample.U;
}

}  // namespace

// Returns the number of records written. Types 1 and 3 are estimated; a pattern of another type
// shows up in the protocol but yields no records. On failure, the records of earlier patterns have
// already gone to the output.
std::optional<Index> gdf_joint(const CensoredSample& sample, JointMethod method, Report report,
                               const JointOptions& options, Writer& out) {
  Index records = 0;
  for (Index m = 0; m < std::ssize(sample.patterns); ++m) {
    const MarginalPattern& marginal = sample.patterns[m];
    if (OutputFile* prot = options.protocol) {
      prot->print("Current marginal pattern: %d  Typ: %d\n", m + 1, marginal.GDFMTyp);
      prot->print("Number of units: %d  dimensions: %d\n", marginal.GDFMUCnt, marginal.size());
    }
    const PatternSample units = gdf_cptr(sample, m, {});
    if (marginal.GDFMTyp == 1) {
      printf1("\nPattern %d: EDF with exact data.\n", m + 1);
      // Called for its table and its test only: exact data need no domain, but a dimension without
      // range fails here as it does for the estimators.
      if (!gdf_domain(units, options, &results(), 0)) return std::nullopt;
      records += write_exact(units, m, sample.GDFNDim(), report, options.format, out);
    } else if (marginal.GDFMTyp == 3) {
      printf1("\nPattern %d. Units: %d, dimensions: %d\n", m + 1, units.U, units.K);
      JointResult result;
      if (method == JointMethod::self_consistency) {
        printf1("Iterative procedure.\n");
        printf1("Max iterations: %d  tolerance: %lg\n", options.mxit, options.tolerance);
        const std::optional<Domain> domain = gdf_domain(units, options, &results(), 0);
        if (!domain) return std::nullopt;
        const BoxGrid grid = gdf_getb(options.boxes, *domain, &results());
        result = gdf_edf3m(units, *domain, grid, report, true, options.mxit, options.tolerance, options);
      } else {
        printf1("Local Kaplan-Meier.\n");
        // The width is passed on here so that the table shows the window of each dimension, which
        // plays no part in method 1.
        const std::optional<Domain> domain = gdf_domain(units, options, &results(), options.width);
        if (!domain) return std::nullopt;
        std::optional<JointResult> local = gdf_edf4m(units, *domain, report, true, options);
        if (!local) return std::nullopt;
        result = std::move(*local);
      }
      records += write_units(units, result, m, sample.GDFNDim(), report, options.format, out);
    }
  }
  return records;
}

}  // namespace zub::censored
