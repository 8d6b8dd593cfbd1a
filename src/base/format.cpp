#include "base/format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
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

/// A number of few digits: units / 10^decimals, without trailing zeros behind the point.
struct ShortDecimal {
  std::uint64_t units;
  int decimals;
};

/// `magnitude` rounded to `significant` digits, where that is quick and certain.
std::optional<ShortDecimal> short_decimal(double magnitude, int significant) {
  if (significant > 15 || !(magnitude < powers_of_ten[significant])) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(magnitude);
  if (static_cast<double>(whole) == magnitude) return ShortDecimal{static_cast<std::uint64_t>(whole), 0};
  if (!(magnitude >= 1e-4)) return std::nullopt;
  // Counting, not searching, leaves no branch that depends on the size of most numbers.
  int decimals = significant + (magnitude < 1e-1) + (magnitude < 1e-2) + (magnitude < 1e-3) -
                 (magnitude >= 1) - (magnitude >= 10);
  for (int power = 2; magnitude >= powers_of_ten[power]; ++power) --decimals;
  auto units = safely_rounded(magnitude, decimals);
  if (!units || !(static_cast<double>(*units) < powers_of_ten[significant])) return std::nullopt;
  for (; decimals > 0 && *units % 10 == 0; --decimals) *units /= 10;
  return ShortDecimal{static_cast<std::uint64_t>(*units), decimals};
}

std::string_view general_digits(Digits& digits, double magnitude, int significant) {
  if (const auto decimal = short_decimal(magnitude, significant)) {
    return with_point(digits, decimal->units, decimal->decimals);
  }
  return exact_digits(digits, magnitude, std::chars_format::general, significant);
}

/// Whether the decimal rounds to `magnitude`, a float from 1e-4 to 1e6, decided exactly in whole numbers:
/// the decimal has to lie within half a last place of the float, at the edge only when the float's last
/// bit is 0 (ties go to the even one); below a power of two the next float down is only half as far.
bool rounds_to_float(const ShortDecimal& decimal, float magnitude) {
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
  const std::uint64_t mantissa =
      (bits & 0x7fffffU) | 0x800000U;                    // a normal float: the leading bit is implied
  const int shift = 150 - static_cast<int>(bits >> 23);  // magnitude = mantissa / 2^shift, from 4 to 37
  // In quarters of the last place, multiplied by 10^decimals; no product reaches 2^61.
  const std::uint64_t scale = static_cast<std::uint64_t>(powers_of_ten[decimal.decimals]);
  const std::uint64_t at = (4 * decimal.units) << shift;
  const std::uint64_t center = 4 * mantissa * scale;
  const std::uint64_t above = center + 2 * scale;
  const std::uint64_t below = center - (mantissa == 1U << 23 ? 1 : 2) * scale;
  return mantissa % 2 == 0 ? at >= below && at <= above : at > below && at < above;
}

/// Whether `decimal`, the rounding of `magnitude`, reads back as it, decided exactly: as a float by the whole
/// numbers above, as a double since dividing two whole numbers that doubles hold exactly rounds as reading
/// the decimal does.
bool reads_back(const ShortDecimal& decimal, double magnitude, bool as_float) {
  if (decimal.decimals == 0 && static_cast<double>(decimal.units) == magnitude) return true;
  if (as_float) return rounds_to_float(decimal, static_cast<float>(magnitude));
  return static_cast<double>(decimal.units) / powers_of_ten[decimal.decimals] == magnitude;
}

/// The significant digits of the shortest text that reads back as `magnitude`.
int shortest_significant_digits(double magnitude, bool as_float) {
  std::array<char, 64> text;
  const char* const begin = text.data();
  // In scientific notation: in fixed notation a whole number shows every digit, significant or not.
  constexpr auto scientific = std::chars_format::scientific;
  const char* const end =
      as_float ? std::to_chars(text.begin(), text.end(), static_cast<float>(magnitude), scientific).ptr
               : std::to_chars(text.begin(), text.end(), magnitude, scientific).ptr;
  const char* const mantissa_end = std::find(begin, end, 'e');
  const char* const first = std::find_if(begin, mantissa_end, [](char c) { return c >= '1' && c <= '9'; });
  const char* last = mantissa_end;
  while (last != first && (last[-1] == '0' || last[-1] == '.')) --last;
  return static_cast<int>(std::count_if(first, last, [](char c) { return c != '.'; }));
}

/// Appends `body`, which lies in `digits` behind at least one free character, with the sign of `value`.
void append_signed(std::string& text, Digits& digits, std::string_view body, double value) {
  char* const first = digits.data() + (body.data() - digits.data());
  const int sign_length = std::signbit(value) ? 1 : 0;  // without a branch on the sign
  first[-1] = '-';
  text.append(first - sign_length, body.size() + sign_length);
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
  if (conversion.width == 0 && !conversion.plus_sign) return append_signed(text, digits, body, value);
  append_padded(text, conversion, std::signbit(value) ? '-' : conversion.plus_sign, body,
                std::isfinite(value));
}

void append_to_read_back(std::string& text, double value, bool as_float) {
  constexpr int six = 6;
  const double magnitude = std::abs(value);
  Conversion conversion;
  if (std::isfinite(magnitude) && magnitude != 0) {
    as_float = as_float && magnitude <= std::numeric_limits<float>::max() &&
               static_cast<double>(static_cast<float>(magnitude)) == magnitude;
    if (const auto decimal = short_decimal(magnitude, six);
        decimal && reads_back(*decimal, magnitude, as_float)) {
      Digits digits;
      return append_signed(text, digits, with_point(digits, decimal->units, decimal->decimals), value);
    }
    conversion.precision = std::max(six, shortest_significant_digits(magnitude, as_float));
  }
  append_real(text, conversion, value);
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
