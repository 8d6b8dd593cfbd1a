#include "files/spss/portable_writer.h"

#include <array>
#include <cmath>

#include "files/spss/base30.h"

namespace zub {
namespace {

constexpr int line_width = 80;
constexpr double exact_integers = 9007199254740992.0;  ///< 2^53: doubles are whole numbers beyond
constexpr int fraction_digits = 11;  ///< base-30 digits after the point at most: enough for every double
constexpr std::uint64_t largest_mantissa = 531441000000000000;  ///< 30^12, the first with 13 digits

constexpr int first_free_position = 256 - free_positions;

/// Maps the characters of the file to their positions; '0' stands for those that the file does not use.
std::string translation_table(std::string_view others) {
  std::string table(256, '0');
  const auto place = [&](int position, std::string_view characters) {
    table.replace(position, characters.size(), characters);
  };
  place(64, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .<(+");
  place(132, "&[]!$*);^-/|,%_>?`:#@'=\"");
  place(162, "~");
  place(184, "{}\\");
  place(first_free_position, others.substr(0, free_positions));
  return table;
}

}  // namespace

PortableWriter::PortableWriter(Writer& out, std::string_view others) : out_(out) {
  const std::string table = translation_table(others);
  out_.write("00000@0000@0000@0000@@@@@@@@@@@@@@@@@@@@ASCII SPSS PORT FILE                    \n");
  out_.write("00000-0000-0000-0000--------------------!3#))0303300/240&),%00000000000000000000\n");
  const std::string_view table_text(table);
  out_.write("0200002'220'&)3000#000000000000000000000");
  out_.write(table_text.substr(0, 40));
  out_.newline();
  out_.write(table_text.substr(40, 80));
  out_.newline();
  out_.write(table_text.substr(120, 80));
  out_.newline();
  out_.write(table_text.substr(200));
  out_.write("SPSSPORTA8/190000006/000\n");
  out_.write("0001F/ZUB Version 6.x");
  column_ = 21;
}

void PortableWriter::put(char c) {
  out_.put(c);
  if (++column_ == line_width) {
    out_.newline();
    column_ = 0;
  }
}

void PortableWriter::digits(std::uint64_t value) {
  std::array<char, 16> reversed;
  int count = 0;
  do {
    reversed[count++] = DIG30[value % 30];
    value /= 30;
  } while (value > 0);
  while (count > 0) put(reversed[--count]);
}

void PortableWriter::pnum(std::int64_t value) {
  if (value < 0) put('-');
  digits(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
  put('/');
}

void PortableWriter::pfnum(double value) {
  if (!std::isfinite(value)) {
    put('*');
    put('.');
    return;
  }
  if (value < 0) put('-');
  double x = std::abs(value);
  if (x == std::trunc(x) && x <= exact_integers) {
    digits(static_cast<std::uint64_t>(x));
    put('/');
    return;
  }
  // x = M 30^(e - 11), with M a whole number of 12 base-30 digits and the exponent e of the first of them.
  // Long doubles keep M exact where the machine has them; the reader assembles it alike.
  const auto scaled = [x](int power) {  // x 30^power, in two steps where 30^power alone would overflow
    return power > 200 ? x * power_of_30(100) * power_of_30(power - 100) : x * power_of_30(power);
  };
  int e = static_cast<int>(std::floor(std::log(x) / std::log(30.0)));
  if (scaled(-e) >= 30) ++e;
  if (scaled(-e) < 1) --e;
  auto mantissa = static_cast<std::uint64_t>(std::llround(scaled(fraction_digits - e)));
  if (mantissa >= largest_mantissa) {
    mantissa = (mantissa + 15) / 30;
    ++e;
  }
  std::array<char, fraction_digits + 1> digit_text;
  for (int i = fraction_digits; i >= 0; --i, mantissa /= 30) digit_text[i] = DIG30[mantissa % 30];
  put(digit_text[0]);
  int last = fraction_digits;
  while (last > 0 && digit_text[last] == '0') --last;
  if (last > 0) {
    put('.');
    for (int i = 1; i <= last; ++i) put(digit_text[i]);
  }
  if (e != 0) {
    put(e > 0 ? '+' : '-');
    digits(static_cast<std::uint64_t>(std::abs(e)));
  }
  put('/');
}

void PortableWriter::pstring(std::string_view text, std::size_t limit) {
  text = text.substr(0, std::min(text.find('\0'), limit));
  pnum(std::ssize(text));
  for (const char c : text) put(is_line_end(c) ? ' ' : c);
}

void PortableWriter::finish() {
  put('Z');
  while (column_ != 0) put('Z');
}

}  // namespace zub
