#pragma once

// Namelists: named lists of variables, usable wherever a list of variables is expected.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "store/variables.h"

namespace zub {

struct NameList {
  std::string NLName;   ///< name
  VariableList NLVIdx;  ///< members; none in a free slot

  bool is_defined() const { return !NLVIdx.empty(); }
};

using NameListTable = std::array<NameList, 50>;

const NameListTable& namelists();

/// The number of defined namelists.
int NNL();

/// The slot of the namelist of this name.
std::optional<int> nl_check(std::string_view name);

/// Whether no slot is free.
bool namelists_full();

/// Enters a namelist with a new name and at least one member into the first free slot, which must exist.
void add_namelist(NameList list);

/// Defines and announces the namelist of variables that a command has created.
Status c_nlist(std::string_view name, const VariableList& members);

/// Removes the namelist in `slot`.
void nl_free(int slot);
void clear_namelists();

}  // namespace zub
