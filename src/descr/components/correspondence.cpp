// Dual scaling and correspondence analysis of a frequency table.

#include "descr/common.h"
#include "descr/components/analyses.h"
#include "descr/components/correspondence_plot.h"
#include "descr/components/decompositions.h"
#include "descr/tables/two_way_table.h"
#include "numeric/linalg/vectors.h"

namespace zub::descr {
namespace {

/// Prints the frequency table with its sums, if prn= asks for that.
void dma_prn2(const DmaInput& input, const Margins& sums) {
  // Needs the margins of the same table, computed before its data is moved into the scaling step.
  // The local lambda prints both the table rows and the closing line of column sums, so their
  // columns line up.
  if (input.pm.PMPRNO == 0) return;
  const NumberFormat& format = input.format;
  const auto print_values = [&](std::span<const double> values, double sum) {
    for (Index j = 0; j < std::ssize(values); ++j) {
      // A name longer than the number format widens its heading, and the numbers must follow: a
      // name of 12 characters over a width of 10 gives 2 extra blanks. For shorter names the
      // difference is negative or 0 and nothing is added.
      print_head(std::ssize(variable(input.variables[j]).VName) - format.width, format(values[j]));
    }
    printf1("%s\n", format(sum));
  };
  printf1("Frequency table\n Row ");
  for (const VariableId id : input.variables) printf1("%*s ", format.width, variable(id).VName);
  printf1("%*s\n", format.width, "Sum");
  for (Index i = 0; i < input.data.rows(); ++i) {
    printf1("%4d ", i + 1);
    print_values(input.data.row(i), sums.rows[i]);
  }
  printf1(" Sum ");
  print_values(sums.cols, sums.total);
}

// Shared by both analyses, which return it when their scaling step yields no table.
Failure empty_row_or_column() { return fail("Error: table has zero row or column.\n"); }

/// Decomposes the table and prints the singular values.
std::optional<TableDecomposition> report_dimensions(const ScaledTable& table, const NumberFormat& format) {
  auto result = decompose(table);
  if (!result) return fail(Message::insufficient_memory);
  // The product of the singular values with themselves is the sum of the eigenvalues, the base of
  // the percentages. Singular values 0.4 and 0.2 give eigenvalues 0.16 and 0.04, a total of 0.2
  // and shares of 80 and 20 per cent.
  const double total = ddot(result->singular_values, result->singular_values);
  printf1("Singular value         eigenvalue  per cent\n");
  for (const double value : result->singular_values) {
    print_head(spectrum_width - format.width, format(value));
    print_head(spectrum_width - format.width, format(value * value));
    // Without a positive total there are no shares to show, and the column stays blank.
    if (total > 0) printf1(" %8.2lf", per_cent(value * value, total));
    newline();
  }
  return result;
}

void print_scores(std::string_view side, const Matrix& scores, const NumberFormat& format) {
  printf1("\n%s ", side);
  // The heading text takes 9 characters for numbers below 1000, its closing blank included, so
  // padding with width - 8 makes each heading one character wider than the number format.
  for (Index k = 1; k <= scores.cols(); ++k) print_head(format.width - 8, formatted("score%3d ", k));
  newline();
  for (Index i = 0; i < scores.rows(); ++i) {
    printf1("%3d ", i + 1);
    write_row(results(), format, scores.row(i));
  }
}

// Stretches the standard scores of the first two dimensions by their singular values: a score of
// 1.5 with singular value 0.4 lands at 0.6. It reads two columns and two singular values without
// checking, so callers must provide both.
Array<Point> principal_coordinates(const TableSide& side, std::span<const double> singular_values) {
  Array<Point> points;
  for (Index i = 0; i < side.scores.rows(); ++i) {
    points.push_back({singular_values[0] * side.scores(i, 0), singular_values[1] * side.scores(i, 1)});
  }
  return points;
}

/// The masses and the principal and standard coordinates in two dimensions.
void report_coordinates(std::string_view name, const TableSide& side, std::span<const Point> principal,
                        const NumberFormat& format, const ParameterFile& file) {
  printf1("\n%s", name);
  for (const char* head : {"Mass", "PC1", "PC2", "SC1", "SC2"}) printf1(" %*s", format.width, head);
  newline();
  for (Index i = 0; i < side.scores.rows(); ++i) {
    // The same five numbers go to the printed table and, if one is given, to the file, which
    // receives them without the row number.
    const std::array row{side.masses[i], principal[i].x, principal[i].y, side.scores(i, 0),
                         side.scores(i, 1)};
    printf1("%3d ", i + 1);
    write_row(results(), format, row);
    if (file) write_row(*file, format, row);
  }
}

}  // namespace

Status dual_scaling(DmaInput& input) {
  // The margins have to be taken here, as the next statement moves the data out of input.
  dma_prn2(input, margins_of(input.data));
  const auto table = scaled_frequencies(std::move(input.data));
  if (!table) return empty_row_or_column();
  const auto result = report_dimensions(*table, input.format);
  if (!result) return Status::failed;
  print_scores("Row", result->rows.scores, input.format);
  print_scores("Col", result->cols.scores, input.format);
  return Status::ok;
}

Status correspondence_analysis(DmaInput& input) {
  const ParameterStore& pm = input.pm;
  // Computed once and kept, because the total is still needed in the call that consumes the data.
  const Margins sums = margins_of(input.data);
  dma_prn2(input, sums);
  // The negated comparison also refuses a NaN total. Two rows and two columns are the least that
  // can be shown in the two dimensions used below.
  if (!(sums.total > 0) || input.data.rows() < 2 || input.data.cols() < 2) {
    return fail("Error: invalid table.\n");
  }
  const auto table = standardised_residuals(std::move(input.data), sums.total);
  if (!table) return empty_row_or_column();
  print_on_request(input, "Standardized residuals",
                   is_wide(table->cells) ? table->cells.transposed() : table->cells);
  const auto result = report_dimensions(*table, input.format);
  if (!result) return Status::failed;

  const Array<Point> rows = principal_coordinates(result->rows, result->singular_values);
  const Array<Point> cols = principal_coordinates(result->cols, result->singular_values);
  // Row coordinates go to PMF1d and column coordinates to PMFd; the two files are independent, and
  // either may be absent.
  report_coordinates("Row", result->rows, rows, input.format, pm.PMF1d);
  report_coordinates("Col", result->cols, cols, input.format, pm.PMFd);
  newline();
  if (pm.PMF1d) report_file("Row coordinates", std::ssize(rows), *pm.PMF1d);
  if (pm.PMFd) report_file("Column coordinates", std::ssize(cols), *pm.PMFd);
  if (pm.PMPCFd) {
    dma_pcf(*pm.PMPCFd, rows, cols);
    // dma_pcf returns no status, so the file itself is asked whether writing succeeded before
    // success is reported.
    if (failed(pm.PMPCFd->check())) return Status::failed;
    printf1("Plot command file written to: %s\n", pm.PMPCFd->name());
  }
  return Status::ok;
}

}  // namespace zub::descr
