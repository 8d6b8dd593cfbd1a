/*
 * Keeps the namelists in a fixed array where a slot without members counts as free, so searching,
 * counting and removing go by the member list. A new list takes the first free slot, which means
 * that a slot number can come to stand for another list after a removal.
 */
#include "store/namelists.h"

#include <algorithm>

#include "base/messages.h"

namespace zub {
namespace {

NameListTable table;

bool is_free(const NameList& list) { return !list.is_defined(); }

}  // namespace

const NameListTable& namelists() { return table; }

int NNL() { return static_cast<int>(std::ssize(table) - std::count_if(table.begin(), table.end(), is_free)); }

std::optional<int> nl_check(std::string_view name) {
  for (int slot = 0; slot < std::ssize(table); ++slot) {
    if (table[slot].is_defined() && table[slot].NLName == name) return slot;
  }
  return std::nullopt;
}

bool namelists_full() { return std::none_of(table.begin(), table.end(), is_free); }

void add_namelist(NameList list) { *std::find_if(table.begin(), table.end(), is_free) = std::move(list); }

Status c_nlist(std::string_view name, const VariableList& members) {
  // An entry without members would leave its slot looking free, so an empty list is passed over
  // with success and no announcement.
  if (members.empty()) return Status::ok;
  if (namelists_full()) return fail("\nExceeded max number of namelists.\n");
  add_namelist({std::string(name), members});
  printf1("\nNew namelist: %s = %s", name, variable(members.front()).VName);
  if (members.size() > 1) printf1(",...,%s", variable(members.back()).VName);
  newline();
  return Status::ok;
}

void nl_free(int slot) { table[slot] = {}; }

void clear_namelists() { table = {}; }

}  // namespace zub
