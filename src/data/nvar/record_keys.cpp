/*
 * Computes the match keys of the current record before a case is chosen for it. The constructor
 * finds the new variables behind the keys; evaluate() stores those in the spare row first, then
 * evaluates the key definitions there and leaves the results for values(), in the order of the
 * keys option.
 */
#include "data/nvar/record_keys.h"

#include <algorithm>
#include <set>

namespace zub {
namespace {

/// The variables that `key` uses, directly or through new variables.
std::set<VariableId> variables_behind(VariableId key, const VariableList& new_variables) {
  std::set<VariableId> used;
  // One backward pass is enough as long as definitions use earlier variables only: with a, b = a +
  // 1 and key c = b * 2, c adds b, then b adds a.
  for (auto id = new_variables.rbegin(); id != new_variables.rend(); ++id) {
    if (!variable(*id).code || (*id != key && !used.contains(*id))) continue;
    for (const VariableId operand : variables_of(*variable(*id).code)) used.insert(operand);
  }
  return used;
}

/// The new variables that any key uses, in the order of their definition.
VariableList ingredients_of_keys(const NvarPlan& plan) {
  // A key is itself left out unless a definition behind some key uses it, since evaluate()
  // computes it from its own definition.
  std::set<VariableId> used;
  for (const MatchKey& key : plan.options.keys) used.merge(variables_behind(key.MatchVA, plan.variables));
  VariableList ingredients = plan.variables;
  std::erase_if(ingredients, [&](VariableId id) { return !used.contains(id); });
  return ingredients;
}

bool needs_a_case(VariableId key, const VariableList& new_variables) {
  std::set<VariableId> used = variables_behind(key, new_variables);
  used.insert(key);
  return !std::all_of(used.begin(), used.end(), [&](VariableId id) { return is_listed(id, new_variables); });
}

}  // namespace

RecordKeys::RecordKeys(const NvarPlan& plan, const RecordFeed& feed)
    : feed_(feed), spare_row_(plan.spare_row()), ingredients_(ingredients_of_keys(plan), feed) {
  for (const MatchKey& pair : plan.options.keys) {
    Key& key = keys_.emplace_back(Key{pair.MatchVA, needs_a_case(pair.MatchVA, plan.variables)});
    if (variable(key.id).code) key.definition.emplace(variable(key.id).code);
  }
}

Status RecordKeys::evaluate(Index row) {
  for (const Key& key : keys_) {
    if (key.needs_a_case) return cannot_evaluate(key.id, row);
  }
  EvalContext context = feed_.context();
  // With spare row 1000 and row 4 the offset is -996, which brings row 1000 back to 4.
  context.GDNRec = row - spare_row_;  // so that `case` counts the records, not the spare row
  if (const auto fault = ingredients_.store(spare_row_, context)) return cannot_evaluate(fault->id, row);
  values_.clear();
  // A key without a definition takes the value that the record brought in AVVAL.
  for (Key& key : keys_) {
    const EvalResult result =
        key.definition ? key.definition->v_eval1(spare_row_, context) : feed_.values().AVVAL[key.id];
    if (failed(result.error)) return cannot_evaluate(key.id, row);
    values_.push_back(result.value);
  }
  return Status::ok;
}

Failure RecordKeys::cannot_evaluate(VariableId id, Index row) const {
  return fail("Can't evaluate variable %s for sorted case %d (record %d).\n", variable(id).VName, row + 1,
              feed_.records());
}

}  // namespace zub
