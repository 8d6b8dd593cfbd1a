#pragma once

// The variable table: the variables of the one data matrix.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/number_format.h"
#include "store/column.h"

namespace zub {

struct ExprCode;  // a compiled expression; the store only keeps it

/// The slot of a variable. It stays the same while the variable lives, and is used again afterwards.
using VariableId = int;

/// Variables in the order given.
using VariableList = std::vector<VariableId>;

/// The types, numbered as the variable listing shows them.
enum class VariableType {
  free_slot = 0,
  string = 1,
  constant = 2,      ///< one value for all cases
  ordinary = 3,      ///< computed record by record
  whole_column = 4,  ///< defined with operators that see all cases
  episode = 5,       ///< evaluated for each piece of an episode
};

struct Variable {
  std::string VName;                            ///< name
  std::string VLabel;                           ///< label; empty when there is none
  std::string VDef;                             ///< definition as the user gave it
  VariableType VTyp = VariableType::free_slot;  ///< type
  bool VTypA = false;                           ///< the values come from a data archive
  StorageCode VSLen = StorageCode::float32;     ///< storage code
  int VStrN = 0;                                ///< a string's first column in the input record, from 0
  NumberFormat VPFmt;                           ///< print format
  std::shared_ptr<const ExprCode> code;         ///< compiled definition, if it is an expression
  Column VDPtr;                                 ///< the values; without rows until `alloc_vdat`
  std::uint64_t version = 0;                    ///< never the same twice: see `note_changed`

  bool is_string() const { return VTyp == VariableType::string; }

  /// The print format with which a value goes into a file of records: without a format of its own, the
  /// variable writes the fewest digits that read back as the value that it stores.
  NumberFormat record_format() const {
    const bool holds_floats = VSLen == StorageCode::float32 && VTyp != VariableType::constant;
    return VPFmt.with_significance(holds_floats ? Significance::float_exact : Significance::double_exact);
  }
};

/// The slots, and the widths that listings of variables use.
struct VariableTable {
  int MaxNV = 2000;       ///< number of slots
  Array<Variable> slots;  ///< those that were ever used; references to them stay valid
  VariableList order;     ///< the defined variables in the order of their definition
  int VNameLen = 8;       ///< the longest name ever defined, at least 8
  int VLabelLen = 0;      ///< width of the label column; 0 for none

  int NVAR() const { return static_cast<int>(order.size()); }  ///< number of defined variables
};

namespace detail {
inline VariableTable variable_table;
}

inline const VariableTable& variable_table = detail::variable_table;

inline const Variable& variable(VariableId id) { return variable_table.slots[id]; }

/// Sets the table up with `slots` free slots, once at start.
void alloc_vmax(int slots);

/// The slot that the next variable will take; nothing when the table is full.
std::optional<VariableId> get_nidx();

/// The variable of exactly this name.
std::optional<VariableId> get_vidx(std::string_view name);

/// Whether `id` is a slot that holds a variable.
bool is_defined(VariableId id);

/// Enters a variable with a new name into the slot `get_nidx()`, which must exist, and widens the name and
/// label columns for it.
VariableId add_variable(Variable definition);

/// Access for those who fill or redefine a variable (but do not rename it). Counts as `note_changed`.
Variable& modify_variable(VariableId id);

/// Gives the variable a new `version`, by which whoever derived something from its values sees that it is
/// out of date.
void note_changed(VariableId id);

/// Sets the width of the label column.
void set_label_width(int width);

/// Gives each listed variable a column of `rows` zeros; a constant gets its single value.
void alloc_vdat(std::span<const VariableId> list, Index rows);

/// Deletes one variable. What depends on it is the caller's concern.
void clear_var(VariableId id);

/// Warns once for each variable, deleted ones too, that was given values since the last call which its
/// storage code does not hold (`Column::take_unfit`). The end of every command calls it.
void report_unfit_values();

/// Deletes all but the first `count` variables in definition order, to undo a failed definition.
void clear_avar(int count);

/// The length of the longest name in the list; 0 for an empty list.
int get_mxvlen(std::span<const VariableId> list);

bool is_listed(VariableId id, std::span<const VariableId> list);

/// Whether the list holds a variable of this type.
bool contains_type(std::span<const VariableId> list, VariableType type);

}  // namespace zub
