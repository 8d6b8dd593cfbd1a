/*
 * Moves values between the columns and the callers, turning case numbers into stored rows on the
 * way. Without a mapping a case number is its row, and whole requests go straight to the column;
 * otherwise rows come from mapped_rows. The functions that return arrays or matrices are built on
 * read_column and read_cases, and so are the weights. vsort fetches each key as a column and
 * reorders a list of case numbers; the stored data stay where they are.
 */
#include "store/data_access.h"

#include <algorithm>

#include "base/messages.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

Column& column_of(VariableId id) { return detail::variable_table.slots[id].VDPtr; }

Array<double> normalised(Array<double> weights) {
  for (double& weight : weights) weight *= case_weights.WNorm;
  return weights;
}

bool case_sorts_before(std::span<const VariableId> keys, Index first, Index second) {
  for (const VariableId key : keys) {
    const double a = get_data(key, first);
    const double b = get_data(key, second);
    // Asking in both directions tells a tie from a decision. Only a tie moves on to the next key,
    // and cases equal in all keys give false.
    if (sorts_before(a, b)) return true;
    if (sorts_before(b, a)) return false;
  }
  return false;
}

bool already_sorted(std::span<const VariableId> keys, bool report) {
  for (Index i = 1; i < data_matrix.NOC; ++i) {
    // Only a case that sorts strictly before its predecessor breaks the order, so ties pass.
    // Records are printed from 1: a break at i = 4 names records 4 and 5.
    if (!case_sorts_before(keys, i, i - 1)) continue;
    if (report) printf1("Data not already sorted, see records %d and %d.\n", i, i + 1);
    return false;
  }
  if (report) printf1("Data already sorted.\n");
  return true;
}

}  // namespace

std::string_view get_str(VariableId id, Index current_case) {
  return column_of(id).get_text(data_matrix.row_of(current_case));
}

void put_str(std::string_view text, VariableId id, Index current_case) {
  column_of(id).put_text(data_matrix.row_of(current_case), text);
}

void read_column(VariableId id, Index first, std::span<double> values) {
  if (data_matrix.mapping == CaseMapping::none) return column_of(id).read(first, values);
  // This part of the mapping is itself a list of rows: with mapped rows {2, 5, 7}, first = 1 and
  // two values, rows 5 and 7 are read.
  column_of(id).read(std::span(data_matrix.mapped_rows).subspan(first, values.size()), values);
}

void read_cases(VariableId id, std::span<const int> cases, std::span<double> values) {
  if (data_matrix.mapping == CaseMapping::none) return column_of(id).read(cases, values);
  // The listed numbers are cases, not rows, so under a mapping each has to be translated by
  // get_data.
  for (Index i = 0; i < std::ssize(cases); ++i) values[i] = get_data(id, cases[i]);
}

void write_column(VariableId id, Index first, std::span<const double> values) {
  note_changed(id);
  if (data_matrix.mapping == CaseMapping::none) return column_of(id).write(first, values);
  // Replicated cases can share a stored row; the value written last then stands.
  for (Index i = 0; i < std::ssize(values); ++i) put_data(values[i], id, first + i);
}

Array<double> get_column(VariableId id) {
  Array<double> values(data_matrix.NOC);
  read_column(id, 0, values);
  return values;
}

Array<double> get_column(VariableId id, std::span<const int> cases) {
  Array<double> values(cases.size());
  read_cases(id, cases, values);
  return values;
}

Matrix get_rows(std::span<const VariableId> list) { return get_rows(list, identity_order(data_matrix.NOC)); }

Matrix get_rows(std::span<const VariableId> list, std::span<const int> cases) {
  constexpr Index batch = 256;  // rows that stay in the cache while their columns are filled
  Matrix rows(std::ssize(cases), std::ssize(list));
  Array<double> values(batch);
  for (Index first = 0; first < rows.rows(); first += batch) {
    // The last batch may be shorter: 600 cases are read as 256, 256 and 88. The buffer keeps its
    // full size, and only its first count values are valid.
    const Index count = std::min(batch, rows.rows() - first);
    for (Index j = 0; j < rows.cols(); ++j) {
      read_cases(list[j], cases.subspan(first, count), values);
      for (Index i = 0; i < count; ++i) rows(first + i, j) = values[i];
    }
  }
  return rows;
}

Array<double> get_weights() {
  // Weights are scaled in a copy; the weight variable keeps its raw values.
  return case_weights.WIVar ? normalised(get_column(*case_weights.WIVar))
                            : Array<double>(data_matrix.NOC, 1.0);
}

Array<double> get_weights(std::span<const int> cases) {
  return case_weights.WIVar ? normalised(get_column(*case_weights.WIVar, cases))
                            : Array<double>(cases.size(), 1.0);
}

std::optional<Order> vsort(std::span<const VariableId> keys, SortOptions options) {
  if (options.report) {
    printf1("Sort with variable(s): %s\n", joined_names(keys));
    prn_mem();
  }
  // This has to precede any comparison, because strings read as 0 and would all look equal.
  if (contains_type(keys, VariableType::string)) return fail("Error: can't sort string variables.\n");
  Order order = identity_order(data_matrix.NOC);
  // The identity order is already the answer when the cases are sorted.
  if (options.check && already_sorted(keys, options.report)) return order;
  // The least important key is sorted first and the deciding one last. This relies on each pass
  // keeping the order of equal values: for keys a and b, sorting by b and then by a leaves ties in
  // a ordered by b.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) sort_by_key(order, get_column(*key));
  return order;
}

}  // namespace zub
