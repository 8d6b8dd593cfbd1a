#pragma once

#include <cstdint>
#include <string>

namespace zub {

enum class Notation { general, fixed, exponent };

enum class NumberStyle {
  plain,
  zero_padded,    ///< leading zeros, for data files
  parenthesised,  ///< for standard errors
};

/// What general notation shows.
enum class Significance {
  six,           ///< six significant digits, as tables show them
  float_exact,   ///< six, or the fewest digits that read back as the same float, for values of 4-byte reals
  double_exact,  ///< six, or the fewest digits that read back as the same double
};

/// As a separator: none.
inline constexpr char no_separator = 0;

/// How a real number is printed. Built by `makefmt`.
struct NumberFormat {
  Notation notation = Notation::general;
  int width = 0;  ///< never negative; 0 in general notation
  int decimals = 0;
  char separator = ' ';  ///< follows every number
  NumberStyle style = NumberStyle::plain;
  Significance significance = Significance::six;  ///< in general notation

  /// The width as users write it and files hold it: negative in exponent notation.
  int signed_width() const { return notation == Notation::exponent ? -width : width; }

  /// The same format, widened if need be to `minwidth` (which ends general notation).
  NumberFormat at_least(int minwidth) const;
  NumberFormat with_separator(char new_separator) const;
  NumberFormat with_style(NumberStyle new_style) const;
  NumberFormat with_significance(Significance new_significance) const;

  /// Appends the number and the separator.
  void append(std::string& text, double value) const;

  /// The number and the separator, to be printed with %s.
  std::string operator()(double value) const;
};

/// The format that users write as width.decimals: width 0 is general notation, a positive width fixed-point
/// and a negative width exponent notation.
NumberFormat makefmt(int width, int decimals, int minwidth = 0, char separator = ' ',
                     NumberStyle style = NumberStyle::plain);

/// How a whole number is printed. Built by `makenfmt`.
struct IntegerFormat {
  int width = 1;
  char separator = ' ';  ///< follows every number

  void append(std::string& text, std::int64_t value) const;
  std::string operator()(std::int64_t value) const;
};

/// A format for whole numbers, from `minwidth` to 99 wide.
IntegerFormat makenfmt(int width, int minwidth = 1, char separator = ' ');

}  // namespace zub
