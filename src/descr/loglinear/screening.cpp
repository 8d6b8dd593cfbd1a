/*
 * Screens a table with a ladder of hierarchical models, from equal cells up to all margins of
 * order D-1, and reads each test off the difference between two likelihood-ratio statistics. The
 * subset helpers supply margin lists, proportional_fit turns a list into fitted cells, and
 * likelihood_ratio reduces those to one number. screen drives them and gathers the results, which
 * print_screening lays out without fitting anything more. Subsets must stay sorted ascending,
 * because they are compared and tested for inclusion as sorted ranges.
 */
#include "descr/loglinear/screening.h"

#include <cmath>

#include "base/constants.h"
#include "base/output.h"
#include "numeric/distributions.h"

namespace zub::loglinear {
namespace {

/// All k-subsets of 0..n-1 in lexicographic order (`logscr_comb`).
Array<Configuration> subsets(int n, int k) {
  // Works for 0 <= k <= n; the callers here pass 1 <= k < n. For n=4, k=2 the result is 01, 02,
  // 03, 12, 13, 23.
  Array<Configuration> all;
  Configuration pick(k);
  for (int j = 0; j < k; ++j) pick[j] = j;
  for (;;) {
    all.push_back(pick);
    // Position j can hold at most n-k+j, so this finds the rightmost position that can still grow.
    // From {0,3} with n=4, k=2, position 1 is at its limit 3, position 0 becomes 1 and position 1
    // restarts at 2, giving {1,2}.
    int j = k - 1;
    while (j >= 0 && pick[j] == n - k + j) --j;
    if (j < 0) return all;
    ++pick[j];
    for (int i = j + 1; i < k; ++i) pick[i] = pick[i - 1] + 1;
  }
}

/// The configurations of one order in the order that the fits take them: lexicographic in the dimensions
/// numbered from the last one.
Array<Configuration> fitting_order(const ContingencyTable& table, int k) {
  // For D=3, k=2 the subsets 01, 02, 12 are mirrored to 21, 20, 10 and sorted to 12, 02, 01. The
  // order matters because fitting stops at a tolerance, so the last digits of a fit can depend on
  // which margin is adjusted first.
  const int D = static_cast<int>(table.NDIM());
  Array<Configuration> list = subsets(D, k);
  for (Configuration& subset : list) {
    for (int& d : subset) d = D - 1 - d;
    // Mirroring reverses each subset. Without this sort, the comparison with an ascending subset
    // and std::ranges::includes in screen would both fail.
    std::ranges::sort(subset);
  }
  return list;
}

// Degrees of freedom of one interaction: the product of (categories - 1). Dimensions with 3 and 4
// categories give 2 * 3 = 6.
Index freedom(const ContingencyTable& table, const Configuration& subset) {
  Index df = 1;
  for (const int d : subset) df *= table.CTNCat[d] - 1;
  return df;
}

/// Probability above `statistic` of a chi-square with `df` degrees of freedom.
double upper_tail(double statistic, Index df) { return 1 - cdchif(statistic, df); }

}  // namespace

// Rescales the cells to each configuration's observed margin in turn. An empty list of
// configurations leaves the deviation at 0, so the first pass ends with `start` in every cell.
Array<double> proportional_fit(const ContingencyTable& table, std::span<const Configuration> configurations,
                               double start, int mxit) {
  const Index N = table.NCTab();
  Array<double> fitted(N, start);
  const Grid<int> categories = table.category_indices();
  // The marginal cell of every cell, per configuration.
  Array<Array<Index>> margin_of;
  Array<Index> margin_count;
  for (const Configuration& configuration : configurations) {
    Array<Index> of(N, 0);
    Index count = 1;
    for (const int d : configuration) {
      // Builds a mixed-radix number from the chosen dimensions only, so cells that agree on them
      // share one margin cell. With 2 and 3 categories, indices 1 and 2 give 1 * 3 + 2 = 5, the
      // last of 6.
      for (Index cell = 0; cell < N; ++cell) of[cell] = of[cell] * table.CTNCat[d] + categories(cell, d);
      count *= table.CTNCat[d];
    }
    margin_of.push_back(std::move(of));
    margin_count.push_back(count);
  }
  Array<double> observed, expected;
  for (int iteration = 0; iteration < mxit; ++iteration) {
    // The largest gap seen in this pass, each measured before its margin is adjusted. The pass
    // that meets the tolerance has therefore still applied its own corrections.
    double deviation = 0;
    for (Index c = 0; c < std::ssize(configurations); ++c) {
      observed.assign(margin_count[c], 0);
      expected.assign(margin_count[c], 0);
      const Array<Index>& of = margin_of[c];
      for (Index cell = 0; cell < N; ++cell) {
        observed[of[cell]] += static_cast<double>(table.CTFreq[cell]);
        expected[of[cell]] += fitted[cell];
      }
      for (Index k = 0; k < margin_count[c]; ++k)
        deviation = std::max(deviation, std::abs(observed[k] - expected[k]));
      for (Index cell = 0; cell < N; ++cell) {
        const double margin = expected[of[cell]];
        // A margin fitted as 0 would divide 0 by 0, so its cells are set to 0. An observed margin
        // of 0 also clears its cells, and they stay 0 in later passes. Otherwise a cell of 4 in a
        // margin fitted as 8 and observed as 12 becomes 6.
        fitted[cell] = margin > 0 ? fitted[cell] * observed[of[cell]] / margin : 0;
      }
    }
    if (deviation < 0.25) break;
  }
  return fitted;
}

double likelihood_ratio(const ContingencyTable& table, std::span<const double> fitted) {
  double sum = 0;
  for (Index cell = 0; cell < table.NCTab(); ++cell) {
    const auto f = static_cast<double>(table.CTFreq[cell]);
    // An empty cell adds nothing, which is the limit of f log f at 0, and the test also keeps the
    // logarithm finite. A count of 10 fitted as 5 adds 10 * log 2, about 6.93, before the
    // doubling.
    if (fitted[cell] > EPSI && f > EPSI) sum += f * std::log(f / fitted[cell]);
  }
  return 2 * sum;
}

// Needs at least one dimension and one cell. With D=1 both loops are skipped, and the only test is
// that of equal cells on NCTab - 1 degrees of freedom.
Screening screen(const ContingencyTable& table, int mxit) {
  const int D = static_cast<int>(table.NDIM());
  // The fits start from the table's total count spread evenly over the cells.
  const double start = static_cast<double>(table.CTNum) / static_cast<double>(table.NCTab());
  const auto fit_g2 = [&](std::span<const Configuration> list) {
    return likelihood_ratio(table, proportional_fit(table, list, start, mxit));
  };
  Array<double> G(D, 0);  // G[k]: the fit to all k-subsets; G[0] the start itself
  G[0] = likelihood_ratio(table, Array<double>(table.NCTab(), start));
  Screening result;
  Index lower_df = 0;
  for (int k = 1; k < D; ++k) {
    const Array<Configuration> list = fitting_order(table, k);
    G[k] = fit_g2(list);
    Index df = 0;
    for (const Configuration& subset : list) df += freedom(table, subset);
    // The gain in fit from adding all interactions of order k to those below it.
    result.GSQ.push_back(G[k - 1] - G[k]);
    result.DGFR.push_back(df);
    lower_df += df;
  }
  // The model with all D-way interactions reproduces the table, so its statistic is 0 and the last
  // difference is G[D-1] itself. Its degrees of freedom are what the lower orders leave: a 2 by 3
  // table has 6 - 1 - (1 + 2) = 2.
  result.GSQ.push_back(G[D - 1]);
  result.DGFR.push_back(table.NCTab() - 1 - lower_df);

  for (int k = 1; k < D; ++k) {
    const Array<Configuration> list = fitting_order(table, k);
    for (const Configuration& subset : subsets(D, k)) {
      Screening::Association association{subset, freedom(table, subset), 0, 0};
      Array<Configuration> others;
      for (const Configuration& entry : list) {
        if (entry != subset) others.push_back(entry);
      }
      // Partial association: how much worse the fit of this order becomes when only this subset's
      // margin is left out.
      association.partial = fit_g2(others) - G[k];
      if (k == 1) {
        association.marginal = association.partial;
      } else {
        Array<Configuration> faces;
        for (const Configuration& entry : fitting_order(table, k - 1)) {
          if (std::ranges::includes(subset, entry)) faces.push_back(entry);
        }
        // Marginal association: the fit to the faces of the subset, its subsets of size k-1,
        // against the fit to its own margin. For {0,1} that compares margins 0 and 1 with their
        // joint margin. Both fits leave the other dimensions evenly spread.
        association.marginal = fit_g2(faces) - fit_g2(std::span(&subset, 1));
      }
      result.associations.push_back(std::move(association));
    }
  }
  return result;
}

// D must be the dimension count of the screened table, since one line is read from GSQ and DGFR
// for each order.
void print_screening(const Screening& screening, Index D, const NumberFormat& tfmt) {
  const int w = tfmt.width;
  printf1("Screening the table.\n");
  printf1("Test for zero interactions.\n\n");
  printf1("Order   DF  ");
  prnchar(' ', w - 9);
  printf1("Statistic");
  prnchar(' ', w - 4);
  printf1("Prob \n");
  prnchar('-', 2 * w + 13);
  // A statistic that rounding leaves slightly below 0 is 0.
  const auto statistic = [](double value) { return std::max(value, 0.0); };
  for (Index k = 0; k < D; ++k) {
    const double value = statistic(screening.GSQ[k]);
    printf1("\n%4d %5d  ", k + 1, screening.DGFR[k]);
    printf1("%s%s", tfmt(value), tfmt(upper_tail(value, screening.DGFR[k])));
  }
  printf1("\n\nMarginal and partial association.\n");
  // Room for the widest subset, D-1 letters of three characters each, but never less than the five
  // of "Model". Shorter subsets are padded to the same width.
  const Index c = std::max<Index>(3 * (D - 1), 5);
  printf1("\nModel");
  prnchar(' ', c - 5);
  printf1("  DF");
  prnchar(' ', w - 8);
  printf1("Marginal");
  prnchar(' ', w - 3);
  printf1("Prob");
  prnchar(' ', w - 6);
  printf1("Partial");
  prnchar(' ', w - 3);
  printf1("Prob\n");
  prnchar('-', 3 * (D - 1) + 4 * w + 7);
  for (const Screening::Association& association : screening.associations) {
    printf1("\n");
    for (const int d : association.subset) printf1(" %c ", static_cast<char>('A' + d));
    prnchar(' ', c - 3 * std::ssize(association.subset));
    printf1("%4d", association.df);
    const double marginal = statistic(association.marginal), partial = statistic(association.partial);
    printf1("%s%s%s%s", tfmt(marginal), tfmt(upper_tail(marginal, association.df)), tfmt(partial),
            tfmt(upper_tail(partial, association.df)));
  }
  printf1("\n\n");
}

}  // namespace zub::loglinear
