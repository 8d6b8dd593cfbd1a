#include "sequence/matching/alignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zub::sequence {
namespace {

constexpr float infinitely_dear = std::numeric_limits<float>::infinity();

// The recursion is written once for its type of cost: a float for one pair, or Lanes for many.

float cheaper(float a, float b) { return b < a ? b : a; }

/// The costs of several pairs. Four independent registers keep the processor busy while each waits for the
/// cell to its left.
struct Lanes {
  using Quad = float __attribute__((vector_size(16)));
  static constexpr int count = 16;

  Lanes() = default;
  Lanes(float cost) { quads.fill(Quad{cost, cost, cost, cost}); }

  float get(int lane) const { return quads[lane / 4][lane % 4]; }
  void set(int lane, float cost) { quads[lane / 4][lane % 4] = cost; }

  friend Lanes operator+(Lanes a, const Lanes& b) {
    for (int q = 0; q < count / 4; ++q) a.quads[q] += b.quads[q];
    return a;
  }

  friend Lanes cheaper(Lanes a, const Lanes& b) {
    for (int q = 0; q < count / 4; ++q) a.quads[q] = b.quads[q] < a.quads[q] ? b.quads[q] : a.quads[q];
    return a;
  }

  std::array<Quad, count / 4> quads{};
};

/// The inner cells of a row that are computed: those of the columns from `first` + 1 to `end`.
struct Stretch {
  Index first;
  Index end;
};

/// The stretch of row i (from 1) within the band, which follows the diagonal of the table. It is widened if
/// need be so that a path leads through all rows to the last cell.
Stretch band_of_row(int band, Index i, Index n, Index m, Stretch above) {
  if (band == 0) return {0, m};
  constexpr double root_of_two = 1.4142;  // a little short, so that the edges of the band lie inside it
  const auto width = static_cast<double>(m + 1);
  const auto height = static_cast<double>(n + 1);
  const double half = band * (width / height + height / width) / std::hypot(width, height) / root_of_two;
  const double low = width * (static_cast<double>(i) / height - half);
  const double high = width * (static_cast<double>(i) / height + half);
  const Index first = std::min(low > 1 ? static_cast<Index>(low) : 0, above.end - 1);
  const Index end = high < width && i < n ? static_cast<Index>(high) : m;
  return {first, std::max(end, first + 1)};
}

/// The cost of a gap of `length` positions at the start, given that of a gap one shorter.
float leading_gap(const CostModel& costs, Index length, float shorter) {
  if (costs.affine) return costs.affine->ICAlpha + static_cast<float>(length - 1) * costs.affine->ICBeta;
  return shorter + costs.ICost[length - 1];
}

/// One row of the tables, which moves down through them in place.
template <class Cost>
class Row {
 public:
  /// Row 0, for a sequence B of `m` states.
  Row(const CostModel& costs, Index m) : D(m + 1), E(costs.affine ? m + 1 : 0), F(E), costs_(costs) {
    float gap = 0;
    for (Index j = 1; j <= m; ++j) {
      gap = leading_gap(costs, j, gap);
      D[j] = gap;
      if (costs.affine) F[j] = gap + costs.affine->ICAlpha;
    }
  }

  /// Moves to the next row. `substitution[j]` is the cost of putting state j of B for that row's state of A.
  void advance(std::span<const Cost> substitution, Stretch stretch) {
    margin_ = leading_gap(costs_, ++i_, margin_);
    const Cost diagonal = D[stretch.first];
    D[stretch.first] = infinitely_dear;
    D[0] = margin_;
    if (costs_.affine) {
      advance_affine(substitution, diagonal);
    } else {
      advance_linear(substitution, diagonal, stretch);
    }
  }

  Array<Cost> D, E, F;

 private:
  void advance_linear(std::span<const Cost> substitution, Cost diagonal, Stretch stretch) {
    const Cost deletion = costs_.ICost[i_ - 1];
    const std::span<const float> insertion = costs_.ICost;
    const std::span<Cost> row = D;
    Cost left = row[stretch.first];
    for (Index j = stretch.first; j < stretch.end; ++j) {
      const Cost from_above = cheaper(diagonal + substitution[j], row[j + 1] + deletion);
      diagonal = row[j + 1];
      left = cheaper(from_above, left + insertion[j]);
      row[j + 1] = left;
    }
  }

  void advance_affine(std::span<const Cost> substitution, Cost diagonal) {
    const Cost opening = costs_.affine->ICAlpha;
    const Cost extension = costs_.affine->ICBeta;
    E[0] = D[0] + opening;
    for (Index j = 1; j < std::ssize(D); ++j) {
      E[j] = cheaper(D[j - 1] + opening, E[j - 1] + extension);
      F[j] = cheaper(D[j] + opening, F[j] + extension);
      const Cost best = cheaper(cheaper(diagonal + substitution[j - 1], F[j]), E[j]);
      diagonal = D[j];
      D[j] = best;
    }
  }

  const CostModel& costs_;
  Index i_ = 0;
  float margin_ = 0;  ///< the cell in column 0
};

/// Aligns one pair and shows each row to `visit(i, row, stretch)`. Returns the distance.
template <class Visit>
float align_rows(const CostModel& costs, Sequence a, Sequence b, Visit visit) {
  const Index n = std::ssize(a);
  const Index m = std::ssize(b);
  Row<float> row(costs, m);
  Array<float> substitution(m);
  Stretch above{0, m};
  for (Index i = 1; i <= n; ++i) {
    const Stretch stretch = band_of_row(costs.band, i, n, m, above);
    for (Index j = above.end; j < stretch.end; ++j) row.D[j + 1] = infinitely_dear;
    for (Index j = stretch.first; j < stretch.end; ++j) substitution[j] = costs.substitution(a[i - 1], b[j]);
    row.advance(substitution, stretch);
    visit(i, row, stretch);
    above = stretch;
  }
  return row.D[m];
}

/// Aligns one sequence A with a lane's worth of others at a time.
class LaneAligner {
 public:
  LaneAligner(const CostModel& costs, Sequence a, Lengths lengths)
      : costs_(costs), a_(a), lengths_(lengths), states_of_a_(a.begin(), a.end()) {
    std::sort(states_of_a_.begin(), states_of_a_.end());
    states_of_a_.erase(std::unique(states_of_a_.begin(), states_of_a_.end()), states_of_a_.end());
    for (const int state : a) {
      profile_rows_.push_back(std::lower_bound(states_of_a_.begin(), states_of_a_.end(), state) -
                              states_of_a_.begin());
    }
  }

  void align(std::span<const Sequence> others, std::span<float> results) {
    std::array<std::pair<Sequence, Sequence>, Lanes::count> pairs;
    Index n = 0;
    Index m = 0;
    for (int lane = 0; lane < std::ssize(others); ++lane) {
      pairs[lane] = cut(a_, others[lane], lengths_);
      n = std::max(n, std::ssize(pairs[lane].first));
      m = std::max(m, std::ssize(pairs[lane].second));
    }
    profile_.resize(cell_count(std::ssize(states_of_a_), m));
    for (int lane = 0; lane < std::ssize(others); ++lane) fill_profile(lane, pairs[lane].second, m);

    Row<Lanes> row(costs_, m);
    for (Index i = 1; i <= n; ++i) {
      row.advance(std::span(profile_).subspan(profile_rows_[i - 1] * m, m), {0, m});
      for (int lane = 0; lane < std::ssize(others); ++lane) {
        if (std::ssize(pairs[lane].first) == i) results[lane] = row.D[pairs[lane].second.size()].get(lane);
      }
    }
  }

 private:
  void fill_profile(int lane, Sequence b, Index m) {
    for (Index k = 0; k < std::ssize(states_of_a_); ++k) {
      const int state = states_of_a_[k];
      for (Index j = 0; j < std::ssize(b); ++j) {
        profile_[k * m + j].set(lane, costs_.substitution(state, b[j]));
      }
    }
  }

  const CostModel& costs_;
  Sequence a_;
  Lengths lengths_;
  Array<int> states_of_a_;     ///< the different states of A
  Array<Lanes> profile_;       ///< for each of them a row: the costs of substituting the states of each B
  Array<Index> profile_rows_;  ///< the row for each position of A
};

}  // namespace

AlignmentTables seqm_init(const CostModel& costs, Index n, Index m) {
  AlignmentTables tables{.SeqMD = Grid<float>(n + 1, m + 1)};
  if (costs.affine) tables.SeqME = tables.SeqMF = tables.SeqMD;
  float gap = 0;
  for (Index k = 1; k <= std::max(n, m); ++k) {
    gap = leading_gap(costs, k, gap);
    if (k <= n) tables.SeqMD(k, 0) = gap;
    if (k <= m) tables.SeqMD(0, k) = gap;
    if (k <= n && costs.affine) tables.SeqME(k, 0) = gap + costs.affine->ICAlpha;
    if (k <= m && costs.affine) tables.SeqMF(0, k) = gap + costs.affine->ICAlpha;
  }
  return tables;
}

AlignmentTables align(const CostModel& costs, Sequence a, Sequence b) {
  AlignmentTables tables = seqm_init(costs, std::ssize(a), std::ssize(b));
  align_rows(costs, a, b, [&](Index i, const Row<float>& row, Stretch stretch) {
    for (Index j = 1; j <= std::ssize(b); ++j) {
      tables.SeqMD(i, j) = j > stretch.first && j <= stretch.end ? row.D[j] : infinitely_dear;
      if (!costs.affine) continue;
      tables.SeqME(i, j) = row.E[j];
      tables.SeqMF(i, j) = row.F[j];
    }
  });
  return tables;
}

float seq_mdist(const CostModel& costs, Sequence a, Sequence b) {
  return align_rows(costs, a, b, [](Index, const Row<float>&, Stretch) {});
}

std::pair<Sequence, Sequence> cut(Sequence a, Sequence b, Lengths lengths) {
  if (lengths == Lengths::full) return {a, b};
  const std::size_t common = std::min(a.size(), b.size());
  return {a.first(common), b.first(common)};
}

Array<float> distances(const CostModel& costs, Sequence a, std::span<const Sequence> others,
                       Lengths lengths) {
  Array<float> results(others.size());
  if (costs.band > 0 || others.size() == 1) {  // every pair has a band of its own
    std::transform(others.begin(), others.end(), results.begin(), [&](Sequence b) {
      const auto pair = cut(a, b, lengths);
      return seq_mdist(costs, pair.first, pair.second);
    });
    return results;
  }
  LaneAligner aligner(costs, a, lengths);
  for (Index first = 0; first < std::ssize(others); first += Lanes::count) {
    const Index count = std::min<Index>(Lanes::count, std::ssize(others) - first);
    aligner.align(others.subspan(first, count), std::span(results).subspan(first, count));
  }
  return results;
}

Array<int> longest_common_subsequence(const Grid<float>& table, Sequence a, Sequence b) {
  Array<int> common;
  for (Index i = std::ssize(a), j = std::ssize(b); i > 0 && j > 0;) {
    if (table(i, j) == table(i - 1, j) + CostModel::default_indel) {
      --i;
    } else if (table(i, j) == table(i, j - 1) + CostModel::default_indel) {
      --j;
    } else if (a[--i] == b[--j]) {  // a band can force a substitution
      common.push_back(a[i]);
    }
  }
  std::reverse(common.begin(), common.end());
  return common;
}

}  // namespace zub::sequence
