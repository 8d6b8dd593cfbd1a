#pragma once

// What the two SPSS writers share: the choice of the variables and cases, and the closing report.

#include <optional>
#include <string_view>

#include "base/files.h"
#include "base/sorting.h"
#include "command/parameters.h"

namespace zub {

/// The variables and cases that an SPSS file will hold.
struct SpssExport {
  OutputFile* file;  ///< the file of the command's right-hand side
  VariableList ids;
  Order order;  ///< the cases, in the order in which they are written
};

/// Says "Writing SPSS `kind` file: NAME" and chooses what goes into it; fails, with a message, for a string
/// that the file cannot hold.
std::optional<SpssExport> choose_export(const ParameterStore& pm, std::string_view kind);

/// Fails if writing the file failed; says what went into it.
Status finish_export(const SpssExport& chosen);

}  // namespace zub
