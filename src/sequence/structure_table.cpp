/*
 * Keeps the sequence structures in one table, ordered by number, and defines, deletes, lists and
 * looks them up. An entry remembers the newest version of its variables at the last scan, which
 * lets `refresh_structures` pass over those that are still current. Callers have to refresh before
 * they read axes or states, since `defined_structures`, `find_structure` and `common_time_axis`
 * give what the last scan found; `seq_getsn` does it itself. Pointers handed out lead into the
 * table and hold until their entry is erased.
 */
#include "sequence/structure_table.h"

#include <algorithm>
#include <map>

#include "store/dependents.h"

namespace zub::sequence {
namespace {

constexpr int max_structures = 100;

struct Slot {
  SequenceStructure structure;
  std::uint64_t scanned_version;  ///< `newest_version` of its variables at the last scan
};

using SequenceStructureTable = std::map<int, Slot>;

SequenceStructureTable table;

// Versions 4, 9 and 6 give 9; a changed variable makes a structure out of date by moving this
// maximum.
std::uint64_t newest_version(const VariableList& list) {
  std::uint64_t newest = 0;
  for (const VariableId id : list) newest = std::max(newest, variable(id).version);
  return newest;
}

/// Episode variables change with every piece that is evaluated, without a new version.
bool is_up_to_date(const Slot& slot) {
  const VariableList& list = slot.structure.SeqDV;
  return slot.scanned_version == newest_version(list) && !contains_type(list, VariableType::episode);
}

/// Whether any structure uses the variable.
bool check_sdj(VariableId id) {
  return std::any_of(table.begin(), table.end(), [id](const auto& entry) {
    const VariableList& list = entry.second.structure.SeqDV;
    return std::find(list.begin(), list.end(), id) != list.end();
  });
}

/// Frees all structures.
void seq_afree(bool report) {
  if (report && !table.empty()) printf1("Deallocated %d sequence data structure(s).\n", table.size());
  table.clear();
}

/// The states, each with the other codes that were recoded into it.
std::string state_list(const SequenceStructure& structure) {
  std::string text;
  for (const int state : structure.SeqSTNI) {
    append_formatted(text, " %d", state);
    // Also tells whether a bracket is open, as it stays '[' until the first code is added. With 5
    // and 6 recoded to 2, the states 1 and 2 become " 1 2[5,6]".
    char separator = '[';
    for (const auto& [old_code, new_code] : structure.SeqRC) {
      if (new_code != state || old_code == state) continue;
      append_formatted(text, "%c%d", separator, old_code);
      separator = ',';
    }
    if (separator == ',') text += ']';
  }
  return text;
}

/// Lists the structures.
void prnsd() {
  // Returning here also keeps `common_time_axis` from being called on an empty table.
  if (table.empty()) return printf1("No sequences defined.\n");
  printf1("Currently defined sequences:\n\n");
  printf1("Sequence          State       Time axis       Number\n");
  printf1("Structure Type  Variables  Minimum  Maximum  of States  States\n");
  print_rule(62);
  for (const SequenceStructure* structure : defined_structures()) {
    printf1("%6d    %3d   %7d  %9d %8d  %8d   %s\n", structure->number, static_cast<int>(structure->SeqDT),
            structure->state_variables(), structure->axis.first, structure->axis.last, structure->SeqSTN(),
            state_list(*structure));
  }
  const TimeAxis common = common_time_axis();
  printf1("\nRange of common time axis: %d to %d.\n", common.first, common.last);
}

std::optional<SequenceStructure> read_definition(const ParameterStore& pm) {
  const int number = std::max(pm.PMSN, 1);
  if (number > max_structures) {
    return fail("Error: range of sequence data structures is: 1 - %d\n", max_structures);
  }
  printf1("Sequence structure number: %d\n", number);
  printf1("Sequence type: %d\n", pm.PMM);
  if (pm.PMM != 1 && pm.PMM != 2) return fail("Error: only m = 1 or 2 is possible.\n");
  // The test of m= has to come first, so that this divides by 1 or 2.
  if (pm.PMVIdx.size() % pm.PMM != 0) return fail("Error: type 2 requires an even number of variables.\n");
  return SequenceStructure{number, static_cast<SequenceType>(pm.PMM), pm.PMVIdx, pm.PRC};
}

}  // namespace

Status seqdef(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Creating a new sequence data structure.");
  const ParameterStore* pm = command.parm(Rhs::variables, Need::required);
  auto structure = pm ? read_definition(*pm) : std::nullopt;
  if (!structure) return Status::failed;

  const int number = structure->number;
  // The old structure goes before the new one is scanned: a failed scan leaves the number
  // undefined, and `emplace` below finds it free.
  if (table.erase(number) > 0) {
    printf1("Previously defined sequence data structure %d will be deleted.\n", number);
  }
  if (failed(refresh_structures()) || failed(structure->scan())) return Status::failed;
  // The variables are taken from `pm`, because the structure has already been moved from when the
  // version is computed.
  table.emplace(number, Slot{std::move(*structure), newest_version(pm->PMVIdx)});
  // Hands over the test whether a variable is in use and the function that frees the table.
  register_dependent(DependentKind::sequences, {check_sdj, seq_afree});
  prnsd();
  return Status::ok;
}

Status seqdel(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  Scanner scan(command.arguments());
  // Stays empty when the '=' or the number is missing; the branches below then tell a plain
  // seqdel, which frees the whole table, from a syntax error.
  const auto number = scan.accept('=') ? scan.integer() : std::nullopt;
  if (table.empty()) {
    printf1("No sequences defined.\n");
  } else if (command.arguments().empty()) {
    seq_afree(true);
    prn_mem();
  } else if (!number || !scan.at_end()) {
    return fail(Message::syntax);
  } else if (table.erase(*number) > 0) {
    print_title(formatted("Deallocated sequence data structure %d.", *number));
  } else {
    printf1("Error: there is no sequence data structure %d (command ignored).\n", *number);
  }
  return Status::ok;
}

Status prnsdi(Command& command) {
  if (!command.check_cmd(Echo::short_form) || failed(refresh_structures())) return Status::failed;
  prnsd();
  return Status::ok;
}

Status refresh_structures() {
  for (auto entry = table.begin(); entry != table.end(); ++entry) {
    Slot& slot = entry->second;
    if (is_up_to_date(slot)) continue;
    if (failed(slot.structure.scan())) {
      // Erasing invalidates `entry`, so the loop cannot go on from it; later structures wait for
      // the next call. Pointers to other entries of the map stay valid.
      table.erase(entry);
      return Status::failed;
    }
    // Set after a successful scan, so that the version matches the axis and states now stored.
    slot.scanned_version = newest_version(slot.structure.SeqDV);
  }
  return Status::ok;
}

std::vector<const SequenceStructure*> defined_structures() {
  std::vector<const SequenceStructure*> structures;
  for (const auto& entry : table) structures.push_back(&entry.second.structure);
  return structures;
}

const SequenceStructure* find_structure(int number) {
  const auto entry = table.find(number);
  return entry == table.end() ? nullptr : &entry->second.structure;
}

const SequenceStructure* seq_getsn(int number) {
  // Refreshing can erase a structure, so it has to precede the lookup.
  if (failed(refresh_structures())) return nullptr;
  if (number < 1 && table.empty()) {
    p_err(Message::no_sequence_data);
    return nullptr;
  }
  // With structures 2 and 5 defined, a number of 0 selects 2. The test above ensures that there is
  // a first entry.
  if (number < 1) number = table.begin()->first;
  const SequenceStructure* structure = find_structure(number);
  if (structure) {
    printf1("Using sequence data structure %d.\n", number);
  } else {
    printf1("Error: sequence data structure %d not defined.\n", number);
  }
  return structure;
}

// Spans the stored axes, including times that lie between them: 0 to 4 and 8 to 9 give 0 to 9.
TimeAxis common_time_axis() {
  TimeAxis common = table.begin()->second.structure.axis;
  for (const auto& entry : table) common = common.joined_with(entry.second.structure.axis);
  return common;
}

}  // namespace zub::sequence
