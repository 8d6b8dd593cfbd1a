#pragma once

// Lists of variables as users write them: A,B,NAMELIST,(C,D),E,,H.

#include <optional>

#include "base/scanner.h"
#include "store/variables.h"

namespace zub {

struct ParsedList {
  VariableList plain;      ///< the entries outside parentheses, in the order given
  VariableList bracketed;  ///< those inside

  bool empty() const { return plain.empty() && bracketed.empty(); }
};

/// Reads the list, possibly empty, that begins at `scan`, and stops behind its last entry. Gives nothing,
/// and no message, for a faulty list or an unknown name.
std::optional<ParsedList> get_nvi(Scanner& scan);

/// Like `get_nvi`, but reports a faulty list and counts an empty one as faulty.
std::optional<ParsedList> get_nvia(Scanner& scan);

/// After a message about a faulty list of variables: prints "Undefined variable: NAME." for the first name
/// of the list that begins at `list` that is neither a variable nor a namelist, and nothing when there is
/// none.
void name_undefined_variable(std::string_view list);

/// Like `get_nvia`, but also refuses entries in parentheses.
std::optional<VariableList> read_plain_list(Scanner& scan);

/// The variables from `first` to `last` in definition order; none when `last` was defined before `first`.
VariableList variables_between(VariableId first, VariableId last);

}  // namespace zub
