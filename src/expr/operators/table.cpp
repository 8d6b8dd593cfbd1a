#include "expr/operators/table.h"

#include <algorithm>
#include <vector>

#include "expr/operators/families.h"

namespace zub {
namespace {

std::vector<const Operator*> sorted_rows() {
  std::vector<const Operator*> rows;
  for (const OperatorRows family :
       {arithmetic_operators(), elementary_operators(), logical_operators(), special_function_operators(),
        distribution_operators(), random_operators(), calendar_operators(), data_operators(),
        matrix_operators(), column_operators(), order_operators(), smoothing_operators()}) {
    for (const Operator& row : family) rows.push_back(&row);
  }
  std::ranges::stable_sort(rows, {}, &Operator::name);
  return rows;
}

}  // namespace

std::span<const Operator* const> OPS() {
  static const std::vector<const Operator*> rows = sorted_rows();
  return rows;
}

const Operator* find_operator(std::string_view name, bool is_called) {
  const auto namesakes = std::ranges::equal_range(OPS(), name, {}, &Operator::name);
  for (const Operator* row : namesakes) {
    if (row->is_bare_name() != is_called) return row;
  }
  return namesakes.empty() ? nullptr : namesakes.front();
}

}  // namespace zub
