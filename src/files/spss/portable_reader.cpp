#include "files/spss/portable_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/constants.h"
#include "base/messages.h"
#include "files/foreign/names.h"
#include "files/spss/base30.h"
#include "files/spss/limits.h"

namespace zub {
namespace {

constexpr Index line_width = 80;
/// The window holds at least so many characters ahead of a field: a number that does not end within them is
/// no number.
constexpr Index field_reach = 4096;
constexpr Index splash_width = 40;            ///< each of the five splash strings
constexpr Index signature_start = 456;        ///< "SPSSPORT", behind the translation table
constexpr Index records_start = 483;          ///< behind the version code, the date and the time
constexpr int long_integer = 8;               ///< base-30 digits that an integer field should not exceed
constexpr int long_real = 13;                 ///< nor a real field
constexpr long long largest_exponent = 1000;  ///< beyond it, 30 to its power is infinite or 0 anyway
/// The whole numbers below it are exact as 64-bit integers and as long doubles.
constexpr std::uint64_t exact_whole = std::uint64_t{1}
                                      << std::min(63, std::numeric_limits<long double>::digits);

/// The value of a base-30 digit, '0' to '9' and 'A' to 'T'; -1 for any other character. From a table: the
/// digits of a number are as good as random, and a test of their range would be mispredicted often.
int base30_digit(char c) {
  static constexpr std::array<signed char, 256> values = [] {
    std::array<signed char, 256> table;
    table.fill(-1);
    for (int digit = 0; digit < 30; ++digit)
      table[static_cast<unsigned char>(DIG30[digit])] = static_cast<signed char>(digit);
    return table;
  }();
  return values[static_cast<unsigned char>(c)];
}

/// `mantissa` times 30 to the power `exponent`. Long doubles hold the mantissas of 12 digits, which are
/// beyond the 53 bits of a double, and its powers exactly, where the machine has them.
double scaled(long double mantissa, long long exponent) {
  if (mantissa == 0) return 0;
  const long double result =
      exponent >= 0 ? mantissa * power_of_30(exponent) : mantissa / power_of_30(-exponent);
  return static_cast<double>(result);
}

/// Prints the characters of a text that the terminal shows, and '?' for the others.
void prstr(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (c < 32 || c > 122) c = '?';
  }
  printf1("%s", shown);
}

}  // namespace

void PortableReader::ensure(Index reach) {
  if (std::ssize(window_) - at_ >= reach || file_ended_) return;
  // What lies well behind the read position goes; a little stays for the messages that show it.
  constexpr Index kept_behind = 64;
  constexpr Index least_dropped = 1 << 16;
  if (at_ - kept_behind >= least_dropped) {
    const Index dropped = at_ - kept_behind;
    window_.erase(window_.begin(), window_.begin() + dropped);
    window_start_ += dropped;
    at_ -= dropped;
    const auto behind =
        std::ranges::find_if(lines_, [&](const LineStart& line) { return line.stream > window_start_; });
    lines_.erase(lines_.begin(), std::max(lines_.begin(), behind - 1));
  }
  while (std::ssize(window_) - at_ < reach && add_line()) {
  }
}

bool PortableReader::add_line() {
  const std::int64_t position = file_.tell();
  std::string_view line;
  if (record_length_ >= 80 && record_length_ <= 82) {
    line = file_.read(record_length_);
    if (line.empty()) file_ended_ = true;
  } else if (const std::optional<std::string_view> read = file_.read_line()) {
    line = *read;
    if (line.ends_with('\r')) line.remove_suffix(1);
  } else {
    file_ended_ = true;
  }
  if (file_ended_) return false;
  line = line.substr(0, line_width);
  // The blanks after the last character are not the file's: a field that needs them is cut off.
  if (line.empty()) {
    held_blanks_ += line_width;
    return true;
  }
  window_.insert(window_.end(), held_blanks_, ' ');
  lines_.push_back({.stream = window_start_ + std::ssize(window_), .file = position});
  window_.insert(window_.end(), line.begin(), line.end());
  held_blanks_ = line_width - std::ssize(line);
  return true;
}

bool PortableReader::accept(char tag) {
  if (at_end() || window_[at_] != tag) return false;
  ++at_;
  return true;
}

Failure PortableReader::digit_err(Index start) const {
  printf1("\nError: can't read a numerical value.\nFound: ");
  prstr(text().substr(std::min(start, std::ssize(window_)), 40));
  return fail("\n");
}

void PortableReader::cut_by_end(Index start) {
  if (file_ended_) {
    truncated_ = true;
  } else {
    static_cast<void>(digit_err(start));
  }
}

Failure PortableReader::damaged() const { return fail("\nError in reading SPSS file.\n"); }

std::optional<int> PortableReader::inum() {
  ensure(field_reach);
  const Index start = at_;
  const bool negative = accept('-');
  double value = 0;
  long long exponent = 0;
  int exponent_sign = 0;
  int digits = 0;
  while (at_ < std::ssize(window_) && window_[at_] != '/') {
    const char c = window_[at_];
    if ((c == '+' || c == '-') && exponent_sign == 0) {
      exponent_sign = c == '+' ? 1 : -1;
    } else if (const int digit = base30_digit(c); digit < 0) {
      return digit_err(start);
    } else if (exponent_sign == 0) {
      value = 30 * value + digit;
      if (++digits > long_integer)
        printf1("Warning: found integer entry with %2d (base-30) digits.\n", digits);
    } else {
      exponent = std::min<long long>(30 * exponent + digit, largest_exponent);
    }
    ++at_;
  }
  if (at_ == std::ssize(window_)) {
    cut_by_end(start);
    return std::nullopt;
  }
  ++at_;
  const double result = std::trunc(scaled(negative ? -value : value, exponent_sign * exponent));
  if (!(std::abs(result) <= INTMAX)) return digit_err(start);
  return static_cast<int>(result);
}

std::optional<PortableReader::Real> PortableReader::dnum() {
  while (!at_end() && window_[at_] == ' ') ++at_;
  ensure(field_reach);
  const Index start = at_;
  if (accept('*')) {
    if (at_end()) {
      truncated_ = true;
      return std::nullopt;
    }
    ++at_;
    return Real{0, true};
  }
  const bool negative = accept('-');
  // The digits go into a whole number as long as it and the long double hold it exactly; the long double
  // takes over beyond, where it rounds. Either way the value is the one that long doubles alone give.
  std::uint64_t whole = 0;
  bool in_whole = true;
  long double value = 0;
  long long exponent = 0;
  int exponent_sign = 0;
  int digits = 0;
  std::optional<int> point;  // the digits before the '.'
  const std::string_view text = this->text();
  Index at = at_;  // the field is read with a local position, which the compiler keeps in a register
  for (; at < std::ssize(text) && text[at] != '/'; ++at) {
    const char c = text[at];
    if (c == '.' && !point && exponent_sign == 0) {
      point = digits;
    } else if ((c == '+' || c == '-') && exponent_sign == 0) {
      exponent_sign = c == '+' ? 1 : -1;
    } else if (const int digit = base30_digit(c); digit < 0) {
      return digit_err(start);
    } else if (exponent_sign == 0) {
      if (in_whole && whole < exact_whole / 30) {
        whole = 30 * whole + digit;
      } else {
        if (in_whole) value = static_cast<long double>(whole);
        in_whole = false;
        value = 30 * value + digit;
      }
      if (++digits > long_real) printf1("Warning: found entry with %2d (base-30) digits.\n", digits);
    } else {
      exponent = std::min<long long>(30 * exponent + digit, largest_exponent);
    }
  }
  at_ = at;
  if (at_ == std::ssize(window_)) {
    cut_by_end(start);
    return std::nullopt;
  }
  ++at_;
  if (in_whole) value = static_cast<long double>(whole);
  const long long fraction_digits = point ? digits - *point : 0;
  return Real{scaled(negative ? -value : value, exponent_sign * exponent - fraction_digits), false};
}

std::optional<std::string_view> PortableReader::getstr() {
  const std::optional<int> length = inum();
  if (!length) return std::nullopt;
  if (*length <= 0) return std::string_view();
  ensure(*length);
  if (*length > std::ssize(window_) - at_) {
    truncated_ = true;
    return std::nullopt;
  }
  const std::string_view field = text().substr(at_, *length);
  at_ += *length;
  return field;
}

std::optional<std::string_view> PortableReader::text_field() {
  const std::optional<std::string_view> text = getstr();
  if (!text && truncated_) return damaged();
  return text;
}

std::optional<int> PortableReader::integer_field() {
  const std::optional<int> value = inum();
  if (!value && truncated_) return damaged();
  return value;
}

std::optional<PortableReader::Real> PortableReader::real_field() {
  const std::optional<Real> value = dnum();
  if (!value && truncated_) return damaged();
  return value;
}

Status PortableReader::read_header() {
  ensure(records_start + field_reach);
  const std::string_view stream = text();
  printf1("\nHeader: ");
  for (Index i = 0; i < 5; ++i) {
    prstr(stream.substr(std::min(i * splash_width, std::ssize(stream)), splash_width));
    printf1("\n        ");
  }
  if (stream.substr(std::min(signature_start, std::ssize(stream)), 8) != "SPSSPORT") {
    printf1("\nWarning: can't locate SPSSPORT string.");
  }
  const char version = std::ssize(stream) > signature_start + 8 ? stream[signature_start + 8] : ' ';
  printf1("\nFile-format version code: %c <%02x>", version, static_cast<unsigned char>(version));
  printf1("\nCreation date: ");
  prstr(stream.substr(std::min(signature_start + 11, std::ssize(stream)), 8));
  printf1("\nCreation time: ");
  prstr(stream.substr(std::min(signature_start + 21, std::ssize(stream)), 6));
  at_ = std::min(records_start, std::ssize(stream));

  const std::pair<char, std::string_view> texts[] = {
      {'1', "\nSoftware: "}, {'2', "\nInstallation: "}, {'3', "\nLabel: "}};
  for (const auto& [tag, heading] : texts) {
    if (!accept(tag)) continue;
    const std::optional<std::string_view> text = text_field();
    if (!text) return Status::failed;
    printf1("%s", heading);
    prstr(*text);
  }
  printf1("\n");
  return Status::ok;
}

Status PortableReader::read_variable(Index number, PortableDictionary& dictionary) {
  if (!accept('7')) {
    printf1("\nError: can't find description of variable %d.\nFound: ", number);
    ensure(30);
    prstr(text().substr(std::max<Index>(at_ - 10, 0), 40));
    return fail("\n");
  }
  const std::optional<int> width = integer_field();
  if (!width) return Status::failed;
  if (*width > widest_spss_string) return damaged();  // the format holds no wider string
  const std::optional<std::string_view> name = text_field();
  if (!name) return Status::failed;
  ForeignVariable entry{.name = foreign_name(*name), .width = std::max(*width, 0)};
  int formats[6];
  for (int& element : formats) {
    const std::optional<int> value = integer_field();
    if (!value) return Status::failed;
    element = *value;
  }
  if (formats[3] != 1 && formats[3] != 5) ++dictionary.unknown_formats;

  // The missing-value records: '8' one value, '9' the lowest thru a value, 'A' a value thru the highest,
  // 'B' a range.
  for (int records = 0; records < 3 && (peek() >= '8' && peek() <= 'B'); ++records) {
    const char tag = window_[at_++];
    const int values = tag == 'B' ? 2 : 1;
    double ends[2] = {0, 0};
    for (int i = 0; i < values; ++i) {
      if (entry.is_string()) {
        const std::optional<std::string_view> text = text_field();
        if (!text) return Status::failed;
        entry.user_missing.push_back({.text = std::string(*text)});
      } else {
        const std::optional<Real> number = real_field();
        if (!number) return Status::failed;
        ends[i] = number->value;
      }
    }
    if (entry.is_string()) continue;
    constexpr double open = std::numeric_limits<double>::infinity();
    const MissingCode code = tag == '8'   ? MissingCode{.lo = ends[0], .hi = ends[0]}
                             : tag == '9' ? MissingCode{.lo = -open, .hi = ends[0]}
                             : tag == 'A' ? MissingCode{.lo = ends[0], .hi = open}
                                          : MissingCode{.lo = ends[0], .hi = ends[1]};
    entry.user_missing.push_back(code);
  }
  if (accept('C')) {
    const std::optional<std::string_view> label = text_field();
    if (!label) return Status::failed;
    entry.label = *label;
  }
  is_string_.push_back(entry.is_string());
  dictionary.variables.push_back(std::move(entry));
  return Status::ok;
}

Status PortableReader::read_value_labels(PortableDictionary& dictionary) {
  printf1("\nReading value labels.");
  while (accept('D')) {
    const std::optional<int> count = integer_field();
    if (!count) return Status::failed;
    std::vector<ForeignVariable*> labelled;
    bool strings = false;
    for (int i = 0; i < *count; ++i) {
      const std::optional<std::string_view> name = text_field();
      if (!name) return Status::failed;
      for (ForeignVariable& entry : dictionary.variables) {
        if (entry.name != foreign_name(*name)) continue;
        labelled.push_back(&entry);
        strings = entry.is_string();
      }
    }
    const std::optional<int> labels = integer_field();
    if (!labels) return Status::failed;
    for (int i = 0; i < *labels; ++i) {
      ValueLabel value_label;
      if (strings) {
        const std::optional<std::string_view> text = text_field();
        if (!text) return Status::failed;
        value_label.text = *text;
      } else {
        const std::optional<Real> number = real_field();
        if (!number) return Status::failed;
        value_label.number = number->value;
      }
      const std::optional<std::string_view> label = text_field();
      if (!label) return Status::failed;
      value_label.label = *label;
      for (ForeignVariable* entry : labelled) entry->value_labels.push_back(value_label);
    }
  }
  return Status::ok;
}

Status PortableReader::read_documents() {
  printf1("\nFile documentation\n");
  const std::optional<int> count = integer_field();
  if (!count) return Status::failed;
  for (int i = 0; i < *count; ++i) {
    const std::optional<std::string_view> line = text_field();
    if (!line) return Status::failed;
    prstr(*line);
    printf1("\n");
  }
  printf1("\n");
  return Status::ok;
}

std::optional<PortableDictionary> PortableReader::read_dictionary() {
  if (failed(read_header())) return std::nullopt;
  if (!accept('4')) return fail("\nError: can't find number of variables.\n");
  const std::optional<int> count = integer_field();
  if (!count) return std::nullopt;
  printf1("\nNumber of variables: %d", *count);
  if (*count <= 0) return fail("\nError in number of variables.\n");
  if (*count > max_variables_) return fail("\nError: exceeded max number of variables.\n");
  if (accept('5')) {
    const std::optional<int> precision = integer_field();
    if (!precision) return std::nullopt;
    printf1("\nPrecison (base-30 digits): %d", *precision);
  }
  printf1("\nCase-weight variable: ");
  if (accept('6')) {
    const std::optional<std::string_view> name = text_field();
    if (!name) return std::nullopt;
    prstr(*name);
  } else {
    printf1("not defined.");
  }
  printf1("\n");

  PortableDictionary dictionary;
  for (Index i = 0; i < *count; ++i) {
    if (failed(read_variable(i, dictionary))) return std::nullopt;
  }
  if (peek() == 'D' && failed(read_value_labels(dictionary))) return std::nullopt;
  if (accept('E') && failed(read_documents())) return std::nullopt;
  if (!accept('F')) return fail("Error: can't find data stream.\n");
  data_start_ = window_start_ + at_;
  for (const LineStart& line : lines_) {
    if (line.stream < data_start_) data_line_ = line;
  }
  return dictionary;
}

void PortableReader::rewind() {
  truncated_ = false;
  if (window_start_ <= data_start_) {
    at_ = data_start_ - window_start_;
    return;
  }
  // Back to the line that holds the tag, which the window has left behind.
  lost_data_ = !data_line_ || !file_.seek(data_line_->file);
  if (lost_data_) return;
  release(window_);
  window_start_ = data_line_->stream;
  held_blanks_ = 0;
  file_ended_ = false;
  lines_.clear();
  at_ = data_start_ - window_start_;
}

NextCase PortableReader::next(std::span<ForeignValue> values) {
  if (lost_data_) {
    static_cast<void>(fail("Error: can't seek to data stream.\n"));
    return NextCase::failed;
  }
  const auto stop = [this] { return truncated_ ? NextCase::cut_off : NextCase::failed; };
  while (!at_end() && window_[at_] == ' ') ++at_;
  if (at_end() || peek() == 'Z') return NextCase::end;
  // The strings are kept apart, as the window moves on with the fields after them.
  strings_.clear();
  std::vector<std::pair<Index, Index>>& spans = string_spans_;
  spans.clear();
  for (Index i = 0; i < std::ssize(values); ++i) {
    if (is_string_[i]) {
      const std::optional<std::string_view> text = getstr();
      if (!text) return stop();
      spans.emplace_back(std::ssize(strings_), std::ssize(*text));
      strings_ += *text;
    } else {
      const std::optional<Real> number = dnum();
      if (!number) return stop();
      values[i] = {.number = number->value, .missing = number->missing ? Missing::system : Missing::none};
    }
  }
  auto span = spans.begin();
  for (Index i = 0; i < std::ssize(values); ++i) {
    if (!is_string_[i]) continue;
    values[i] = {.text = std::string_view(strings_).substr(span->first, span->second)};
    ++span;
  }
  return NextCase::read;
}

}  // namespace zub
