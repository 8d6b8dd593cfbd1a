// The steps by which censored observations hand their weight on to larger ones.

#include <cmath>

#include "base/sorting.h"
#include "matrix/handlers.h"

namespace zub::matrix {
namespace {

/// Column operand `k`, repeated to the length of the longest.
Matrix full_column(const OperandList& operands, Index k) {
  return recycled(operands[k].MX, {operands.rows, 1});
}

/// For each element, the mean of the `x` with a larger key, weighted by `w`; its own x when these weigh
/// nothing.
Matrix means_of_larger(const Matrix& x, const Matrix& w, std::span<const double> keys) {
  const Order order = sortdp(keys);
  Matrix means = x;
  long double weight = 0;
  long double sum = 0;
  std::optional<double> mean;  // of the elements with a larger key than the current one
  for (Index k = x.rows() - 1; k >= 0; --k) {
    const Index i = order[k];
    if (std::isnan(keys[i])) continue;
    if (k + 1 < x.rows() && keys[i] < keys[order[k + 1]]) {
      mean = weight == 0 ? std::nullopt : std::optional(static_cast<double>(sum / weight));
    }
    means(i, 0) = mean.value_or(x(i, 0));
    weight += w(i, 0);
    sum += static_cast<long double>(w(i, 0)) * x(i, 0);
  }
  return means;
}

struct MassDistribution {
  Matrix cumulated;
  Matrix masses;
};

/// The product-limit estimate by Efron's (1967) redistribution to the right. An indicator 0 marks an event.
MassDistribution redistribute(std::span<const double> times, std::span<const double> indicators) {
  const Index n = std::ssize(times);
  Array<double> censored(n);
  for (Index i = 0; i < n; ++i) censored[i] = indicators[i] != 0;
  const Order order = sortdp2(times, censored);

  MassDistribution result{Matrix(n, 1), Matrix(n, 1)};
  double mass = 1 / static_cast<double>(n);  // of each observation that is still to come
  double total = 0;
  for (Index k = 0; k < n; ++k) {
    const Index i = order[k];
    const Index later = n - 1 - k;
    if (censored[i] != 0 && later > 0) {
      mass += mass / static_cast<double>(later);
    } else {
      result.masses(i, 0) = mass;
      total += mass;
    }
    result.cumulated(i, 0) = total;
  }
  return result;
}

}  // namespace

Status m_wvec(Call& call) {
  const std::optional<OperandList> operands = call.operands(2, Shape::column);
  if (!operands) return Status::failed;
  Array<double> positions(operands->rows);
  std::iota(positions.begin(), positions.end(), 0);
  return call.store(means_of_larger(full_column(*operands, 0), full_column(*operands, 1), positions));
}

Status m_wvec1(Call& call) {
  const std::optional<OperandList> operands = call.operands(3, Shape::column);
  if (!operands) return Status::failed;
  const Matrix keys = full_column(*operands, 2);
  return call.store(means_of_larger(full_column(*operands, 0), full_column(*operands, 1), keys.values()));
}

Status m_ple(Call& call) {
  const std::optional<OperandList> operands = call.operands(2, Shape::column);
  if (!operands) return Status::failed;
  const Matrix& times = (*operands)[0].MX;
  const Matrix& indicators = (*operands)[1].MX;
  if (times.rows() != indicators.rows()) return mat_err(MatrixError::dimensions);
  const auto results = call.results({{times.rows(), 1}, {times.rows(), 1}});
  if (!results) return Status::failed;

  MassDistribution estimate = redistribute(times.values(), indicators.values());
  const auto [cumulated, masses] = *results;
  *cumulated = std::move(estimate.cumulated);
  *masses = std::move(estimate.masses);
  return Status::ok;
}

}  // namespace zub::matrix
