// clear and clearnl: deleting variables and namelists.

#include <algorithm>

#include "data/commands.h"
#include "data/deletion.h"
#include "store/cases.h"
#include "store/dependents.h"
#include "store/namelists.h"
#include "store/variable_list.h"

namespace zub {
namespace {

void discard_data_matrix(bool verbose) {
  clear_namelists();  // all go without a word, also those of the variables that go with a dependent
  // Dependents go before clear_dm removes the variables that they are built on.
  for (const DependentKind kind : built_on_variables) discard_dependent(kind, verbose);
  discard_dependent(DependentKind::archive, false);
  clear_dm();
}

void delete_data_matrix() {
  printf1("Deleted whole data matrix. ");
  drop_weights();
  discard_data_matrix(true);
}

/// Episode variables do not count: they cannot outlast the cases.
bool covers_data_matrix(VariableList list) {
  // The list is a copy, sorted here for the binary search, so the caller's order is kept. With
  // variables a and b and an episode variable e, a list of a and b covers the whole data matrix.
  std::sort(list.begin(), list.end());
  return std::all_of(variable_table.order.begin(), variable_table.order.end(), [&](VariableId id) {
    return variable(id).VTyp == VariableType::episode || std::binary_search(list.begin(), list.end(), id);
  });
}

void clear_listed(const VariableList& list) {
  if (!covers_data_matrix(list)) return delete_variables(list);
  // This has to come before delete_data_matrix, which clears all namelists and would leave none to
  // find.
  for (const VariableId id : list) remove_namelists_with(id);
  delete_data_matrix();
}

std::optional<VariableList> read_doomed_variables(Scanner scan) {
  if (!scan.accept('=')) return fail(Message::syntax);
  std::optional<VariableList> list = read_plain_list(scan);
  // Text left over behind a valid list makes the whole list fail.
  if (list && !scan.at_end()) return fail(Message::bad_variable_list);
  return list;
}

}  // namespace

Status clear(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  if (!data_matrix.DMDef) return ignored("No data matrix");
  if (command.arguments().empty()) {
    // Without arguments everything goes. Otherwise the complete list is read first, so a faulty
    // one deletes nothing.
    delete_data_matrix();
  } else if (const auto list = read_doomed_variables(Scanner(command.arguments()))) {
    clear_listed(*list);
  } else {
    return Status::failed;
  }
  prn_mem();
  return Status::ok;
}

Status clearnl(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  if (NNL() == 0) {
    printf1("No namelists defined.\n");
    return Status::ok;
  }
  Scanner scan(command.arguments());
  if (!scan.accept('=')) return fail(Message::syntax);
  // The step takes the comma, so "a,b" gives a and then b. An unknown name is reported and the
  // rest still handled, with the command ending well.
  for (; !scan.at_end(); scan.accept(',')) {
    const std::string_view name = scan.take_until(",");
    // The slot is looked up just before its removal, so no slot number is held across removals.
    if (const auto slot = nl_check(name)) {
      remove_namelist(*slot);
    } else {
      printf1("Cannot find: %s\n", name);
    }
  }
  return Status::ok;
}

// Calls the inner function directly, which avoids the message of delete_data_matrix.
void clear_a() { discard_data_matrix(false); }

}  // namespace zub
