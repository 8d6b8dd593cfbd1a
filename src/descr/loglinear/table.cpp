/*
 * Cross-classifies the cases by the chosen variables into one flat array of counts, and writes
 * that array back as lines of category values. ll_tab first fixes the categories of each
 * dimension, then sizes the cells, then adds up the cases, and prints the structure as it goes.
 * Building, index listing and writing share one cell numbering, so changing it in one place breaks
 * the others. Bad data ends in an empty result after a message, while counts too large to hold
 * throw std::bad_alloc.
 */
#include "descr/loglinear/table.h"

#include <cmath>
#include <limits>
#include <new>

#include "base/messages.h"
#include "base/output.h"
#include "command/finite_values.h"
#include "numeric/pattern_counter.h"
#include "store/data_access.h"

namespace zub::loglinear {

// Counts like an odometer, carrying from the last dimension to the first. Sizes 2 and 3 give the
// rows 00, 01, 02, 10, 11, 12, in agreement with category(). The number of rows comes from CTFreq,
// so that must be sized first.
Grid<int> ContingencyTable::category_indices() const {
  Grid<int> indices(NCTab(), NDIM());
  Array<int> current(NDIM(), 0);
  for (Index cell = 0; cell < NCTab(); ++cell) {
    for (Index d = 0; d < NDIM(); ++d) indices(cell, d) = current[d];
    for (Index d = NDIM() - 1; d >= 0; --d) {
      if (++current[d] < CTNCat[d]) break;
      current[d] = 0;
    }
  }
  return indices;
}

namespace {

/// Throws, so that the dispatcher reports "Insufficient memory.", when a count of cells does not fit.
Index checked_product(Index a, Index b) {
  Index product = 0;
  // The limit is that of int even where Index is wider. Dimensions of 3 categories pass up to 19
  // of them (1162261467 cells) and throw at the twentieth.
  if (__builtin_mul_overflow(a, b, &product) || product > std::numeric_limits<int>::max()) {
    throw std::bad_alloc();
  }
  return product;
}

}  // namespace

std::optional<ContingencyTable> ll_tab(const ParameterStore& pm, const IntegerFormat& nfmt) {
  printf1("Definition and structure of contingency table.\n");
  if (pm.PMWVar) printf1("Frequencies defined by: %s\n", variable(*pm.PMWVar).VName);
  if (pm.PMSCAL) printf1("Scale variable defined by: %s\n", variable(*pm.PMSCAL).VName);
  newline();
  const int name_width = variable_table.VNameLen;
  printf1("Dimension  Variable ");
  prnchar(' ', name_width - 8);
  printf1("  Categories\n");

  ContingencyTable table;
  const Index D = std::ssize(pm.PMVIdx);
  // Kept from the first loop so that the cases can be placed without looking up their values
  // again.
  Array<Array<int>> positions(D);  // per dimension, the category index of each case
  Index cells = 1;
  bool single = false;
  for (Index d = 0; d < D; ++d) {
    const VariableId id = pm.PMVIdx[d];
    const Array<double> column = get_column(id);
    // Must precede the counting, which turns the values into integer categories.
    if (failed(refuse_noncategorical(id, column))) return std::nullopt;
    const std::optional<CategoryTable> counted = cfreq1(std::span(&column, 1), pm.PMMaxCat);
    if (!counted || counted->size() < 1) return fail("Error: can't sort dimension %d.\n", d + 1);
    const Array<CategoryValue> values = counted->cats.column(0);
    table.CTCat.emplace_back(values.begin(), values.end());
    table.CTNCat.push_back(counted->size());
    positions[d].assign(counted->category_of.begin(), counted->category_of.end());
    // Checked at each dimension, before any array of cells is allocated.
    cells = checked_product(cells, counted->size());
    single |= counted->size() == 1;
    printf1("%3d  %c     %s ", d + 1, static_cast<char>('A' + d), variable(id).VName);
    prnchar(' ', name_width - static_cast<Index>(std::string_view(variable(id).VName).size()));
    printf1("  %3d : ", counted->size());
    for (const CategoryValue value : values) printf1("%s", nfmt(value));
    newline();
  }
  newline();
  // Reported only after the loop, so the listing above shows every dimension. A single category
  // would leave 1 - 1 = 0 degrees of freedom for each effect of that dimension.
  if (single) return fail("Error: only one value in at least one dimension.\n");

  // From here on NCTab() is valid, as it is the size of this array.
  table.CTFreq.assign(cells, 0);
  if (pm.PMSCAL) table.CTSCAL.assign(cells, 0);
  const Array<double> weights = pm.PMWVar ? get_column(*pm.PMWVar) : Array<double>();
  const Array<double> scales = pm.PMSCAL ? get_column(*pm.PMSCAL) : Array<double>();
  if (pm.PMWVar && failed(refuse_nonfinite(*pm.PMWVar, weights))) return std::nullopt;
  if (pm.PMSCAL && failed(refuse_nonfinite(*pm.PMSCAL, scales))) return std::nullopt;
  const Index n = data_matrix.NOC;
  for (Index i = 0; i < n; ++i) {
    Index cell = 0;
    // The last dimension gets stride 1. With sizes 2 and 3, positions 1 and 2 give (0 * 2 + 1) * 3
    // + 2 = 5, which category() splits back into 1 and 2.
    for (Index d = 0; d < D; ++d) cell = cell * table.CTNCat[d] + positions[d][i];
    // Weights lose their fraction toward zero, case by case: 2.7 counts as 2 and 0.9 as 0. Without
    // a weight variable each case counts once.
    const double w = weights.empty() ? 1 : std::trunc(weights[i]);
    // A count beyond 64 bits makes a table too large to hold.
    if (!(std::abs(w) < 0x1p62)) throw std::bad_alloc();
    // The bound just tested keeps this conversion defined, and being negated it would also stop a
    // NaN.
    const auto count = static_cast<std::int64_t>(w);
    if (__builtin_add_overflow(table.CTFreq[cell], count, &table.CTFreq[cell]) ||
        __builtin_add_overflow(table.CTNum, count, &table.CTNum)) {
      throw std::bad_alloc();
    }
    // The scale value is added as it stands, not multiplied by the case's weight.
    if (!scales.empty()) table.CTSCAL[cell] += scales[i];
  }
  printf1("Table has %d cells, %d counts.\n", cells, table.CTNum);
  // Single weights may be negative as long as no cell ends below 0: weights 3 and -1 in one cell
  // make a count of 2.
  for (Index cell = 0; cell < cells; ++cell) {
    if (table.CTFreq[cell] < 0) return fail("Error: negative count in cell %d.\n", cell + 1);
  }
  // With negative cells ruled out, this means that every cell is 0, from having no cases or only
  // weights that truncate to 0. Passing it guarantees the positive start value that the screening
  // fits divide out of the total.
  if (table.CTNum < 1) return fail("Error: sum of weights is zero.\n");
  const Index filled = std::ranges::count_if(table.CTFreq, [](std::int64_t f) { return f > 0; });
  if (filled == cells) {
    printf1("Table is complete.\n");
  } else {
    printf1("Table is incomplete:");
    printf1(" %d (%5.2lf%%) of %d cells.\n", filled,
            100.0 * static_cast<double>(filled) / static_cast<double>(cells), cells);
  }
  return table;
}

namespace {

// Writes the part that both listings share: the cell number from 1, the category values rather
// than their indices, and the count. It leaves the line open for the caller's own columns.
void write_cell(Writer& out, const ContingencyTable& table, const IntegerFormat& nfmt, Index cell) {
  out.print("%5d  ", cell + 1);
  for (Index d = 0; d < table.NDIM(); ++d) out.integer(nfmt, table.CTCat[d][table.category(cell, d)]);
  out.print("%10d ", table.CTFreq[cell]);
}

}  // namespace

void write_table(Writer& out, const ContingencyTable& table, const IntegerFormat& nfmt) {
  for (Index cell = 0; cell < table.NCTab(); ++cell) {
    write_cell(out, table, nfmt, cell);
    if (table.has_scale()) out.print("%12.4lf", table.CTSCAL[cell]);
    out.newline();
  }
}

// `fitted` and `residuals` need one entry per cell, in cell order.
void write_residual_table(Writer& out, const ContingencyTable& table, const IntegerFormat& nfmt,
                          std::span<const double> fitted, std::span<const double> residuals) {
  out.print("\nIndex  ");
  for (Index d = 0; d < table.NDIM(); ++d) {
    out.repeat(' ', nfmt.width - 1);
    out.print("%c ", static_cast<char>('A' + d));
  }
  out.print("  Observed       Fitted     Residual        Scale\n");
  // The 56 covers the fixed columns: 7 for the index, 11 for the count, 13 each for fitted value
  // and residual, 12 for the scale. Each dimension adds its width and a space, so three of width 4
  // make 15 + 56 = 71.
  out.rule('-', (nfmt.width + 1) * table.NDIM() + 56);
  for (Index cell = 0; cell < table.NCTab(); ++cell) {
    write_cell(out, table, nfmt, cell);
    out.print("%12.4lf %12.4lf ", fitted[cell], residuals[cell]);
    // A table without a scale variable shows 1 here, so the number of columns stays the same.
    out.print("%12.4lf", table.has_scale() ? table.CTSCAL[cell] : 1.0);
    out.newline();
  }
  out.newline();
}

}  // namespace zub::loglinear
