#include "expr/function/precomputation.h"

#include <algorithm>

#include "expr/evaluator.h"
#include "expr/operators/operator.h"

namespace zub {
namespace {

/// Whether the item gives the same in every evaluation, with or without derivatives.
bool is_fixed(const Item& item, const EvalContext& context) {
  switch (item.kind) {
    case ItemKind::constant: return true;
    case ItemKind::variable:
      return item.index >= std::ssize(context.AVVAL) || !context.AVVAL[item.index].is_set();
    case ItemKind::operation:
      return item.op->is_differentiable() && !item.op->has_state && !item.op->is_type3();
    default: return false;
  }
}

/// Arithmetic and comparisons are done about as fast as a stored value is fetched.
bool is_costly(const Item& item) {
  constexpr std::string_view costly[] = {"^",  "exp",  "log",     "sin",    "cos", "eexp", "lgam", "icg",
                                         "bc", "bivn", "poisson", "negbin", "ndf", "nd",   "ndi"};
  return item.kind == ItemKind::operation && std::ranges::count(costly, item.op->name) > 0;
}

}  // namespace

void precompute(ExprCode& code, const EvalContext& context, Index units,
                std::vector<Array<double>>& columns) {
  // From the end, so that the largest parts are met first.
  for (Index last = std::ssize(code.items) - 1; last >= 0; --last) {
    const Item& top = code.items[last];
    if (top.kind != ItemKind::operation) continue;
    const int length = top.length;
    const std::span<Item> part = std::span(code.items).first(last + 1).last(length);
    if (!std::ranges::all_of(part, [&](const Item& item) { return is_fixed(item, context); })) continue;

    last -= length - 1;
    if (std::ranges::none_of(part, is_costly)) continue;
    Evaluator evaluator(ExprCode{.items = {part.begin(), part.end()}, .terms = 1, .depth = code.depth});
    Array<double> values(units);
    if (evaluator.evaluate(0, values, context)) continue;
    part[0] = {.kind = ItemKind::precomputed, .index = static_cast<int>(columns.size()), .length = length};
    columns.push_back(std::move(values));
  }
}

}  // namespace zub
