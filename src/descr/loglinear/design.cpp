/*
 * Builds the design matrix of a loglinear model, either by coding the terms of a model over the
 * cells of a table or by reading integers from a file. Both ways fill the same sparse form: the
 * entries of a cell lie between row_start[cell] and row_start[cell + 1]. The constant has a label
 * but no column, so labels is one longer than the column count. Counting the columns and building
 * the matrix share one coding step, which keeps their results in agreement.
 */
#include "descr/loglinear/design.h"

#include <charconv>
#include <cmath>
#include <new>

#include "base/files.h"
#include "base/format.h"
#include "base/scanner.h"

namespace zub::loglinear {

// Adds the entries instead of assigning them, so they may come in any column order, and several
// for one column are summed.
Array<double> Design::dense_row(Index cell) const {
  Array<double> row(columns, 0);
  for (Index e = row_start[cell]; e < row_start[cell + 1]; ++e) row[entry_column[e]] += entry_value[e];
  return row;
}

namespace {

// The limit holds for each term, not for the model.
constexpr Index max_factors = 200;

// Keeps column counts within int, because entries store their column as an int. Exceeding that
// range is treated like running out of memory.
Index checked_product(Index a, Index b) {
  Index product = 0;
  if (__builtin_mul_overflow(a, b, &product) || product > std::numeric_limits<int>::max())
    throw std::bad_alloc();
  return product;
}

/// A term as the coding sees it: per factor its dimension, the one index it may take (a level) or none,
/// and the stride of its index in the term's columns.
struct CodedFactor {
  int dim;
  int fixed;  ///< the category index of its level, or -1
  // For a factor with a level this is 0, as it does not move within the term's columns.
  Index stride;
};

// Describes a block of adjacent columns starting at first_column. The width is the product of the
// category counts less one over the factors without a level; a term whose factors all have levels
// has one column.
struct CodedTerm {
  Array<CodedFactor> factors;
  Index first_column = 0;
  Index columns = 1;
};

std::variant<Array<CodedTerm>, ModelError> code_terms(const ExpandedModel& model,
                                                      const ContingencyTable& table) {
  Array<CodedTerm> coded;
  Index next_column = 0;
  for (const Term& term : model.terms) {
    if (std::ssize(term) > max_factors) return ModelError::too_many_dimensions;
    CodedTerm entry;
    entry.first_column = next_column;
    // Strides with the last factor fastest; a factor with a level spans one index only.
    for (Index f = std::ssize(term) - 1; f >= 0; --f) {
      const Factor& factor = term[f];
      int fixed = -1;
      if (factor.level) {
        const Array<std::int64_t>& categories = table.CTCat[factor.dim];
        fixed = static_cast<int>(std::ranges::find(categories, *factor.level) - categories.begin());
      }
      // The stride is the width reached so far, taken before this factor widens it. For factors
      // with 3 and 4 categories, the last gets stride 1, the first stride 3, and the term has 2 *
      // 3 = 6 columns.
      entry.factors.push_back({factor.dim, fixed, fixed >= 0 ? 0 : entry.columns});
      if (fixed < 0) entry.columns = checked_product(entry.columns, table.CTNCat[factor.dim] - 1);
    }
    // The strides were assigned from the back; reversing restores the order of the term, which the
    // labels follow.
    std::ranges::reverse(entry.factors);
    // Multiplying by 1 only applies the limit to the running sum of columns.
    next_column = checked_product(next_column + entry.columns, 1);
    coded.push_back(std::move(entry));
  }
  return coded;
}

std::string label_of(const CodedTerm& term, Index offset, const ContingencyTable& table) {
  std::string label;
  for (const CodedFactor& factor : term.factors) {
    const Index n = table.CTNCat[factor.dim] - 1;
    // Recovers a factor's index from the column: with strides 3 and 1 and sizes 2 and 3, offset 4
    // gives 4 / 3 % 2 = 1 and 4 / 1 % 3 = 1. Factors with a level are settled first, since their
    // stride of 0 must not become a divisor.
    const Index index = factor.fixed >= 0 ? factor.fixed : offset / factor.stride % n;
    if (!label.empty()) label += '.';
    label += static_cast<char>('A' + factor.dim);
    label += formatted("[%d]", table.CTCat[factor.dim][index]);
  }
  return label;
}

}  // namespace

// Gives the width of the matrix without visiting the cells, so a caller can learn the size before
// building it.
std::variant<Index, ModelError> design_columns(const ExpandedModel& model, const ContingencyTable& table) {
  auto coded = code_terms(model, table);
  if (ModelError* error = std::get_if<ModelError>(&coded)) return *error;
  Index columns = 0;
  for (const CodedTerm& term : std::get<Array<CodedTerm>>(coded)) columns += term.columns;
  return columns;
}

std::variant<Design, ModelError> build_dm(const ExpandedModel& model, const ContingencyTable& table) {
  auto coded_terms = code_terms(model, table);
  if (ModelError* error = std::get_if<ModelError>(&coded_terms)) return *error;
  const Array<CodedTerm>& terms = std::get<Array<CodedTerm>>(coded_terms);
  Design design;
  design.labels.push_back("Constant");
  for (const CodedTerm& term : terms) {
    design.columns += term.columns;
    for (Index offset = 0; offset < term.columns; ++offset)
      design.labels.push_back(label_of(term, offset, table));
  }
  const Grid<int> categories = table.category_indices();
  design.row_start.push_back(0);
  // The entries of a term at a cell: each factor is +1 at its cell's category, -1 at all indices when the
  // cell holds the reference category, and 0 otherwise.
  Array<Index> offsets;
  Array<double> values;
  for (Index cell = 0; cell < table.NCTab(); ++cell) {
    for (const CodedTerm& term : terms) {
      // Each term starts as a single entry of 1 at offset 0, and its factors then move, negate,
      // multiply or remove entries, so the final list is the product of their codes.
      offsets.assign(1, 0);
      values.assign(1, 1.0);
      for (const CodedFactor& factor : term.factors) {
        const int category = categories(cell, factor.dim);
        const int reference = static_cast<int>(table.CTNCat[factor.dim]) - 1;
        if (factor.fixed >= 0) {
          if (category == reference) {
            for (double& v : values) v = -v;
          } else if (category != factor.fixed) {
            // One factor of 0 makes the whole product 0. The lists stay empty through the
            // remaining factors, and the term adds nothing to this cell.
            offsets.clear();
            values.clear();
          }
          continue;
        }
        if (category != reference) {
          for (Index& o : offsets) o += category * factor.stride;
          continue;
        }
        // Every entry so far is repeated for each index with its sign reversed. With two factors
        // of 3 categories and strides 2 and 1, a cell at both references goes from offset 0 to 0,
        // 2 with -1, then to 0, 2, 1, 3 with +1.
        const Index before = std::ssize(offsets);
        Array<Index> spread_offsets;
        Array<double> spread_values;
        for (int index = 0; index < reference; ++index) {
          for (Index k = 0; k < before; ++k) {
            spread_offsets.push_back(offsets[k] + index * factor.stride);
            spread_values.push_back(-values[k]);
          }
        }
        offsets = std::move(spread_offsets);
        values = std::move(spread_values);
      }
      for (Index k = 0; k < std::ssize(offsets); ++k) {
        design.entry_column.push_back(static_cast<int>(term.first_column + offsets[k]));
        design.entry_value.push_back(values[k]);
      }
    }
    // Added even when the cell has no entries, so that row_start always has one element more than
    // there are cells.
    design.row_start.push_back(std::ssize(design.entry_column));
  }
  return design;
}

namespace {

/// The integers of a data line; nothing when a field is not one.
std::optional<Array<std::int64_t>> integers_of(std::string_view line) {
  Array<std::int64_t> values;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A blank line yields an empty list, which the callers skip; it differs from nothing, which
    // means a bad field.
    if (i >= line.size()) return values;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    std::int64_t value = 0;
    // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over.
    const char* first = line.data() + i + (line[i] == '+' ? 1 : 0);
    const auto [stop, error] = std::from_chars(first, line.data() + end, value);
    // The number must fill the whole field: 3.5 stops at the point and is refused, as is a value
    // too large for 64 bits.
    if (error != std::errc() || stop != line.data() + end) return std::nullopt;
    values.push_back(value);
    i = end;
  }
}

}  // namespace

// The first line that holds data decides the number of columns; later lines are not looked at
// here.
std::variant<Index, ModelError> count_design_file(std::string_view path) {
  const std::unique_ptr<InputFile> file = InputFile::open(path);
  if (!file) return ModelError::cannot_open;
  while (const std::optional<std::string_view> line = file->read_line()) {
    const std::optional<std::string_view> data = check_comment(*line);
    if (!data) continue;
    const std::optional<Array<std::int64_t>> values = integers_of(*data);
    if (!values) return ModelError::bad_field;
    if (values->empty()) continue;
    return std::ssize(*values);
  }
  return ModelError::empty_file;
}

// Expects one data line per cell, in the order of the cells. On a wrong number of fields or lines,
// count receives the number that was expected; other errors leave it untouched.
std::variant<Design, ModelError> read_design_file(std::string_view path, Index columns, Index cells,
                                                  Index& count) {
  const std::unique_ptr<InputFile> file = InputFile::open(path);
  if (!file) return ModelError::cannot_open;
  Design design;
  design.columns = columns;
  design.labels.push_back("Constant");
  for (Index j = 1; j <= columns; ++j) design.labels.push_back(formatted("Col%4d", j));
  design.row_start.push_back(0);
  Index rows = 0;
  while (const std::optional<std::string_view> line = file->read_line()) {
    const std::optional<std::string_view> data = check_comment(*line);
    if (!data) continue;
    const std::optional<Array<std::int64_t>> values = integers_of(*data);
    if (!values) return ModelError::bad_field;
    if (values->empty()) continue;
    // Only short lines are errors; fields beyond the requested columns are ignored, although they
    // must still be integers.
    if (std::ssize(*values) < columns) {
      count = columns;
      return ModelError::short_line;
    }
    if (++rows > cells) {
      count = cells;
      return ModelError::too_many_lines;
    }
    for (Index j = 0; j < columns; ++j) {
      // Zeros are not stored, but a line of zeros still closes its row below and counts as a cell.
      if ((*values)[j] == 0) continue;
      design.entry_column.push_back(static_cast<int>(j));
      design.entry_value.push_back(static_cast<double>((*values)[j]));
    }
    design.row_start.push_back(std::ssize(design.entry_column));
  }
  // Tested before the comparison with cells, so a file without data is reported as empty and not
  // as too short.
  if (rows == 0) return ModelError::empty_file;
  if (rows < cells) {
    count = cells;
    return ModelError::too_few_lines;
  }
  return design;
}

void write_design(Writer& out, const Design& design, const IntegerFormat& nfmt) {
  for (Index cell = 0; cell < design.cells(); ++cell) {
    // The entries stored above are whole numbers, either 1 and -1 or integers from a file, so the
    // conversion drops no fraction.
    for (const double value : design.dense_row(cell)) out.integer(nfmt, static_cast<std::int64_t>(value));
    out.newline();
  }
}

}  // namespace zub::loglinear
