#include "data/conditions.h"

#include <utility>
#include <vector>

#include "base/scanner.h"
#include "expr/compiler.h"

namespace zub {
namespace {

/// Whether `text` begins with the keyword "if", and not with a word such as "iffy".
bool begins_with_if(std::string_view text) {
  constexpr std::size_t longest_operator_name = 12;
  if (!text.starts_with("if")) return false;
  text = text.substr(2, longest_operator_name);
  if (text.empty() || !is_lower(text.front())) return true;
  while (!text.empty() && !v_search(text)) text.remove_suffix(1);
  return !text.empty();
}

bool holds_condition(std::string_view text) {
  const std::size_t last_then = text.rfind("then");
  if (last_then == std::string_view::npos) return false;
  for (std::size_t at = 0; at < last_then; ++at) {
    if (begins_with_if(text.substr(at))) return true;
  }
  return false;
}

}  // namespace

std::string sub_ifs(std::string_view text) {
  if (!holds_condition(text)) return std::string(text);
  std::string rewritten;
  std::vector<int> unclosed = {0};  // for each level of nesting, the "if(" that are still to be closed
  for (Scanner scan(text); !scan.at_end();) {
    if (begins_with_if(scan.rest())) {
      rewritten += scan.take(2);
      rewritten += '(';
      ++unclosed.back();
      unclosed.push_back(0);
    } else if (scan.accept("then")) {
      rewritten += ',';
    } else if (scan.accept("else")) {
      rewritten.append(std::exchange(unclosed.back(), 0), ')');
      if (unclosed.size() > 1) unclosed.pop_back();
      rewritten += ',';
    } else {
      rewritten += scan.take(1);
    }
  }
  return rewritten.append(unclosed.back(), ')');
}

}  // namespace zub
