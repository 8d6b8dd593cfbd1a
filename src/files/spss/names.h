#pragma once

// The names of variables as SPSS files can hold them.

#include <string>
#include <vector>

#include "store/variables.h"

namespace zub {

enum class NameCase {
  kept,   ///< a system file keeps small letters
  upper,  ///< a portable file has only capitals
};

/// At most 8 characters, with a 'V' before a leading '_' or '$', and all different whatever their case: a
/// name that an earlier one took gets a number in its last places. Prints each name that was changed other
/// than in its case.
std::vector<std::string> spss_names(const VariableList& ids, NameCase name_case);

}  // namespace zub
