#pragma once

// The groups of grp=: one for each listed variable, made of the cases in which that variable is not 0.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/constants.h"
#include "events/episodes/risk_sets.h"
#include "store/data_access.h"

namespace zub::events {

struct Group {
  int number = 1;                       ///< its place in grp=, from 1
  std::optional<VariableId> indicator;  ///< none for the group of all cases

  bool contains(Index current_case) const {
    return !indicator || std::abs(get_data(*indicator, current_case)) > EPSI1;
  }

  /// For each case whether the group contains it; empty for the group of all cases. Looked up in the order
  /// of the cases: the sorted orders would look all over the column.
  Array<std::uint8_t> member_flags() const {
    if (!indicator) return {};
    Array<std::uint8_t> member(data_matrix.NOC);
    for (Index i = 0; i < std::ssize(member); ++i) member[i] = contains(i);
    return member;
  }

  /// Those of `cases` that it contains.
  SortedCases among(const SortedCases& cases) const {
    if (!indicator) return cases;
    const Array<std::uint8_t> member = member_flags();
    return cases.only([&](int current_case) { return member[current_case] != 0; });
  }

  std::string_view name() const { return variable(*indicator).VName; }
};

/// A group for each variable; without any, the one group of all cases.
inline std::vector<Group> groups_of(const VariableList& indicators) {
  if (indicators.empty()) return {Group{}};
  std::vector<Group> groups;
  for (const VariableId id : indicators) groups.push_back({static_cast<int>(groups.size()) + 1, id});
  return groups;
}

}  // namespace zub::events
