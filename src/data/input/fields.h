#pragma once

// The fields of a data file: where they end and which number they hold.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/scanner.h"

namespace zub {

/// The characters that stand between fields.
class Separators {
 public:
  /// Blank, tab, comma and semicolon; a run of them counts as one.
  Separators();

  /// This character alone; each one ends a field, which may be empty.
  explicit Separators(char ISEPC);

  bool sep_char(char c) const { return is_separator_[static_cast<unsigned char>(c)]; }

  /// The one separator; nothing for the default ones.
  std::optional<char> chosen() const { return ISEPC_; }

  /// Whether the chosen separator is a character that numbers are written with.
  bool occur_in_numbers() const { return ISEPC_ && (is_digit(*ISEPC_) || *ISEPC_ == '.' || *ISEPC_ == '-'); }

  /// Passes what stands between two fields.
  void skip_sep(Scanner& scan) const;

  /// Passes a field and returns it. Separators between double quotes belong to the field.
  std::string_view skip_dval(Scanner& scan) const;

 private:
  std::array<bool, 256> is_separator_{};
  std::optional<char> ISEPC_;
};

/// What a field holds.
enum class FieldKind {
  number,
  blank,    ///< nothing, or a sign alone
  star,     ///< '*'
  point,    ///< a decimal point without digits
  general,  ///< any other text
};

/// The values that stand in for missing ones.
struct MissingValueCodes {
  double MBlnkVal = -1;   ///< for a blank field
  double MStarVal = -1;   ///< for a star
  double MPntVal = -1;    ///< for a point
  double MGenVal = -1;    ///< for other text
  bool MGenFlg = false;   ///< other text is accepted in data files
  double MMatchVal = -3;  ///< for a case that no record matches
};

/// How many fields of each kind held no number.
struct MissingValueCounts {
  std::int64_t MBlnkN = 0;  ///< blank fields
  std::int64_t MStarN = 0;  ///< stars
  std::int64_t MPntN = 0;   ///< points
  std::int64_t MGenN = 0;   ///< other texts

  void count(FieldKind kind);
  bool any() const { return MBlnkN + MStarN + MPntN + MGenN > 0; }
};

struct FieldValue {
  double value;  ///< the number, or the code for its kind
  FieldKind kind;
};

/// The value of a text that is one number and nothing else: a decimal one, correctly rounded, or an infinity
/// or an undefined value as the program writes them.
std::optional<double> whole_field_as_number(std::string_view field);

/// Whether a text is one decimal number and nothing else, but one too large for a double.
bool is_number_out_of_range(std::string_view field);

/// Converts the field that begins `text`, after any blanks, and ends at the first separator. It is a number
/// only when all of it, blanks apart, is one.
FieldValue dscan(std::string_view text, const Separators& separators = {},
                 const MissingValueCodes& codes = {});

}  // namespace zub
