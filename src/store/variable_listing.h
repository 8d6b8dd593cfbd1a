#pragma once

// Variables in printed tables.

#include <span>
#include <string>

#include "store/variables.h"

namespace zub {

/// Prints the table of the listed variables with their types, formats and definitions.
void prn_var(std::span<const VariableId> list);

/// Print the heads of the name column and, when any variable has a label, of the label column.
void prn_hvar();
void prn_hlabel();

/// Print a variable's entries in these columns.
void prn_vname(VariableId id);
void prn_vlabel(VariableId id);

/// The width of both columns together, for the rule below their heads.
int name_and_label_width();

/// The names with commas between them.
std::string joined_names(std::span<const VariableId> list);

/// Prints the line that names the weight variable, if there is one.
void prn_cwt();

}  // namespace zub
