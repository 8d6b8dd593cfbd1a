/*
 * Checks that collecting terms in a DerivativeBatch gives the same gradient and Hessian, to the
 * last bit, as adding them one after another. Terms draws random terms and sums them both ways:
 * one_by_one is the plain reference, and batched passes them through the batch. The sums go to
 * arrays that the batch is given at its construction, and they are read only after a last flush.
 */
#include "numeric/minimise/derivative_batch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zub {
namespace {

/// Terms with values of very different sizes, so that any other order of the additions rounds otherwise.
struct Terms {
  // Predictor i covers the parameters of its segment, given as first and count. Every term has a
  // value for each parameter in x, a slope for each predictor, and a curvature for each pair of
  // predictors in packed order.
  Index parameters;
  std::vector<Segment> predictors;
  std::vector<Array<double>> x, slopes, curvatures;

  Terms(Index parameter_count, std::vector<Segment> segments, Index count)
      : parameters(parameter_count), predictors(std::move(segments)) {
    // The fixed seed repeats the same terms in each run. Both ways of summing read the stored
    // arrays, so the comparison does not depend on how a library implements the distributions.
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-20, 20);
    // The factors run from 2^-20 to 2^20, about twelve powers of ten apart, so the order of
    // additions shows in the last digits.
    const auto draw = [&] { return std::ldexp(mantissa(generator), exponent(generator)); };
    const Index n = std::ssize(predictors);
    for (Index t = 0; t < count; ++t) {
      Array<double>& values = x.emplace_back(parameters);
      for (double& value : values) value = draw();
      Array<double>& s = slopes.emplace_back(n);
      for (double& slope : s) slope = draw();
      Array<double>& c = curvatures.emplace_back(packed_size(n));
      for (double& curvature : c) curvature = draw();
    }
  }

  /// The sums with one term after the other, as a likelihood adds them without a batch.
  std::pair<Array<double>, SplitPackedSymmetric> one_by_one() const {
    Array<double> gradient(parameters);
    SplitPackedSymmetric hessian(parameters);
    for (Index t = 0; t < std::ssize(x); ++t) {
      const std::span<const double> values = x[t];
      for (Index i = 0; i < std::ssize(predictors); ++i) {
        const Segment rows = predictors[i];
        // The chain rule: the derivative by parameter k is the slope of its predictor times the
        // value of x at k.
        for (Index k = rows.first; k < rows.end(); ++k) gradient[k] += slopes[t][i] * values[k];
        // Pairs with j < i fill the blocks beside the diagonal, and the block of predictor i with
        // itself follows. This is the reference order that the batch has to reproduce in its
        // rounding.
        for (Index j = 0; j < i; ++j) {
          const Segment cols = predictors[j];
          hessian.add_cross_product(curvatures[t][packed_index(i, j)], values.subspan(rows.first, rows.count),
                                    rows.first, values.subspan(cols.first, cols.count), cols.first);
        }
        hessian.add_outer_product(curvatures[t][packed_index(i, i)], values.subspan(rows.first, rows.count),
                                  rows.first);
      }
    }
    return {gradient, hessian};
  }

  /// The same through a batch, flushed also after `flush_after` terms.
  std::pair<Array<double>, SplitPackedSymmetric> batched(Index flush_after = -1) const {
    Array<double> gradient(parameters);
    SplitPackedSymmetric hessian(parameters);
    DerivativeBatch batch(predictors, gradient, &hessian);
    for (Index t = 0; t < std::ssize(x); ++t) {
      batch.add(x[t], slopes[t], curvatures[t]);
      // The default of -1 matches no term, so then only the flush after the loop takes place.
      if (t == flush_after) batch.flush();
    }
    batch.flush();
    return {gradient, hessian};
  }
};

void expect_same_bits(const std::pair<Array<double>, SplitPackedSymmetric>& got,
                      const std::pair<Array<double>, SplitPackedSymmetric>& want) {
  // EXPECT_EQ on doubles is exact: not a last digit may differ.
  EXPECT_EQ(got.first, want.first);
  // The Hessian keeps its diagonal apart from its other elements, so both parts are compared.
  EXPECT_EQ(got.second.Diag, want.second.Diag);
  EXPECT_EQ(got.second.Hess, want.second.Hess);
}

TEST(DerivativeBatch, SumsToTheLastBitAsTermByTerm) {
  struct Case {
    const char* what;
    Index parameters;
    std::vector<Segment> predictors;
  };
  const Case cases[] = {
      {"one predictor, as in a binary model", 11, {{0, 11}}},
      {"a long and a short predictor, as in a rate law", 12, {{0, 11}, {11, 1}}},
      {"three predictors with parameters between and after them", 26, {{1, 3}, {5, 9}, {15, 10}}},
      {"predictors next to each other after other parameters", 12, {{2, 4}, {6, 3}}},
      {"an empty predictor apart from the others", 9, {{1, 0}, {3, 5}, {8, 1}}},
      {"single parameters", 3, {{0, 1}, {1, 1}, {2, 1}}},
      {"a predictor longer than two of the widest runs", 27, {{0, 27}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Index count : {1, 63, 64, 65, 200}) {
      SCOPED_TRACE(count);
      const Terms terms(c.parameters, c.predictors, count);
      expect_same_bits(terms.batched(), terms.one_by_one());
      // The extra flush comes after term 0 for a count of 1 and after term 66 for 200: where a
      // flush falls must not affect the sums.
      expect_same_bits(terms.batched(count / 3), terms.one_by_one());
    }
  }
}

TEST(DerivativeBatch, WithoutAHessianSumsTheGradientOnly) {
  const Terms terms(12, {{0, 11}, {11, 1}}, 100);
  Array<double> gradient(12);
  DerivativeBatch batch(terms.predictors, gradient, nullptr);
  // With a null Hessian the curvatures are not needed, and an empty span stands in for them.
  for (Index t = 0; t < 100; ++t) batch.add(terms.x[t], terms.slopes[t], {});
  batch.flush();
  EXPECT_EQ(gradient, terms.one_by_one().first);
}

}  // namespace
}  // namespace zub
