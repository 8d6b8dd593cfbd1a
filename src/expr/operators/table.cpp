#include "expr/operators/table.h"

#include <algorithm>
#include <vector>

#include "expr/operators/families.h"

namespace zub {
namespace {

/// The order of the rows by name. (Plain iterators rather than ranges: clang 14 cannot compile the ranges of
/// GCC 12's library, and the fuzzing targets are built with clang.)
struct ByName {
  bool operator()(const Operator* a, const Operator* b) const { return a->name < b->name; }
  bool operator()(const Operator* row, std::string_view name) const { return row->name < name; }
  bool operator()(std::string_view name, const Operator* row) const { return name < row->name; }
};

std::vector<const Operator*> sorted_rows() {
  std::vector<const Operator*> rows;
  for (const OperatorRows family :
       {arithmetic_operators(), elementary_operators(), logical_operators(), special_function_operators(),
        distribution_operators(), random_operators(), calendar_operators(), data_operators(),
        matrix_operators(), column_operators(), order_operators(), smoothing_operators()}) {
    for (const Operator& row : family) rows.push_back(&row);
  }
  std::stable_sort(rows.begin(), rows.end(), ByName{});
  return rows;
}

}  // namespace

std::span<const Operator* const> OPS() {
  static const std::vector<const Operator*> rows = sorted_rows();
  return rows;
}

const Operator* find_operator(std::string_view name, bool is_called) {
  const std::span<const Operator* const> rows = OPS();
  const auto [first, last] = std::equal_range(rows.begin(), rows.end(), name, ByName{});
  for (auto row = first; row != last; ++row) {
    if ((*row)->is_bare_name() != is_called) return *row;
  }
  return first == last ? nullptr : *first;
}

}  // namespace zub
