#include "base/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace zub {
namespace {

constexpr int max_precision = 200;
constexpr std::array<double, 19> powers_of_ten = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                                  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

/// Room for the largest double in fixed notation with the most decimals. A place for a sign is always left
/// before the digits.
using Digits = std::array<char, 320 + max_precision>;

void append_padded(std::string& text, const Conversion& conversion, char sign, std::string_view body,
                   bool zeros_allowed) {
  const auto padding = std::max<std::ptrdiff_t>(conversion.width - std::ssize(body) - (sign ? 1 : 0), 0);
  const bool zeros = conversion.zero_padded && zeros_allowed && !conversion.left_aligned;
  if (padding > 0 && !zeros && !conversion.left_aligned) text.append(padding, ' ');
  if (sign) text += sign;
  if (zeros) text.append(padding, '0');
  text += body;
  if (conversion.left_aligned) text.append(padding, ' ');
}

/// magnitude * 10^decimals rounded to a whole number, unless the rounding error of the product could
/// decide the result.
std::optional<std::int64_t> safely_rounded(double magnitude, int decimals) {
  if (decimals >= std::ssize(powers_of_ten)) return std::nullopt;
  const double scaled = magnitude * powers_of_ten[decimals];
  if (!(scaled < 1e15)) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(scaled);
  const double above_half = scaled - static_cast<double>(whole) - 0.5;
  if (std::abs(above_half) <= scaled * 0x1p-51) return std::nullopt;
  return whole + (above_half > 0 ? 1 : 0);
}

/// The decimal text of units / 10^decimals.
std::string_view with_point(Digits& digits, std::uint64_t units, int decimals) {
  char* const end = digits.data() + 48;
  char* first = end;
  for (int i = 0; i < decimals; ++i, units /= 10) *--first = static_cast<char>('0' + units % 10);
  if (decimals > 0) *--first = '.';
  do {
    *--first = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units > 0);
  return {first, end};
}

std::string_view exact_digits(Digits& digits, double magnitude, std::chars_format notation, int precision) {
  char* const first = digits.data() + 1;
  return {first, std::to_chars(first, digits.data() + digits.size(), magnitude, notation, precision).ptr};
}

std::string_view fixed_digits(Digits& digits, double magnitude, int decimals) {
  if (const auto units = safely_rounded(magnitude, decimals)) return with_point(digits, *units, decimals);
  return exact_digits(digits, magnitude, std::chars_format::fixed, decimals);
}

std::string_view general_digits(Digits& digits, double magnitude, int significant) {
  if (significant <= 15 && magnitude < powers_of_ten[significant]) {
    const auto whole = static_cast<std::int64_t>(magnitude);
    if (static_cast<double>(whole) == magnitude) return with_point(digits, whole, 0);
    if (magnitude >= 1e-4) {
      // Counting, not searching, leaves no branch that depends on the size of most numbers.
      int decimals = significant + (magnitude < 1e-1) + (magnitude < 1e-2) + (magnitude < 1e-3) -
                     (magnitude >= 1) - (magnitude >= 10);
      for (int power = 2; magnitude >= powers_of_ten[power]; ++power) --decimals;
      auto units = safely_rounded(magnitude, decimals);
      if (units && static_cast<double>(*units) < powers_of_ten[significant]) {
        for (; decimals > 0 && *units % 10 == 0; --decimals) *units /= 10;
        return with_point(digits, *units, decimals);
      }
    }
  }
  return exact_digits(digits, magnitude, std::chars_format::general, significant);
}

void capitalise(std::span<char> letters) {
  for (char& c : letters) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void append_argument(std::string& text, const Conversion& conversion, const detail::Argument& argument) {
  switch (conversion.letter) {
    case 's': {
      const std::size_t length = conversion.precision < 0 ? argument.text.size() : conversion.precision;
      return append_padded(text, conversion, 0, argument.text.substr(0, length), false);
    }
    case 'c': {
      const auto character = static_cast<char>(argument.integer);
      return append_padded(text, conversion, 0, {&character, 1}, false);
    }
    case 'f':
    case 'e':
    case 'E':
    case 'g': return append_real(text, conversion, argument.real);
    default: return append_integer(text, conversion, argument.integer);
  }
}

}  // namespace

void append_real(std::string& text, const Conversion& conversion, double value) {
  const int precision = conversion.precision < 0 ? 6 : std::min(conversion.precision, max_precision);
  const double magnitude = std::abs(value);
  Digits digits;
  std::string_view body;
  switch (conversion.letter) {
    case 'f': body = fixed_digits(digits, magnitude, precision); break;
    case 'g': body = general_digits(digits, magnitude, std::max(precision, 1)); break;
    default: body = exact_digits(digits, magnitude, std::chars_format::scientific, precision);
  }
  char* const first = digits.data() + (body.data() - digits.data());
  if (conversion.letter == 'E') capitalise({first, body.size()});
  if (conversion.width == 0 && !conversion.plus_sign) {  // the common case, without a branch on the sign
    const int sign_length = std::signbit(value) ? 1 : 0;
    first[-1] = '-';
    text.append(first - sign_length, body.size() + sign_length);
    return;
  }
  append_padded(text, conversion, std::signbit(value) ? '-' : conversion.plus_sign, body,
                std::isfinite(value));
}

void append_integer(std::string& text, const Conversion& conversion, std::int64_t value) {
  const int base = conversion.letter == 'd' ? 10 : conversion.letter == 'o' ? 8 : 16;
  const auto bits = static_cast<std::uint64_t>(value);
  std::array<char, 24> digits;
  char* const first = digits.data();
  char* const end = std::to_chars(first, first + digits.size(), value < 0 ? 0 - bits : bits, base).ptr;
  if (conversion.letter == 'X') capitalise({first, end});
  append_padded(text, conversion, value < 0 ? '-' : conversion.plus_sign, {first, end}, true);
}

void detail::append_arguments(std::string& text, std::string_view format,
                              std::initializer_list<Argument> arguments) {
  const Argument* next = arguments.begin();
  for (std::size_t at = 0; at < format.size();) {
    if (const char c = format[at++]; c != '%') {
      text += c;
      continue;
    }
    Conversion conversion = read_conversion(format, at);
    if (conversion.width == Conversion::from_argument) {
      const auto width = static_cast<int>(next++->integer);
      conversion.left_aligned |= width < 0;
      conversion.width = std::abs(width);
    }
    if (conversion.precision == Conversion::from_argument) {
      conversion.precision = static_cast<int>(next++->integer);
    }
    if (conversion.letter == '%') {
      text += '%';
    } else {
      append_argument(text, conversion, *next++);
    }
  }
}

}  // namespace zub
