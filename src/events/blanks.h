#pragma once

#include <algorithm>
#include <string>

namespace zub::events {

/// For headings that follow the width of a number format: `count` blanks, or none when that is negative.
inline std::string blanks(int count) { return std::string(std::max(count, 0), ' '); }

}  // namespace zub::events
