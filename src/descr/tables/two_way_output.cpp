/*
 * Prints a finished two-way table and the statistics derived from it. The table printer needs only
 * the cells and margins, while the measures are computed on request from the same table. Those
 * come in stages: the table is first checked, then the chi-square tests are made, and their
 * Pearson statistic feeds the association measures. Each stage can end the output early, because
 * the next one divides by quantities that the earlier one has examined.
 */
#include "descr/tables/two_way_output.h"

#include "base/constants.h"
#include "base/tables.h"
#include "descr/common.h"
#include "numeric/distributions.h"

namespace zub::descr {
namespace {

constexpr int label_width = 35;

// Each row takes four lines: frequencies, then per cent of the total, of the row and of the
// column. A cell of 3 in a row of 4, a column of 5 and a total of 10 shows 3.00, 30.00, 75.00 and
// 60.00. Only the first two lines end with a figure for the whole row.
void print_table_row(const TwoWayTable& table, Index i) {
  const std::span<const double> cells = table.cells.row(i);
  const double row_total = table.sums.rows[i];
  printf1("%8d |", table.row_values[i]);
  for (const double cell : cells) printf1("%8.2lf |", cell);
  printf1("%8.2lf\n         |", row_total);
  for (const double cell : cells) printf1("%8.2lf |", per_cent(cell, table.sums.total));
  printf1("%8.2lf\n         |", per_cent(row_total, table.sums.total));
  for (const double cell : cells) printf1("%8.2lf |", per_cent(cell, row_total));
  printf1("\n         |");
  for (Index j = 0; j < std::ssize(cells); ++j) printf1("%8.2lf |", per_cent(cells[j], table.sums.cols[j]));
  newline();
}

/// Says why a table has no measures.
Status check_measurable(const TwoWayTable& table, std::string_view x_name, std::string_view y_name) {
  if (table.cells.rows() < 2 || table.cells.cols() < 2) {
    // Rows are tested first, so a table too small both ways names X.
    return fail("Table has less than two categories in: %s\n", table.cells.rows() < 2 ? x_name : y_name);
  }
  const Index negative = std::ranges::count_if(table.cells.values(), [](double cell) { return cell < 0; });
  if (negative > 0) return fail("Error: table has %d negative elements.\n", negative);
  // Written as a negation, the test also stops a total that is not a number.
  if (!(table.sums.total > EPSI1)) return fail("Error: sum of table elements is zero or less.\n");
  return Status::ok;
}

// The probability is the upper tail of the chi-square distribution, so a small value speaks
// against independence.
void print_test(std::string_view label, double statistic, Index df, const NumberFormat& format) {
  prn_sfmt(label, label_width, format, statistic);
  prn_sfmt("Prob:", label_width, format, 1 - cdchif(statistic, df));
}

}  // namespace

void print_two_way_table(const TwoWayTable& table) {
  // The value labels and each column take 10 characters and the totals 8, so three columns give
  // 48.
  const Index width = 10 * (table.cells.cols() + 2) - 2;
  printf1("\nFrequency|\nPercent  |\nRow Pct  |\nCol Pct  |");
  for (const CategoryValue value : table.col_values) printf1("%8d |", value);
  printf1("   Total\n");
  print_rule(width);
  for (Index i = 0; i < table.cells.rows(); ++i) {
    print_table_row(table, i);
    print_rule(width);
  }
  printf1("Total     ");
  for (const double sum : table.sums.cols) printf1("%8.2lf  ", sum);
  printf1("%8.2lf\n          ", table.sums.total);
  for (const double sum : table.sums.cols) printf1("%8.2lf  ", per_cent(sum, table.sums.total));
  printf1("  100.00\n");
}

void write_cells(Writer& out, const TwoWayTable& table) { mprd(out, table.cells, makefmt(8, 2)); }

void print_measures(const TwoWayTable& table, std::string_view x_name, std::string_view y_name,
                    const NumberFormat& format) {
  newline();
  print_rule();
  printf1("Contingency measures for table: X (%s) x Y (%s)\n\n", x_name, y_name);
  // This must precede chi_square, which divides by the total.
  if (failed(check_measurable(table, x_name, y_name))) return;

  const ChiSquare test = chi_square(table);
  const auto share = [&](Index cells) {
    return per_cent(static_cast<double>(cells), static_cast<double>(table.cells.size()));
  };
  printf1("Number of cells with less than 5 elements: %3d (%4.1lf %%)\n", test.small_cells,
          share(test.small_cells));
  printf1("Cells with expected frequency less than 5: %3d (%4.1lf %%)\n", test.small_expectations,
          share(test.small_expectations));
  printf1("Degrees of freedom: %d\n\n", test.df);
  // An empty row or column makes some expected frequency 0. The cell counts above are still
  // printed, but no test or measure follows.
  if (!test.defined) return printf1("Can't calculate Chi-square.\n");
  print_test("Chi-square (Pearson)", test.pearson, test.df, format);
  print_test("Chi-square (likelihood ratio)", test.likelihood_ratio, test.df, format);
  // The association measures require a positive statistic, so a table that fits independence
  // exactly ends with its tests.
  if (!(test.pearson > EPSI1)) return;
  newline();
  for (const auto& [name, value] : association_measures(table, test.pearson)) {
    prn_sfmt(name, label_width, format, value);
  }
}

}  // namespace zub::descr
