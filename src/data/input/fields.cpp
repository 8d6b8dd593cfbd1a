/*
 * Cuts fields out of text and turns each into a number or the code for a missing one. dscan takes
 * the text up to a separator, tries whole_field_as_number on it and hands whatever is no number to
 * missing_value. The table in Separators decides where a field ends, and ISEPC_ whether a run of
 * separators counts as one.
 */
#include "data/input/fields.h"

#include <cmath>

namespace zub {
namespace {

FieldValue missing_value(std::string_view field, const MissingValueCodes& codes) {
  if (field.starts_with('-') || field.starts_with('+')) field.remove_prefix(1);
  if (field.empty()) return {codes.MBlnkVal, FieldKind::blank};
  if (field.find_first_not_of('.') == std::string_view::npos) return {codes.MPntVal, FieldKind::point};
  // "12*" is a star, since digits and points before it are passed over; "12a*" and "1.2.3" are
  // general.
  const std::size_t other = field.find_first_not_of("0123456789.");
  if (other != std::string_view::npos && field[other] == '*') return {codes.MStarVal, FieldKind::star};
  return {codes.MGenVal, FieldKind::general};
}

}  // namespace

Separators::Separators() {
  for (const unsigned char c : {' ', '\t', ',', ';'}) is_separator_[c] = true;
}

Separators::Separators(char ISEPC) : ISEPC_(ISEPC) {
  is_separator_[static_cast<unsigned char>(ISEPC)] = true;
}

void Separators::skip_sep(Scanner& scan) const {
  if (ISEPC_) {
    scan.accept(*ISEPC_);
  } else {
    scan.take_while([this](char c) { return sep_char(c); });
  }
}

std::string_view Separators::skip_dval(Scanner& scan) const {
  const std::string_view text = scan.rest();
  std::size_t length = 0;
  // From "a,b",3 the five characters including both quotes are taken, and the comma behind them
  // stays. A quote that is never closed takes the rest of the text.
  for (bool quoted = false; length < text.size() && (quoted || !sep_char(text[length])); ++length) {
    if (text[length] == '"') quoted = !quoted;
  }
  return scan.take(length);
}

void MissingValueCounts::count(FieldKind kind) {
  MBlnkN += kind == FieldKind::blank;
  MStarN += kind == FieldKind::star;
  MPntN += kind == FieldKind::point;
  MGenN += kind == FieldKind::general;
}

std::optional<double> whole_field_as_number(std::string_view field) {
  Scanner scan(field);
  if (is_blank(scan.peek())) return std::nullopt;
  const std::optional<double> number = scan.written_real();
  if (!number || !scan.at_end()) return std::nullopt;
  return *number == 0 ? 0.0 : *number;  // "-0" is plain zero
}

bool is_number_out_of_range(std::string_view field) {
  Scanner scan(field);
  if (is_blank(scan.peek())) return false;
  const std::optional<double> number = scan.unbounded_real();
  return number && std::isinf(*number) && scan.at_end();
}

FieldValue dscan(std::string_view text, const Separators& separators, const MissingValueCodes& codes) {
  Scanner scan(text);
  // Only blanks are passed here, not other separators, so ",5" yields an empty field and the code
  // for blank.
  scan.take_while([](char c) { return c == ' '; });
  std::string_view field = scan.take_while([&](char c) { return !separators.sep_char(c); });
  while (field.ends_with(' ')) field.remove_suffix(1);
  const std::optional<double> number = whole_field_as_number(field);
  return number ? FieldValue{*number, FieldKind::number} : missing_value(field, codes);
}

}  // namespace zub
