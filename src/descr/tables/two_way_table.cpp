/*
 * Turns counted patterns of two values into a matrix with margins, and derives tests of
 * independence and measures of association from it. The margins are computed once, when the table
 * is built, and the later calculations share them, so they must match the cells. Chi-square comes
 * first, as its Pearson statistic is an input to the association measures. Those fall into groups
 * based on prediction, entropy and the order of pairs, which append to one list in the order of
 * printing. Measures with an unusable denominator are left out of the list.
 */
#include "descr/tables/two_way_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/constants.h"
#include "numeric/linalg/margins.h"
#include "numeric/linalg/vectors.h"

namespace zub::descr {
namespace {

using Measures = std::vector<AssociationMeasure>;

// The ascending result matters beyond its looks: cross_tabulate finds positions in it by binary
// search.
Array<CategoryValue> distinct(Array<CategoryValue> values) {
  std::ranges::sort(values);
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

/// How well the rows of a table predict its columns.
struct Prediction {
  double mode;              ///< the largest column total: the cases guessed right without knowing the row
  double row_modes = 0;     ///< the sum of each row's largest cell: those guessed right when knowing it
  double row_squares = 0;   ///< the sum of cell^2 / row total
  double column_squares;    ///< the sum of the squared column totals
  bool rows_filled = true;  ///< no row total is 0
};

// The rows are the predictor and the columns are predicted. For the other direction the caller
// passes the transposed table with the totals swapped.
Prediction prediction(const Matrix& cells, std::span<const double> row_totals,
                      std::span<const double> col_totals) {
  Prediction result{.mode = std::ranges::max(col_totals), .column_squares = ddot(col_totals, col_totals)};
  for (Index i = 0; i < cells.rows(); ++i) {
    result.row_modes += std::ranges::max(cells.row(i));
    // A row total of 0 makes this quotient meaningless. The flag set below then keeps add_tau from
    // using the sum.
    result.row_squares += ddot(cells.row(i), cells.row(i)) / row_totals[i];
    if (row_totals[i] < EPSI1) result.rows_filled = false;
  }
  return result;
}

/// Goodman and Kruskal's lambda and tau: the shares of wrong guesses that the other variable saves.
void add_prediction_measures(const TwoWayTable& table, Measures& measures) {
  const auto& [row_totals, col_totals, n] = table.sums;
  const Prediction x = prediction(table.cells.transposed(), col_totals, row_totals);
  const Prediction y = prediction(table.cells, row_totals, col_totals);

  // For rows (30, 10) and (10, 50), guessing Y from its largest total gets 60 of 100 right and
  // knowing the row gets 80 right. The gain of 20 over 40 errors makes lambda 0.5.
  const auto add_lambda = [&](std::string_view name, double gain, double errors) {
    if (errors > 0 && gain > 0) measures.push_back({name, gain / errors});
  };
  add_lambda("Lambda (X dependent)", x.row_modes - x.mode, n - x.mode);
  add_lambda("Lambda (Y dependent)", y.row_modes - y.mode, n - y.mode);
  // The symmetric form pools the gains and the errors of both directions before dividing.
  add_lambda("Lambda (symmetric)", (x.row_modes - x.mode) + (y.row_modes - y.mode), 2 * n - x.mode - y.mode);

  const auto add_tau = [&, total = n](std::string_view name, const Prediction& p) {
    // Both terms are scaled by the total, which cancels in the ratio. For rows (30, 10) and (10,
    // 50) the gain is 6833.3 - 5200 and the errors are 10000 - 5200, so tau is about 0.34. Unlike
    // lambda, a gain of 0 is reported.
    const double gain = total * p.row_squares - p.column_squares;
    const double errors = total * total - p.column_squares;
    if (p.rows_filled && errors > 0 && gain >= 0) measures.push_back({name, gain / errors});
  };
  add_tau("Goodman/Kruskal Tau (X dependent)", x);
  add_tau("Goodman/Kruskal Tau (Y dependent)", y);
}

// Uses natural logarithms, so two equal frequencies give about 0.693. Empty cells add nothing and
// are skipped, since the logarithm of 0 is not finite.
double entropy(std::span<const double> frequencies, double total) {
  double sum = 0;
  for (const double frequency : frequencies) {
    if (frequency > 0) sum -= frequency / total * std::log(frequency / total);
  }
  return sum;
}

/// Theil's uncertainty coefficients.
void add_entropy_measures(const TwoWayTable& table, Measures& measures) {
  const double of_x = entropy(table.sums.rows, table.sums.total);
  const double of_y = entropy(table.sums.cols, table.sums.total);
  // The entropies of the two margins less that of the cells give the information X and Y share,
  // which is 0 under independence apart from rounding.
  const double shared = of_x + of_y - entropy(table.cells.values(), table.sums.total);
  if (shared > 0 && of_x > EPSI1) measures.push_back({"Uncertainty coeff (X dependent)", shared / of_x});
  if (shared > 0 && of_y > EPSI1) measures.push_back({"Uncertainty coeff (Y dependent)", shared / of_y});
}

/// Numbers of ordered pairs of cases, so each pair counts twice.
struct PairCounts {
  double concordant = 0;
  double discordant = 0;
};

/// Pairs each cell with the sums of the cells above it to the left and to the right, in one sweep.
PairCounts count_pairs(const Matrix& cells) {
  PairCounts pairs;
  // Holds, for each column, the sum of the rows already passed.
  Array<double> above(cells.cols());
  for (Index i = 0; i < cells.rows(); ++i) {
    double left = 0;
    double right = 0;
    // One index runs from the left and the other from the right, so a single loop serves both
    // directions.
    for (Index j = 0, mirror = cells.cols() - 1; mirror >= 0; ++j, --mirror) {
      // The products come before left and right grow, so cells of the same column are never
      // paired. For rows (30, 10) and (10, 50), the second row gives 2 * 50 * 30 = 3000 concordant
      // and 2 * 10 * 10 = 200 discordant.
      pairs.concordant += 2 * cells(i, j) * left;
      pairs.discordant += 2 * cells(i, mirror) * right;
      left += above[j];
      right += above[mirror];
    }
    // The row joins the sums only after its own sweep, which keeps out pairs tied in the row.
    daxpy(1, cells.row(i), above);
  }
  return pairs;
}

void add_ordinal_measures(const TwoWayTable& table, double shorter_side, Measures& measures) {
  const auto& [row_totals, col_totals, n] = table.sums;
  const PairCounts pairs = count_pairs(table.cells);
  const double excess = pairs.concordant - pairs.discordant;
  // The squares also count ordered pairs, including each case with itself, so they are on the same
  // scale as PairCounts and need no factor of 2.
  const double untied_in_x = n * n - ddot(row_totals, row_totals);
  const double untied_in_y = n * n - ddot(col_totals, col_totals);

  const auto add = [&](std::string_view name, double numerator, double denominator) {
    if (denominator > EPSI1) measures.push_back({name, numerator / denominator});
  };
  // The product is tested before its root is taken. With 2800 excess pairs and 4800 untied in each
  // variable, tau-b is about 0.583.
  if (untied_in_x * untied_in_y > EPSI1) add("Kendall's tau-b", excess, std::sqrt(untied_in_x * untied_in_y));
  add("Kendall's tau-c", excess * shorter_side, n * n * (shorter_side - 1));
  add("Gamma", excess, pairs.concordant + pairs.discordant);
  add("Somers' D (X dependent)", excess, untied_in_y);
  add("Somers' D (Y dependent)", excess, untied_in_x);
}

}  // namespace

Margins margins_of(const Matrix& cells) {
  Margins sums{row_sums(cells), column_sums(cells)};
  sums.total = std::accumulate(sums.rows.begin(), sums.rows.end(), 0.0);
  return sums;
}

TwoWayTable cross_tabulate(const CategoryTable& pairs) {
  // The first value of each pattern gives the rows and the second the columns.
  TwoWayTable table{distinct(pairs.cats.column(0)), distinct(pairs.cats.column(1))};
  const auto position = [](const Array<CategoryValue>& values, CategoryValue value) {
    // The value is always present, as the list was made from the same patterns, so the lower bound
    // is its exact index.
    return std::ranges::lower_bound(values, value) - values.begin();
  };
  table.cells = Matrix(std::ssize(table.row_values), std::ssize(table.col_values));
  for (Index p = 0; p < pairs.size(); ++p) {
    // Frequencies are assigned and not added, so each pair of values must occur once in the
    // patterns.
    table.cells(position(table.row_values, pairs.cats(p, 0)), position(table.col_values, pairs.cats(p, 1))) =
        pairs.wsums[p];
  }
  table.sums = margins_of(table.cells);
  return table;
}

ChiSquare chi_square(const TwoWayTable& table) {
  constexpr double small_frequency = 5;
  ChiSquare test{.df = (table.cells.rows() - 1) * (table.cells.cols() - 1)};
  for (Index i = 0; i < table.cells.rows(); ++i) {
    for (Index j = 0; j < table.cells.cols(); ++j) {
      const double observed = table.cells(i, j);
      const double expected = table.sums.rows[i] * table.sums.cols[j] / table.sums.total;
      test.small_cells += observed < small_frequency;
      test.small_expectations += expected < small_frequency;
      // A cell without expectation cannot be divided by. It is passed over but still counted
      // above, so both counts of small cells cover the whole table.
      if (!(expected > EPSI1)) {
        test.defined = false;
        continue;
      }
      test.pearson += (observed - expected) * (observed - expected) / expected;
      // An empty cell contributes nothing to this statistic, and the test avoids the logarithm of
      // 0.
      if (observed > 0) test.likelihood_ratio += 2 * observed * std::log(observed / expected);
    }
  }
  test.likelihood_ratio = std::max(test.likelihood_ratio, 0.0);  // rounding can take an exact fit below 0
  return test;
}

Measures association_measures(const TwoWayTable& table, double pearson) {
  const double n = table.sums.total;
  const auto shorter_side = static_cast<double>(std::min(table.cells.rows(), table.cells.cols()));
  // Cramer's V divides by the shorter side less 1, hence the need for two rows and two columns. In
  // a 2 x 2 table it equals phi.
  Measures measures{{"Phi", std::sqrt(pearson / n)},
                    {"Cramer's V", std::sqrt(pearson / (n * (shorter_side - 1)))}};
  if (const double share = pearson / (pearson + n); share > EPSI1) {
    measures.push_back({"Contingency coefficient", std::sqrt(share)});
  }
  add_prediction_measures(table, measures);
  add_entropy_measures(table, measures);
  add_ordinal_measures(table, shorter_side, measures);
  return measures;
}

}  // namespace zub::descr
