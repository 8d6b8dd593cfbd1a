#pragma once

// The way to the values of the data matrix. Cases count from 0 to NOC - 1 and go through the case mapping.
// Nothing is checked here.

#include <span>
#include <string_view>

#include "base/matrix.h"
#include "base/sorting.h"
#include "store/cases.h"
#include "store/variables.h"

namespace zub {

/// The value of a variable in a case; 0 for a string.
inline double get_data(VariableId id, Index current_case) {
  return variable(id).VDPtr.get(data_matrix.row_of(current_case));
}

/// Stores a value. After changing a variable that was already filled, call `note_changed`.
inline void put_data(double value, VariableId id, Index current_case) {
  detail::variable_table.slots[id].VDPtr.put(data_matrix.row_of(current_case), value);
}

/// The value of a string variable with its trailing blanks; empty for other variables.
std::string_view get_str(VariableId id, Index current_case);
void put_str(std::string_view text, VariableId id, Index current_case);

/// Copies the values of the cases from `first` on into `values`.
void read_column(VariableId id, Index first, std::span<double> values);

/// Copies the values of the listed cases into `values`, one for each.
void read_cases(VariableId id, std::span<const int> cases, std::span<double> values);

/// Stores `values` in the cases from `first` on.
void write_column(VariableId id, Index first, std::span<const double> values);

/// The values of all current cases, or of the listed ones.
Array<double> get_column(VariableId id);
Array<double> get_column(VariableId id, std::span<const int> cases);

/// A row for each current case, or each listed one, with a column for each variable.
Matrix get_rows(std::span<const VariableId> list);
Matrix get_rows(std::span<const VariableId> list, std::span<const int> cases);

/// The weight of a case; 1 without case weights.
inline double case_weight(Index current_case) {
  return case_weights.WIVar ? get_data(*case_weights.WIVar, current_case) * case_weights.WNorm : 1;
}

/// The weights of all current cases, or of the listed ones.
Array<double> get_weights();
Array<double> get_weights(std::span<const int> cases);

struct SortOptions {
  bool check = false;   ///< look first whether the cases are already in order
  bool report = false;  ///< print what is done
};

/// The current cases in ascending order of the variables, the first of them deciding first. Fails for
/// string variables.
std::optional<Order> vsort(std::span<const VariableId> keys, SortOptions options = {});

}  // namespace zub
