/*
 * Holds the variable table together with a map from names to slots, the set of freed slots and a
 * version counter; defining and deleting a variable must keep these in step. A deleted variable's
 * slot is cleared but stays in the array, so the slot numbers of the others hold, while the order
 * of definition is a list of its own. Counts of values that did not fit outlive the deleted
 * variable until the next report.
 */
#include "store/variables.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "base/output.h"

namespace zub {
namespace {

VariableTable& table = detail::variable_table;
std::unordered_map<std::string, VariableId> slot_of_name;
std::set<VariableId> freed_slots;
// Counts for the whole table, not per variable, so the new holder of a reused slot cannot repeat a
// version of the former one.
std::uint64_t last_version = 0;

/// Values that a variable deleted since the last `report_unfit_values` could not hold.
struct UnfitValues {
  std::string name;
  StorageCode code;
  Index count;
};
std::vector<UnfitValues> unfit_of_deleted;

void warn_unfit(std::string_view name, StorageCode code, Index count) {
  printf1("Warning: %d value(s) stored in variable %s do not fit its storage code %d.\n", count, name,
          static_cast<int>(code));
}

}  // namespace

void alloc_vmax(int slots) {
  table.MaxNV = slots;
  table.slots.reserve(slots);
  table.order.reserve(slots);
}

std::optional<VariableId> get_nidx() {
  // The lowest freed slot goes first: with 2 and 5 freed, the next variables take 2, then 5, then
  // new slots at the end.
  if (!freed_slots.empty()) return *freed_slots.begin();
  if (std::ssize(table.slots) < table.MaxNV) return static_cast<VariableId>(table.slots.size());
  return std::nullopt;
}

std::optional<VariableId> get_vidx(std::string_view name) {
  const auto found = slot_of_name.find(std::string(name));
  if (found == slot_of_name.end()) return std::nullopt;
  return found->second;
}

bool is_defined(VariableId id) {
  return id >= 0 && id < std::ssize(table.slots) && variable(id).VTyp != VariableType::free_slot;
}

VariableId add_variable(Variable definition) {
  const VariableId id = get_nidx().value();
  // `emplace` leaves an existing entry alone, so a name already in use would still lead to the old
  // slot; hence the name must be new. Name and widths are read here because the move below empties
  // `definition`.
  slot_of_name.emplace(definition.VName, id);
  table.VNameLen = std::max(table.VNameLen, static_cast<int>(definition.VName.size()));
  table.VLabelLen = std::max(table.VLabelLen, static_cast<int>(definition.VLabel.size()));
  // A freed slot still exists in the array; when nothing was erased, `id` lies just past the end
  // and the array has to grow.
  if (freed_slots.erase(id) == 0) table.slots.emplace_back();
  table.slots[id] = std::move(definition);
  table.order.push_back(id);
  // Has to follow the move, which overwrites the slot's version with that of `definition`.
  note_changed(id);
  return id;
}

Variable& modify_variable(VariableId id) {
  // The version changes when the reference is handed out, not when it is written through. Whoever
  // keeps the reference and writes again later has to call `note_changed`.
  note_changed(id);
  return table.slots[id];
}

void note_changed(VariableId id) { table.slots[id].version = ++last_version; }

void set_label_width(int width) { table.VLabelLen = width; }

void alloc_vdat(std::span<const VariableId> list, Index rows) {
  for (const VariableId id : list) {
    Variable& target = modify_variable(id);
    target.VDPtr = target.VTyp == VariableType::constant ? Column::constant(0) : Column(target.VSLen, rows);
  }
}

void clear_var(VariableId id) {
  Variable& entry = table.slots[id];
  // Has to be taken before the slot is reset, which discards the column along with its count.
  if (const Index unfit = entry.VDPtr.take_unfit(); unfit > 0) {
    unfit_of_deleted.push_back({entry.VName, entry.VSLen, unfit});
  }
  slot_of_name.erase(entry.VName);
  // Searching from the back finds the newest variable at once, which is the one `clear_avar` asks
  // for. `base()` points one behind the element found, hence the 1; `id` must be in the list.
  table.order.erase(std::find(table.order.rbegin(), table.order.rend(), id).base() - 1);
  table.slots[id] = {};
  freed_slots.insert(id);
}

void clear_avar(int count) {
  while (table.NVAR() > count) clear_var(table.order.back());
}

void report_unfit_values() {
  for (const VariableId id : table.order) {
    Variable& entry = table.slots[id];
    if (const Index unfit = entry.VDPtr.take_unfit(); unfit > 0) warn_unfit(entry.VName, entry.VSLen, unfit);
  }
  // Deleted in the reverse order of their definition, mostly, by `clear_avar`.
  for (auto deleted = unfit_of_deleted.rbegin(); deleted != unfit_of_deleted.rend(); ++deleted) {
    warn_unfit(deleted->name, deleted->code, deleted->count);
  }
  unfit_of_deleted.clear();
}

int get_mxvlen(std::span<const VariableId> list) {
  std::size_t longest = 0;
  for (const VariableId id : list) longest = std::max(longest, variable(id).VName.size());
  return static_cast<int>(longest);
}

bool is_listed(VariableId id, std::span<const VariableId> list) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

bool contains_type(std::span<const VariableId> list, VariableType type) {
  return std::any_of(list.begin(), list.end(), [type](VariableId id) { return variable(id).VTyp == type; });
}

}  // namespace zub
