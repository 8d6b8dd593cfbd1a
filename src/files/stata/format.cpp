#include "files/stata/format.h"

#include <algorithm>

namespace zub::stata {

std::optional<Release> find_release(unsigned char code) {
  const auto found = std::ranges::find(releases, code, &Release::code);
  if (found == std::end(releases)) return std::nullopt;
  return *found;
}

std::optional<int> string_length(unsigned char type) {
  switch (type) {
    case byte_type:
    case int_type:
    case long_type:
    case float_type:
    case double_type: return 0;
    default: break;
  }
  if (type > string_type_base) return type - string_type_base;
  return std::nullopt;
}

int value_size(unsigned char type) {
  switch (type) {
    case byte_type: return 1;
    case int_type: return 2;
    case long_type:
    case float_type: return 4;
    case double_type: return 8;
    default: return std::max(string_length(type).value_or(0), 0);
  }
}

}  // namespace zub::stata
