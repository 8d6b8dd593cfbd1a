#include "numeric/multivariate_normal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <numeric>

#include "numeric/distributions.h"
#include "numeric/integration/tables.h"
#include "numeric/linalg/cholesky.h"
#include "numeric/random.h"

namespace zub {
namespace {

constexpr int min_points = 2;
constexpr int max_points = 10;

/// The sum of exp(t't - (t - z)' M (t - z)) over the nodes t of a product rule, for an M with unit diagonal.
class ProductRule {
 public:
  ProductRule(QuadratureRule rule, const Matrix& m, std::span<const double> z)
      : rule_(rule), m_(m), z_(z), offsets_(z.size()) {}

  /// The sum over the variables from `i` on, given what the earlier ones add to the exponent.
  double sum(Index i = 0, double exponent = 0) {
    constexpr double negligible_exponent = -15;
    if (i == std::ssize(z_)) return exponent < negligible_exponent ? 0 : std::exp(exponent);
    const double coupling =
        2 * std::inner_product(offsets_.begin(), offsets_.begin() + i, m_.row(i).begin(), 0.0);
    double total = 0;
    for (const auto& [t, weight] : rule_) {
      offsets_[i] = t - z_[i];
      total += weight * sum(i + 1, exponent + t * t - offsets_[i] * (offsets_[i] + coupling));
    }
    return total;
  }

 private:
  QuadratureRule rule_;
  const Matrix& m_;
  std::span<const double> z_;
  Array<double> offsets_;  ///< t - z for the variables that have their node
};

/// The probability below limits `h` of at most 0, by the substitution x = h - w t with t >= 0; nothing for an
/// improper correlation matrix.
std::optional<double> dmvsolve(QuadratureRule rule, Array<double> h, Matrix corr) {
  constexpr Index singular_exponent = -30;
  const Index n = std::ssize(h);
  if (n == 0) return 1;
  if (dpofa(corr) != 0) return std::nullopt;
  const Determinant determinant = cholesky_determinant(corr);
  std::optional<Matrix> form = dpodi(corr);
  if (!form || !(determinant.mantissa > 0) || determinant.exponent <= singular_exponent) return std::nullopt;

  double factor = 1;
  Array<double> w(n);
  for (Index i = 0; i < n; ++i) {
    w[i] = std::sqrt(2 / (*form)(i, i));
    h[i] /= w[i];
    factor *= w[i] / (std::sqrt(2 * std::numbers::pi) * corr(i, i));
  }
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j < n; ++j) (*form)(i, j) *= w[i] * w[j] / 2;
  }
  return factor * ProductRule(rule, *form, h).sum();
}

/// The probability by the rule of `k` points. The rule suits negative limits, so a variable with a positive
/// one is expanded by P(X <= h) = 1 - P(-X <= -h): it is left out in one term and mirrored in another.
std::optional<double> dmv1(int k, std::span<const double> h, const Matrix& corr) {
  const QuadratureRule rule = half_hermite_rules()[k - min_points];
  const auto sign = [&](Index i) { return h[i] > 0 ? -1.0 : 1.0; };
  unsigned positive = 0;
  for (Index i = 0; i < std::ssize(h); ++i) positive |= unsigned{h[i] > 0} << i;

  double prob = 0;
  for (unsigned mirrored = positive;; mirrored = (mirrored - 1) & positive) {
    Array<Index> members;
    for (Index i = 0; i < std::ssize(h); ++i) {
      if (((mirrored | ~positive) >> i) & 1) members.push_back(i);
    }
    const Index n = std::ssize(members);
    Array<double> limits(n);
    Matrix part(n, n);
    for (Index i = 0; i < n; ++i) {
      limits[i] = sign(members[i]) * h[members[i]];
      for (Index j = 0; j < n; ++j)
        part(i, j) = sign(members[i]) * sign(members[j]) * corr(members[i], members[j]);
    }
    const auto term = dmvsolve(rule, std::move(limits), std::move(part));
    if (!term) return std::nullopt;
    prob += std::popcount(mirrored) % 2 == 0 ? *term : -*term;
    if (mirrored == 0) return prob;
  }
}

}  // namespace

NormalProbability dmv(int k, std::span<const double> h, const Matrix& corr, double eps) {
  using enum NormalProbability::Outcome;
  if (std::ssize(h) > max_normal_dimension) return {too_many_dimensions};
  if (k >= min_points && k <= max_points) {
    const auto prob = dmv1(k, h, corr);
    return {prob ? ok : improper_matrix, prob.value_or(0)};
  }

  const int finest = k >= max_points + min_points && k <= 2 * max_points ? k - max_points : max_points;
  NormalProbability result{inaccurate, -1};
  for (int points = min_points; points <= finest && result.outcome == inaccurate; ++points) {
    const auto prob = dmv1(points, h, corr);
    if (!prob) return {improper_matrix};
    const double change = *prob - result.prob;
    result = {std::abs(change) <= eps ? ok : inaccurate, *prob, change};
  }
  return result;
}

std::optional<double> mecdf(std::span<const double> h, const Matrix& corr) {
  const Index n = std::ssize(h);
  if (n > max_normal_dimension) return std::nullopt;
  Array<double> limits(h.begin(), h.end());
  Matrix r = corr;
  Array<double> spread(n);
  double prob = 1;
  for (Index q = 0; q < n; ++q) {
    // Given that variable q exceeds its limit, the others are taken to be normal again, and standardised.
    const double tail = 1 - cdnf(limits[q]);
    const double mean = dnf(limits[q]) / tail;
    const double lost_variance = mean * (mean - limits[q]);
    prob *= tail;
    for (Index i = q + 1; i < n; ++i) {
      spread[i] = std::sqrt(1 - r(i, q) * r(i, q) * lost_variance);
      limits[i] = (limits[i] - r(i, q) * mean) / spread[i];
      for (Index j = q + 1; j < i; ++j) {
        r(i, j) = (r(i, j) - r(i, q) * r(j, q) * lost_variance) / (spread[i] * spread[j]);
      }
    }
  }
  return prob;
}

std::optional<NormalVectorGenerator> NormalVectorGenerator::rdmn_init(const Matrix& cov) {
  NormalVectorGenerator generator;
  generator.RDMNFac = pack_lower_triangle(cov);
  if (decomp(cov.rows(), generator.RDMNFac) != 0) return std::nullopt;
  generator.RDMNRd.resize(cov.rows());
  return generator;
}

void NormalVectorGenerator::rdmn() {
  std::ranges::generate(RDMNRd, normal1);
  // From the last row up, each product replaces a deviate that no other row needs any more.
  for (Index i = std::ssize(RDMNRd) - 1; i >= 0; --i) {
    RDMNRd[i] = std::inner_product(RDMNRd.begin(), RDMNRd.begin() + i + 1, &RDMNFac[packed_index(i, 0)], 0.0);
  }
}

}  // namespace zub
