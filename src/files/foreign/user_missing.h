#pragma once

// The user-missing values of a foreign file. The data matrix knows no such values: the codes are read as
// the ordinary values that they are, and the user is told which they are, so that a recode can follow.

#include <span>
#include <string>

#include "files/foreign/case_source.h"

namespace zub {

/// The codes as a list, such as `98, 99`, `1 thru 5, 9`, `lowest thru 0` or `"NA", "DK"`.
std::string missing_codes_text(const ForeignVariable& variable);

/// "Warning: ..." once for each variable that has user-missing values, with its codes.
void warn_of_user_missing(std::span<const ForeignVariable> variables);

}  // namespace zub
