#pragma once

// Names that foreign files give their variables, made into names that commands can use.

#include <string>
#include <string_view>

namespace zub {

/// The first 16 characters, with '_' for each that cannot stand in a name; a small first letter is raised,
/// and '_' goes before any other first character that cannot begin a name.
std::string foreign_name(std::string_view name);

}  // namespace zub
