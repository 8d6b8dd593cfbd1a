#pragma once

// printf formats, checked against their arguments by the compiler.
//
// The conversions are those of printf and give the same bytes, but %d takes any integer type, %s any
// string, and length modifiers (the l of %lg) mean nothing. A format must be a constant, so text from
// outside can never become one.

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace zub {

/// One conversion of a format, such as %-10.4f.
struct Conversion {
  static constexpr int absent = -1;
  static constexpr int from_argument = -2;  ///< written as '*'

  char letter = 'g';
  int width = 0;
  int precision = absent;
  bool left_aligned = false;
  bool zero_padded = false;
  char plus_sign = 0;  ///< what stands before a number that is not negative: nothing, '+' or ' '
};

/// Appends one number as `conversion` (f, e, E or g) prints it.
void append_real(std::string& text, const Conversion& conversion, double value);

/// Appends `value` as %g does, with its 6 significant digits where they read back as the value, else with as
/// many as the shortest text that does has: as a float when `as_float` is set and `value` is one, else as a
/// double.
void append_to_read_back(std::string& text, double value, bool as_float);

/// Appends one number as `conversion` (d, x, X or o) prints it.
void append_integer(std::string& text, const Conversion& conversion, std::int64_t value);

namespace detail {

/// An argument with its type erased, so that the formatting code exists once.
struct Argument {
  template <std::integral Integer>
  Argument(Integer value) : integer(static_cast<std::int64_t>(value)), real(static_cast<double>(value)) {}
  Argument(double value) : real(value) {}
  Argument(const char* value) : text(value) {}
  Argument(std::string_view value) : text(value) {}
  Argument(const std::string& value) : text(value) {}

  std::int64_t integer = 0;
  double real = 0;
  std::string_view text;
};

constexpr int read_count(std::string_view format, std::size_t& at) {
  if (format[at] == '*') {
    ++at;
    return Conversion::from_argument;
  }
  int count = 0;
  while (format[at] >= '0' && format[at] <= '9') count = 10 * count + (format[at++] - '0');
  return count;
}

/// Reads the conversion behind a '%' and moves `at` past it.
constexpr Conversion read_conversion(std::string_view format, std::size_t& at) {
  Conversion conversion;
  for (;; ++at) {
    if (format[at] == '-') {
      conversion.left_aligned = true;
    } else if (format[at] == '0') {
      conversion.zero_padded = true;
    } else if (format[at] == '+' || format[at] == ' ') {
      conversion.plus_sign = format[at];
    } else {
      break;
    }
  }
  conversion.width = read_count(format, at);
  if (format[at] == '.') conversion.precision = read_count(format, ++at);
  while (format[at] == 'l') ++at;
  conversion.letter = format[at++];
  return conversion;
}

/// The conversion letters that can print a `T`.
template <class T>
constexpr std::string_view letters_for = std::integral<T>         ? "*dxXocfeEg"
                                         : std::floating_point<T> ? "feEg"
                                                                  : "s";

constexpr bool format_fits(std::string_view format, std::span<const std::string_view> arguments) {
  std::size_t used = 0;
  const auto next_takes = [&](char letter) {
    return used < arguments.size() && arguments[used++].find(letter) != std::string_view::npos;
  };
  for (std::size_t at = 0; at < format.size();) {
    if (format[at++] != '%') continue;
    const Conversion conversion = read_conversion(format, at);
    if (conversion.width == Conversion::from_argument && !next_takes('*')) return false;
    if (conversion.precision == Conversion::from_argument && !next_takes('*')) return false;
    if (conversion.letter != '%' && !next_takes(conversion.letter)) return false;
  }
  return used == arguments.size();
}

/// Never defined: a call stops the compilation and shows this name.
void format_does_not_fit_its_arguments();

template <class... Args>
struct CheckedFormat {
  consteval CheckedFormat(const char* format) : text(format) {
    const std::array<std::string_view, sizeof...(Args)> arguments{letters_for<Args>...};
    if (!format_fits(text, arguments)) format_does_not_fit_its_arguments();
  }

  std::string_view text;
};

void append_arguments(std::string& text, std::string_view format, std::initializer_list<Argument> arguments);

}  // namespace detail

/// A constant format that fits `Args`.
template <class... Args>
using Format = detail::CheckedFormat<std::type_identity_t<Args>...>;

template <class... Args>
void append_formatted(std::string& text, Format<Args...> format, const Args&... args) {
  detail::append_arguments(text, format.text, {args...});
}

template <class... Args>
std::string formatted(Format<Args...> format, const Args&... args) {
  std::string text;
  append_formatted<Args...>(text, format, args...);
  return text;
}

}  // namespace zub
