#pragma once

// What a reader of a foreign data file hands to the import: the variables of its dictionary and, case by
// case, their values.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/array.h"
#include "base/status.h"

namespace zub {

/// A label of one value, as a number or, for a string variable, as its text.
struct ValueLabel {
  double number = 0;
  std::string text;  ///< the value of a string variable
  std::string label;
};

/// A value that a file marks as user-missing: one number (lo = hi), a range of numbers whose ends may be
/// open (-infinity for the lowest value, infinity for the highest), or a string's text.
struct MissingCode {
  double lo = 0;
  double hi = 0;
  std::string text;  ///< the code of a string variable
};

/// A variable as the dictionary of a foreign file describes it.
struct ForeignVariable {
  std::string name;  ///< already a valid name
  std::string label;
  int width = 0;  ///< 0 for a number, else the characters of a string
  std::vector<ValueLabel> value_labels;
  std::vector<MissingCode> user_missing;  ///< read as the values that they are, with a warning

  bool is_string() const { return width > 0; }
};

/// Why a number has no value.
enum class Missing {
  none,
  system,  ///< the system-missing value
  blank,   ///< a field of blanks, in a system file
};

struct ForeignValue {
  double number = 0;
  Missing missing = Missing::none;
  std::string_view text;  ///< a string's characters; valid until the next case is read
};

/// How reading a case ended.
enum class NextCase {
  read,
  end,      ///< there are no more cases
  cut_off,  ///< the file ends inside the next case, which is not read; there are no more cases
  failed,   ///< the file is damaged; the message has been printed
};

/// The cases of a foreign file, from the first to the last, as often as the import needs them.
class CaseSource {
 public:
  virtual ~CaseSource() = default;

  /// Fills one value for each variable of the dictionary.
  virtual NextCase next(std::span<ForeignValue> values) = 0;

  /// Goes back to the first case.
  virtual void rewind() = 0;
};

}  // namespace zub
