/*
 * Makes foreign names usable in commands by mapping each character and then mending the first.
 */
#include "files/foreign/names.h"

#include "base/scanner.h"

namespace zub {

std::string foreign_name(std::string_view name) {
  std::string result;
  for (const char c : name.substr(0, max_name_length)) result += get_vnchar(c);
  if (result.empty()) return result;
  if (is_lower(result[0])) {
    result[0] = static_cast<char>(result[0] - 'a' + 'A');
  } else if (!check_vname(result[0])) {
    result.insert(0, 1, '_');
    // With '_' in front, 16 characters become 17, so the last is dropped.
    result.resize(std::min(result.size(), max_name_length));
  }
  return result;
}

}  // namespace zub
