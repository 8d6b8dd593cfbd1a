#include "files/foreign/user_missing.h"

#include <cmath>

#include "base/format.h"
#include "base/output.h"

namespace zub {
namespace {

/// A text that reads as the number again, as data files hold it, so that a recode can name the code exactly.
std::string number_text(double value) {
  if (std::isinf(value)) return value < 0 ? "lowest" : "highest";
  std::string text;
  append_to_read_back(text, value, false);
  return text;
}

std::string code_text(const MissingCode& code, bool is_string) {
  if (is_string) {  // without the blanks that pad it: strings are padded alike in the data matrix
    const std::size_t end = code.text.find_last_not_of(' ');
    return "\"" + code.text.substr(0, end == std::string::npos ? 0 : end + 1) + "\"";
  }
  if (code.lo == code.hi) return number_text(code.lo);
  return number_text(code.lo) + " thru " + number_text(code.hi);
}

}  // namespace

std::string missing_codes_text(const ForeignVariable& variable) {
  std::string text;
  for (const MissingCode& code : variable.user_missing) {
    if (!text.empty()) text += ", ";
    text += code_text(code, variable.is_string());
  }
  return text;
}

void warn_of_user_missing(std::span<const ForeignVariable> variables) {
  for (const ForeignVariable& variable : variables) {
    if (variable.user_missing.empty()) continue;
    printf1("Warning: %s has user-missing values, read as ordinary values: %s.\n", variable.name,
            missing_codes_text(variable));
  }
}

}  // namespace zub
