/*
 * Keeps named matrices in a table of slots that is searched by name and macro level. mat_newmat
 * checks the name, removes a matrix it replaces and fills the first free slot. Each MacroScope
 * pushes a list of local names, and the number of lists is the macro level that local matrices
 * record. check_local looks only at the innermost list, and its answer decides which matrix a name
 * means. When a scope ends, the slots of its level are emptied.
 */
#include "store/matrices.h"

#include <algorithm>

#include "base/constants.h"
#include "base/conversion.h"
#include "store/matrix_errors.h"
#include "store/namelists.h"
#include "store/variables.h"

namespace zub {
namespace {

MatrixTable& table = detail::matrix_table;

/// For each active macro call, outermost first, the names that it has declared local.
std::vector<std::vector<std::string>> MatLocDef;
int last_started_macro = -1;

std::optional<MatrixId> first_free_slot() {
  // Emptied slots are used again before the table grows. It never shrinks, so an identifier
  // remains a valid index.
  for (MatrixId id = 0; id < std::ssize(table.slots); ++id) {
    if (!table.slots[id].in_use()) return id;
  }
  if (std::ssize(table.slots) == table.MaxMat) return std::nullopt;
  table.slots.emplace_back();
  return static_cast<MatrixId>(table.slots.size() - 1);
}

}  // namespace

void alloc_mat(int slots) {
  table.MaxMat = slots;
  // Room for the maximum, which first_free_slot does not exceed, keeps later additions from moving
  // the slots and breaking references.
  table.slots.reserve(slots);
}

std::optional<MatrixId> mat_getidx(std::string_view name) {
  const bool local = check_local(name);
  for (MatrixId id = 0; id < std::ssize(table.slots); ++id) {
    const MatrixSlot& slot = table.slots[id];
    // A local name finds only a matrix of the current level, so a global one of the same name
    // stays hidden from it.
    if (slot.in_use() && slot.MatName == name && (!local || slot.MatLoc == MacroExLevel())) return id;
  }
  return std::nullopt;
}

std::optional<MatrixId> require_matrix(std::string_view name) {
  if (const auto id = mat_getidx(name)) return id;
  return mat_err("%s not defined.\n", name);
}

std::optional<Matrix> allocate_matrix(double rows, double cols) {
  // Written as a negation so that not-a-number, which fails every comparison, is refused as well.
  if (!(rows >= 1 && cols >= 1)) return mat_err(MatrixError::dimensions);
  const auto row_count = saturated_int<Index>(rows);
  const auto col_count = saturated_int<Index>(cols);
  const auto too_large = [&] {
    return mat_err("Error: insufficient memory for (%d,%d) matrix.\n", row_count, col_count);
  };
  // The product is formed in doubles, where it cannot wrap around as an integer product could.
  if (rows * cols > INTMAX) return too_large();
  try {
    return Matrix(row_count, col_count);
  } catch (const std::bad_alloc&) {
    return too_large();
  }
}

std::optional<MatrixId> mat_newmat(std::string_view name, Matrix values, std::string_view definition) {
  if (values.empty()) return mat_err(MatrixError::dimensions);
  const bool local = check_local(name);
  // Local names skip both conflict checks and may equal a variable or a namelist.
  if (!local && get_vidx(name)) return mat_err("Error: name conflict with variable: %s\n", name);
  if (!local && nl_check(name)) return mat_err("Error: name conflict with namelist: %s\n", name);

  // The new slot is complete before the old matrix goes, so a name or definition that views text
  // of the old one is still read in time.
  MatrixSlot created{std::string(name), std::move(values),
                     std::string(definition.substr(0, max_matrix_definition)), local ? MacroExLevel() : 0,
                     MemoryCharge(sizeof(double))};
  // Deleting before the search for a slot lets a replacement succeed in a full table. It is also
  // why the name can move to a lower slot.
  if (const auto old = mat_getidx(name)) delete_matrix(*old);
  const auto id = first_free_slot();
  if (!id) return mat_err("Error: already allocated max number (%d) of matrices.\n", table.MaxMat);
  table.slots[*id] = std::move(created);
  return id;
}

// An empty slot has no name, and that alone marks it as free.
void delete_matrix(MatrixId id) { table.slots[id] = {}; }

void mat_free() {
  for (MatrixSlot& slot : table.slots) slot = {};
}

bool mat_ncheck(std::string_view name) {
  const std::size_t length = get_vnlen(name);
  return length > 0 && length <= max_name_length;
}

std::optional<std::string_view> get_mname(Scanner& scan) {
  // The name is first read from a copy of the scanner, so a refused name leaves scan where it was.
  // Of a longer word only the first 16 characters are taken, and the rest remains to be read.
  const std::string_view name = Scanner(scan).take_until("(),[]").substr(0, max_name_length);
  if (!mat_ncheck(name)) return std::nullopt;
  return scan.take(name.size());
}

std::optional<std::string_view> require_mname(Scanner& scan) {
  if (const auto name = get_mname(scan)) return name;
  return mat_err("Error in matrix name.\n");
}

MacroScope::MacroScope(int macro_number) {
  MatLocDef.emplace_back();
  last_started_macro = macro_number;
}

MacroScope::~MacroScope() {
  for (MatrixSlot& slot : table.slots) {
    // This must run before the pop below: until then MacroExLevel is still the level of the call
    // that ends.
    if (slot.MatLoc == MacroExLevel()) slot = {};
  }
  MatLocDef.pop_back();
  last_started_macro = -1;
}

int MacroExLevel() { return static_cast<int>(MatLocDef.size()); }

int CurMacroNum() { return last_started_macro; }

void declare_local(std::string_view names) {
  if (MatLocDef.empty() || MacroExLevel() >= table.MaxMat || names.empty()) return;
  // A further declaration in the same call replaces the earlier names instead of adding to them.
  MatLocDef.back().clear();
  Scanner scan(names);
  // For "a,b" the first round takes a and accepts the comma, the second takes b and finds no
  // other.
  do {
    MatLocDef.back().emplace_back(scan.take_until(","));
  } while (scan.accept(','));
}

bool check_local(std::string_view name) {
  if (MatLocDef.empty()) return false;
  const std::vector<std::string>& names = MatLocDef.back();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace zub
