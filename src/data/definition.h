#pragma once

// From the text NAME{range}<storage>[format](label)=definition to a slot of the variable table.

#include <string_view>

#include "base/status.h"

namespace zub {

inline constexpr std::size_t max_label_length = 120;

enum class DefinitionUse {
  data_matrix,  ///< values are stored case by case
  episodes,     ///< a type 5 variable, evaluated for each piece of an episode
  dummy,        ///< an ordinary variable that its creator fills; the definition only documents it
};

/// Defines one variable, or those of a range, without giving them columns. When a member of a range fails,
/// the members before it stay defined: see `NewVariables`.
Status save_var(std::string_view text, DefinitionUse use = DefinitionUse::data_matrix);

}  // namespace zub
