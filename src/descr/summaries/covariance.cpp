// cov and corr: covariance and correlation matrices.

#include <numeric>

#include "base/tables.h"
#include "descr/commands.h"
#include "descr/common.h"
#include "numeric/linalg/cholesky.h"
#include "numeric/linalg/vectors.h"
#include "numeric/statistics.h"
#include "store/data_access.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace descr;

/// Stands for the correlation with a variable that does not vary.
constexpr double undefined_correlation = -2;

struct CrossProducts {
  PackedSymmetric sums;  ///< of the weighted products of deviations from the means
  double weight = 0;     ///< of all cases
};

/// The weighted mean of each variable.
Array<double> mean(const VariableList& list, std::span<const double> weights) {
  // The means take a pass over the data of their own, because they must be complete before the
  // first deviation is formed.
  Array<double> means;
  Array<double> values(data_matrix.NOC);
  for (const VariableId id : list) {
    read_column(id, 0, values);
    means.push_back(xmean(values, weights));
  }
  return means;
}

/// Works through the cases in batches that stay in the cache while all pairs of variables are formed.
CrossProducts cross_products(const VariableList& list) {
  constexpr Index batch = 512;
  const Index n = std::ssize(list);
  const Array<double> weights = weights_if_any();
  const Array<double> means = mean(list, weights);

  CrossProducts products{PackedSymmetric(packed_size(n))};
  // An empty array of weights means that each case counts as 1, so the total is the number of
  // cases.
  products.weight = weights.empty() ? data_matrix.NOC : std::accumulate(weights.begin(), weights.end(), 0.0);
  Matrix deviations(n, batch);
  Array<double> weighted;
  for (Index first = 0; first < data_matrix.NOC; first += batch) {
    // The last batch may be shorter: 1000 cases make one of 512 and one of 488.
    weighted.resize(std::min(batch, data_matrix.NOC - first));
    for (Index j = 0; j < n; ++j) {
      const std::span<double> row = deviations.row(j).first(weighted.size());
      read_column(list[j], first, row);
      for (Index i = 0; i < std::ssize(row); ++i) {
        row[i] -= means[j];
        // Only this copy carries the weight. The rows keep plain deviations, since they serve
        // again as the other factor for later variables, and each product must contain the weight
        // once.
        weighted[i] = weights.empty() ? row[i] : weights[first + i] * row[i];
      }
      // Needs the deviations of variables 0 to j for the current batch. They are there because j
      // ascends and row j has just been filled.
      for (Index m = 0; m <= j; ++m) products.sums[packed_index(j, m)] += ddot(weighted, deviations.row(m));
    }
  }
  return products;
}

/// The covariances; they agree with the standard deviations of dstat.
PackedSymmetric cov(const VariableList& list) {
  auto [sums, weight] = cross_products(list);
  for (double& sum : sums) sum /= variance_divisor(weight);
  return sums;
}

/// Pearson's correlations.
PackedSymmetric corr(const VariableList& list) {
  auto [sums, weight] = cross_products(list);
  Array<double> roots;
  for (Index j = 0; j < std::ssize(list); ++j) {
    // Saves the sum of squares and puts 1 on the diagonal in one step, also for a variable that
    // does not vary.
    const double squares = std::exchange(sums[packed_index(j, j)], 1);
    // A root of 0 marks a variable without variation, and every pair it belongs to then gets the
    // undefined value below.
    roots.push_back(weight > 0 && squares > 0 ? std::sqrt(squares) : 0);
    for (Index m = 0; m < j; ++m) {
      double& element = sums[packed_index(j, m)];
      // The divisor of the covariances would cancel, so the raw sums suffice: squares of 4 and 9
      // with a product sum of 3 give 3 / (2 * 3) = 0.5. Only roots up to j are needed, and these
      // have been computed by now.
      element = roots[j] * roots[m] > 0 ? element / (roots[j] * roots[m]) : undefined_correlation;
    }
  }
  return sums;
}

void print_triangle(const VariableList& list, const NumberFormat& format, std::span<const double> packed) {
  const Index n = std::ssize(list);
  // One width serves names and numbers, so a long name widens every column of the heading.
  const int width = std::max(get_mxvlen(list), format.width);
  newline();
  prnchar(' ', width);
  for (const VariableId id : list) printf1("%*s ", width, variable(id).VName);
  newline();
  print_rule(width + n * (width + 1) - 1);
  for (Index j = 0; j < n; ++j) {
    printf1("%-*s", width, variable(list[j]).VName);
    // Row j of the lower triangle is contiguous in packed storage and has j + 1 elements, so it
    // can be written as a slice without copying.
    write_row(results(), format, packed.subspan(packed_index(j, 0), j + 1));
  }
}

// The computation is a template argument, which gives each instance the plain signature that
// run_on_data is handed, while both commands share the output.
template <PackedSymmetric (*compute)(const VariableList&)>
Status report_matrix(const ParameterStore& pm) {
  const VariableList list = listed_or_all(pm);
  const Index n = std::ssize(list);
  if (n < 2) return fail(Message::need_two_variables);
  prn_cwt();
  const PackedSymmetric packed = compute(list);

  const NumberFormat format = pm.PMFmt.or_default(7, 4);
  print_triangle(list, format, packed);
  if (pm.PMF1d) {
    prn_f1mat(*pm.PMF1d, SymmetricLayout{pm.PMPRNO}, format, n, packed);
    // Checked before the message, so that a failed write is not reported as a written matrix.
    if (failed(pm.PMF1d->check())) return Status::failed;
    printf1("\nMatrix written to: %s\n", pm.PMF1d->name());
  }
  if (pm.results.is_requested(ResultKind::mpcov)) {
    // Packed storage holds one triangle only, so the matrix is expanded to its full square here.
    pm.results.mp_putcov(unpack_symmetric(n, packed));
    newline();
    pm.results.mp_info();
  }
  return Status::ok;
}

}  // namespace

Status pcov(Command& command) {
  return run_on_data(command, {"Covariance matrix.", Need::optional}, report_matrix<cov>);
}

Status pcorr(Command& command) {
  return run_on_data(command, {"Correlation matrix.", Need::optional}, report_matrix<corr>);
}

}  // namespace zub
