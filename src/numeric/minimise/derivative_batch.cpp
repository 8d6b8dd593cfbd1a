#include "numeric/minimise/derivative_batch.h"

#include <cstring>

namespace zub {
namespace {

/// Two doubles that the processor multiplies and adds at once, each exactly as alone.
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));

DoublePair load_pair(const double* from) {
  DoublePair pair;
  std::memcpy(&pair, from, sizeof pair);
  return pair;
}

/// The widest run of sums that is added to at once.
constexpr int widest = 8;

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

  void store(double* sums) const {
    for (int k = 0; k < Width / 2; ++k) std::memcpy(sums + 2 * k, &pairs_[k], sizeof(DoublePair));
    if constexpr (Width % 2 != 0) sums[Width - 1] = pairs_[Width / 2][0];
  }

 private:
  static constexpr int pair_count = (Width + 1) / 2;
  DoublePair pairs_[pair_count];
};

/// What the terms add to a row of sums: sum k gains factor_p v_p[k], or factor_p v_p[k]^2, for each term p
/// in turn, where v_p begins at values + p stride.
struct RowTerms {
  const double* factors;
  const double* values;
  Index stride;
  Index count;
  bool squares = false;
};

template <int Width>
void add_run(double* sums, const RowTerms& terms) {
  Run<Width> run(sums);
  const double* v = terms.values;
  const Index stride = terms.stride;
  if (terms.squares) {
    for (Index p = 0; p < terms.count; ++p, v += stride) run.add_square(terms.factors[p], v);
  } else {
    // Two terms a round, in their order, for fewer steps of the loop.
    Index p = 0;
    for (; p + 1 < terms.count; p += 2, v += 2 * stride) {
      run.add(terms.factors[p], v);
      run.add(terms.factors[p + 1], v + stride);
    }
    if (p < terms.count) run.add(terms.factors[p], v);
  }
  run.store(sums);
}

/// Adds the terms to `length` sums, the widest runs first and then one of the width that is left.
void add_row(double* sums, Index length, RowTerms terms) {
  for (; length >= widest; length -= widest, sums += widest, terms.values += widest) {
    add_run<widest>(sums, terms);
  }
  switch (length) {
    case 1: return add_run<1>(sums, terms);
    case 2: return add_run<2>(sums, terms);
    case 3: return add_run<3>(sums, terms);
    case 4: return add_run<4>(sums, terms);
    case 5: return add_run<5>(sums, terms);
    case 6: return add_run<6>(sums, terms);
    case 7: return add_run<7>(sums, terms);
    default: return;
  }
}

}  // namespace

DerivativeBatch::DerivativeBatch(std::span<const Segment> predictors, std::span<double> gradient,
                                 SplitPackedSymmetric* hessian)
    : predictors_(predictors.begin(), predictors.end()),
      gradient_(gradient),
      hessian_(hessian),
      pairs_(packed_size(std::ssize(predictors))) {
  for (const Segment& segment : predictors) width_ += segment.count;
  // One more value than the terms have: a run of odd width reads one beyond its last.
  values_.resize(cell_count(capacity, width_) + 1);
  slopes_.resize(cell_count(capacity, std::ssize(predictors)));
  if (hessian) curvatures_.resize(cell_count(capacity, pairs_));
  scaled_.resize(capacity);
}

void DerivativeBatch::flush() {
  if (count_ == 0) return;
  const Index n = std::ssize(predictors_);
  const auto factors_of = [&](const Array<double>& all, Index stride, Index k) {
    for (Index p = 0; p < count_; ++p) scaled_[p] = all[p * stride + k];
    return scaled_.data();
  };

  for (Index i = 0, offset = 0; i < n; offset += predictors_[i].count, ++i) {
    add_row(gradient_.data() + predictors_[i].first, predictors_[i].count,
            {factors_of(slopes_, n, i), values_.data() + offset, width_, count_});
  }
  if (!hessian_) {
    count_ = 0;
    return;
  }

  for (Index i = 0, row_offset = 0; i < n; row_offset += predictors_[i].count, ++i) {
    const Segment rows = predictors_[i];
    for (Index j = 0, col_offset = 0; j <= i; col_offset += predictors_[j].count, ++j) {
      const Segment cols = predictors_[j];
      const Index pair = packed_index(i, j);
      for (Index r = 0; r < rows.count; ++r) {
        // Term by term: f x_r first, then that times each x_c.
        for (Index p = 0; p < count_; ++p) {
          scaled_[p] = curvatures_[p * pairs_ + pair] * values_[p * width_ + row_offset + r];
        }
        double* const row = hessian_->Hess.data() + packed_size(rows.first + r - 1) + cols.first;
        add_row(row, i == j ? r : cols.count, {scaled_.data(), values_.data() + col_offset, width_, count_});
      }
      if (i == j) {
        add_row(hessian_->Diag.data() + rows.first, rows.count,
                {factors_of(curvatures_, pairs_, pair), values_.data() + row_offset, width_, count_, true});
      }
    }
  }
  count_ = 0;
}

}  // namespace zub
