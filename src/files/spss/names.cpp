/*
 * Builds the names one after another: prefix, case, cut, and then a number if an earlier variable
 * has the name. Comparisons are made in capitals, so names that differ only in case clash.
 */
#include "files/spss/names.h"

#include <set>

#include "base/format.h"
#include "base/output.h"

namespace zub {
namespace {

constexpr std::size_t longest_spss_name = 8;

std::string upper_case(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

std::vector<std::string> spss_names(const VariableList& ids, NameCase name_case) {
  std::vector<std::string> names;
  std::set<std::string> taken;  // in capitals
  for (const VariableId id : ids) {
    const std::string& original = variable(id).VName;
    std::string name = original;
    if (name.starts_with('_') || name.starts_with('$')) name.insert(0, 1, 'V');
    if (name_case == NameCase::upper) name = upper_case(name);
    name.resize(std::min(name.size(), longest_spss_name));
    const std::string stem = name;
    for (int number = 1; taken.contains(upper_case(name)); ++number) {
      const std::string digits = formatted("%d", number);
      // The digits replace the end of the stem: TEMPERATURE1 and TEMPERATURE2 are both cut to
      // TEMPERAT, so the second becomes TEMPERA1. Number 10 takes two places and gives TEMPER10.
      name = stem.substr(0, std::min(stem.size(), longest_spss_name - digits.size())) + digits;
    }
    taken.insert(upper_case(name));
    if (upper_case(name) != upper_case(original)) printf1("Variable %s is written as %s.\n", original, name);
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace zub
