#pragma once

#include <string>
#include <string_view>

namespace zub {

/// Rewrites "if P then Q else R", which arrives without its blanks, as "if(P,Q,R)". A text in which no
/// keyword "if" stands before a "then" stays as it is.
std::string sub_ifs(std::string_view text);

}  // namespace zub
