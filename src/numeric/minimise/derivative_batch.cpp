#include "numeric/minimise/derivative_batch.h"

#include <array>
#include <cstring>
#include <utility>

namespace zub {
namespace {

/// Two doubles that the processor multiplies and adds at once, each exactly as alone.
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));

DoublePair load_pair(const double* from) {
  DoublePair pair;
  std::memcpy(&pair, from, sizeof pair);
  return pair;
}

/// The widest run of sums that is added to at once: its six pairs, a factor and a value take half of the
/// sixteen registers of the processor's double pairs.
constexpr int widest = 12;

/// The widest row of a gradient that takes its diagonal along: twelve pairs, two factors and a value.
constexpr int widest_fused = 12;

/// `Width` sums, held in registers while terms are added to them.
template <int Width>
class Run {
 public:
  explicit Run(const double* sums) {
    for (int k = 0; k < Width / 2; ++k) pairs_[k] = load_pair(sums + 2 * k);
    if constexpr (Width % 2 != 0) pairs_[Width / 2] = DoublePair{sums[Width - 1], 0};
  }

  /// Adds factor v[k] to sum k. Reads v[Width] when Width is odd, without using it.
  void add(double factor, const double* v) {
    const DoublePair factors{factor, factor};
    for (int k = 0; k < pair_count; ++k) pairs_[k] += factors * load_pair(v + 2 * k);
  }

  /// Adds factor v[k] v[k] to sum k: f x_k first, then that times x_k, as for one term alone.
  void add_square(double factor, const double* v) {
    const DoublePair factors{factor, factor};
    for (int k = 0; k < pair_count; ++k) {
      const DoublePair pair = load_pair(v + 2 * k);
      pairs_[k] += factors * pair * pair;
    }
  }

  /// `add(factor, v)` here and `add_square(square_factor, v)` to `squares`, which read v once.
  void add_with_square(double factor, Run& squares, double square_factor, const double* v) {
    const DoublePair factors{factor, factor}, square_factors{square_factor, square_factor};
    for (int k = 0; k < pair_count; ++k) {
      const DoublePair pair = load_pair(v + 2 * k);
      pairs_[k] += factors * pair;
      squares.pairs_[k] += square_factors * pair * pair;
    }
  }

  void store(double* sums) const {
    for (int k = 0; k < Width / 2; ++k) std::memcpy(sums + 2 * k, &pairs_[k], sizeof(DoublePair));
    if constexpr (Width % 2 != 0) sums[Width - 1] = pairs_[Width / 2][0];
  }

 private:
  static constexpr int pair_count = (Width + 1) / 2;
  DoublePair pairs_[pair_count];
};

/// What the terms add to a row of sums: sum k gains f_p v_p[k], or f_p v_p[k]^2, for each term p in turn,
/// where v_p begins at values + p stride. The factor f_p is factors[p factor_stride], times
/// scales[p stride] where there are scales.
struct RowTerms {
  const double* factors;
  Index factor_stride;
  const double* scales;
  const double* values;
  Index stride;
  Index count;
  bool squares = false;
};

template <int Width, class Factor>
void add_terms(Run<Width>& run, const RowTerms& terms, Factor factor) {
  const double* v = terms.values;
  const Index stride = terms.stride;
  if (terms.squares) {
    for (Index p = 0; p < terms.count; ++p, v += stride) run.add_square(factor(p), v);
    return;
  }
  // Two terms a round, in their order, for fewer steps of the loop.
  Index p = 0;
  for (; p + 1 < terms.count; p += 2, v += 2 * stride) {
    run.add(factor(p), v);
    run.add(factor(p + 1), v + stride);
  }
  if (p < terms.count) run.add(factor(p), v);
}

template <int Width>
void add_run(double* sums, const RowTerms& terms) {
  Run<Width> run(sums);
  const double* const factors = terms.factors;
  const Index factor_stride = terms.factor_stride;
  if (const double* const scales = terms.scales) {
    const Index stride = terms.stride;
    add_terms(run, terms, [&](Index p) { return factors[p * factor_stride] * scales[p * stride]; });
  } else {
    add_terms(run, terms, [&](Index p) { return factors[p * factor_stride]; });
  }
  run.store(sums);
}

/// Rows r and r + 1 of a block on the diagonal in one pass over the terms, where `Width` is r: the second
/// row has x_(r+1) for its factor and one sum more. Each sum receives what `add_run` would give it.
template <int Width>
void add_run_pair(double* sums, double* next_sums, const RowTerms& terms) {
  Run<Width> run(sums);
  Run<Width + 1> next(next_sums);
  const double* v = terms.values;
  const double* scales = terms.scales;
  const double* factor = terms.factors;
  for (Index p = 0; p < terms.count; ++p, v += terms.stride, scales += terms.stride) {
    run.add(*factor * scales[0], v);
    next.add(*factor * scales[1], v);
    factor += terms.factor_stride;
  }
  run.store(sums);
  next.store(next_sums);
}

/// A row of the gradient and the diagonal of its block of the Hessian, of `Width` sums each, in one pass
/// over the terms, which read their values once for both: each sum receives what `add_run` would give it.
template <int Width>
void add_run_with_squares(double* sums, double* square_sums, const RowTerms& terms,
                          const RowTerms& square_terms) {
  Run<Width> run(sums);
  Run<Width> squares(square_sums);
  const double* v = terms.values;
  for (Index p = 0; p < terms.count; ++p, v += terms.stride) {
    run.add_with_square(terms.factors[p * terms.factor_stride], squares,
                        square_terms.factors[p * square_terms.factor_stride], v);
  }
  run.store(sums);
  squares.store(square_sums);
}

template <int... Width>
constexpr auto runs_with_squares(std::integer_sequence<int, Width...>) {
  return std::array<void (*)(double*, double*, const RowTerms&, const RowTerms&), sizeof...(Width)>{
      add_run_with_squares<Width + 1>...};
}

/// The widest first row of a pair: the ten sums of both take five of the registers' double pairs each.
constexpr int widest_pair = 9;

template <int... Width>
constexpr auto pair_runs(std::integer_sequence<int, Width...>) {
  return std::array<void (*)(double*, double*, const RowTerms&), sizeof...(Width)>{
      add_run_pair<Width + 1>...};
}

/// The runs of each width below the widest, by their width.
template <int... Width>
constexpr auto narrower_runs(std::integer_sequence<int, Width...>) {
  return std::array<void (*)(double*, const RowTerms&), sizeof...(Width)>{add_run<Width + 1>...};
}

/// Adds the terms to `length` sums, the widest runs first and then one of the width that is left.
void add_row(double* sums, Index length, RowTerms terms) {
  for (; length >= widest; length -= widest, sums += widest, terms.values += widest) {
    add_run<widest>(sums, terms);
  }
  static constexpr auto runs = narrower_runs(std::make_integer_sequence<int, widest - 1>());
  if (length > 0) runs[length - 1](sums, terms);
}

}  // namespace

DerivativeBatch::DerivativeBatch(std::span<const Segment> predictors, std::span<double> gradient,
                                 SplitPackedSymmetric* hessian)
    : predictors_(predictors.begin(), predictors.end()),
      gradient_(gradient),
      hessian_(hessian),
      pairs_(packed_size(std::ssize(predictors))) {
  adjoining_ = !predictors.empty();
  for (Index next = adjoining_ ? predictors.front().first : 0; const Segment& segment : predictors) {
    adjoining_ = adjoining_ && segment.first == next;
    next = segment.end();
    width_ += segment.count;
  }
  // One more value than the terms have: a run of odd width reads one beyond its last.
  values_.resize(cell_count(capacity, width_) + 1);
  slopes_.resize(cell_count(capacity, std::ssize(predictors)));
  if (hessian) curvatures_.resize(cell_count(capacity, pairs_));
}

void DerivativeBatch::flush() {
  if (count_ == 0) return;
  const Index n = std::ssize(predictors_);
  // A predictor with few parameters adds to the gradient and to the Hessian's diagonal in one pass.
  const auto fused = [&](Index i) {
    return hessian_ && predictors_[i].count > 0 && predictors_[i].count <= widest_fused;
  };
  for (Index i = 0, offset = 0; i < n; offset += predictors_[i].count, ++i) {
    const RowTerms slopes{slopes_.data() + i, n, nullptr, values_.data() + offset, width_, count_};
    if (!fused(i)) {
      add_row(gradient_.data() + predictors_[i].first, predictors_[i].count, slopes);
      continue;
    }
    static constexpr auto runs = runs_with_squares(std::make_integer_sequence<int, widest_fused>());
    const RowTerms squares{curvatures_.data() + packed_index(i, i),
                           pairs_,
                           nullptr,
                           values_.data() + offset,
                           width_,
                           count_,
                           true};
    runs[predictors_[i].count - 1](gradient_.data() + predictors_[i].first,
                                   hessian_->Diag.data() + predictors_[i].first, slopes, squares);
  }
  if (!hessian_) {
    count_ = 0;
    return;
  }

  for (Index i = 0, row_offset = 0; i < n; row_offset += predictors_[i].count, ++i) {
    const Segment rows = predictors_[i];
    for (Index j = 0, col_offset = 0; j <= i; col_offset += predictors_[j].count, ++j) {
      const Segment cols = predictors_[j];
      const double* const curvatures = curvatures_.data() + packed_index(i, j);
      // Term by term: f x_r first, then that times each x_c.
      const auto row_terms = [&](Index r) {
        return RowTerms{.factors = curvatures,
                        .factor_stride = pairs_,
                        .scales = values_.data() + row_offset + r,
                        .values = values_.data() + col_offset,
                        .stride = width_,
                        .count = count_};
      };
      const auto row = [&](Index r) {
        return hessian_->Hess.data() + packed_size(rows.first + r - 1) + cols.first;
      };
      Index r = 0;
      if (i == j) {
        // Row 0 of the strict lower triangle is empty; then two rows a pass while they fit the registers.
        static constexpr auto runs = pair_runs(std::make_integer_sequence<int, widest_pair>());
        for (r = 1; r + 1 < rows.count && r <= widest_pair; r += 2)
          runs[r - 1](row(r), row(r + 1), row_terms(r));
      }
      for (; r < rows.count; ++r) add_row(row(r), i == j ? r : cols.count, row_terms(r));
      if (i == j && !fused(i)) {
        add_row(hessian_->Diag.data() + rows.first, rows.count,
                {curvatures, pairs_, nullptr, values_.data() + row_offset, width_, count_, true});
      }
    }
  }
  count_ = 0;
}

}  // namespace zub
