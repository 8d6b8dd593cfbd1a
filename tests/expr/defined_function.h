#pragma once

#include <string>

#include "base/output.h"
#include "expr/function/user_function.h"

namespace zub::test {

/// Compiles a correct definition without echoing it.
inline UserFunction defined(const std::string& text) {
  set_output_level(OutputLevel::nothing);
  std::optional<UserFunction> function = get_func(text, Intervals::allowed);
  set_output_level(OutputLevel::normal);
  return std::move(function).value();
}

}  // namespace zub::test
