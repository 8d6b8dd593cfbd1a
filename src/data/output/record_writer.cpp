/*
 * Gathers cases in a string and writes it out whenever a record is full. For each field,
 * write_case appends the value, pads numbers, notes the place and ends the line where the layout
 * says so. The first record sets the positions with which later ones are compared. Counters of the
 * open record are reset at its end, while the findings in `written_` add up over the whole file.
 * Callers pass all cases and then call finish; only after that are the findings complete.
 */
#include "data/output/record_writer.h"

#include <cstdint>

#include "base/scanner.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// Whether free format reads `text` as one value: a word, perhaps with blanks around it, that holds no
/// blank, tab, comma or quote.
bool is_one_word(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text that is empty or all blanks holds no word, and a free format reader would skip it.
  if (first == std::string_view::npos) return false;
  // For " ab " the word begins at 1 and ends at 2, so 2 + 1 - 1 gives its length of 2.
  const std::string_view word = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  return word.find_first_of(" \t,'\"") == std::string_view::npos;
}

}  // namespace

NumberFormat RecordLayout::format_of(VariableId id) const {
  const NumberStyle style = zero_padded ? NumberStyle::zero_padded : NumberStyle::plain;
  return variable(id).record_format().with_separator(separator).with_style(style);
}

bool RecordLayout::breaks_line_after(Index position) const {
  // Three values per line break seven variables behind positions 2 and 5, but six only behind
  // position 2: the end of a case never breaks the line, so the next case of the record continues
  // on it.
  return values_per_line > 0 && (position + 1) % values_per_line == 0 && position + 1 < std::ssize(variables);
}

std::vector<Index> widest_numbers(const RecordLayout& layout, std::span<const int> cases) {
  std::vector<Index> widths;
  std::string text;
  for (const VariableId id : layout.variables) {
    Index widest = 0;
    if (!variable(id).is_string()) {
      // Widths are measured without the separator, just as write_case compares them.
      const NumberFormat format = layout.format_of(id).with_separator(no_separator);
      for (const double value : get_column(id, cases)) {
        text.clear();
        format.append(text, value);
        widest = std::max(widest, std::ssize(text));
      }
    }
    widths.push_back(widest);
  }
  return widths;
}

std::vector<Index> widest_possible_numbers(const RecordLayout& layout) {
  constexpr Index widest_float = 15;   // nine digits tell floats apart: -1.17549435e-38
  constexpr Index widest_double = 24;  // and seventeen doubles: -2.2250738585072014e-308
  std::vector<Index> widths;
  for (const VariableId id : layout.variables) {
    const Variable& entry = variable(id);
    const NumberFormat format = layout.format_of(id).with_separator(no_separator);
    // The longer end of the range decides: without decimals or a minimum width, -128 takes four
    // characters and 127 three, so int8 needs 4.
    const auto widest_of = [&](double lowest, double highest) {
      return std::max(std::ssize(format(lowest)), std::ssize(format(highest)));
    };
    const bool general = format.notation == Notation::general;
    Index widest = 0;
    if (!entry.is_string()) {
      switch (entry.VSLen) {
        case StorageCode::bit: widest = widest_of(0, 1); break;
        case StorageCode::int8: widest = widest_of(INT8_MIN, INT8_MAX); break;
        case StorageCode::int16: widest = widest_of(INT16_MIN, INT16_MAX); break;
        case StorageCode::int32: widest = widest_of(INT32_MIN, INT32_MAX); break;
        case StorageCode::float32:
        case StorageCode::float64:
          if (general)
            widest = format.significance == Significance::float_exact ? widest_float : widest_double;
          break;
      }
    }
    widths.push_back(widest);
  }
  return widths;
}

RecordWriter::RecordWriter(Writer& out, RecordLayout layout) : out_(out), layout_(std::move(layout)) {
  for (const VariableId id : layout_.variables) {
    const Index position = std::ssize(fields_);
    const bool ends_line = layout_.breaks_line_after(position);
    // A list of widths that is empty or too short gives 0, which means no padding.
    const Index width = position < std::ssize(layout_.column_widths) ? layout_.column_widths[position] : 0;
    fields_.push_back({id, variable(id).is_string(), ends_line, layout_.format_of(id), width});
  }
}

void RecordWriter::write_case(Index current_case) {
  const Index separator_length = layout_.separator == no_separator ? 0 : 1;
  for (const Field& field : fields_) {
    const Index start = std::ssize(record_);
    if (field.is_string) {
      append_string(get_str(field.id, current_case));
    } else {
      field.format.append(record_, get_data(field.id, current_case));
      // The format has appended the separator too, so it is taken off here. A text of 3 characters
      // in a width of 6 gets three blanks, inserted at `start` and thus before the number. A
      // longer number is left as it is.
      const Index length = std::ssize(record_) - start - separator_length;
      if (length < field.width) record_.insert(start, field.width - length, ' ');
    }
    // After the padding, so that the place covers the whole column, and before end_line, which
    // moves the line to which the place refers.
    place_field(start);
    if (field.ends_line) end_line();
  }
  if (++cases_in_record_ == layout_.cases_per_record) end_record();
}

void RecordWriter::finish() {
  // Nothing is open when the last record was full, so no empty record is written.
  if (cases_in_record_ == 0) return;
  written_.last_is_short = true;
  end_record();
}

void RecordWriter::append_string(std::string_view text) {
  // The count stays 0 throughout the first record, so its strings are compared with the start just
  // stored and cannot differ. The start has to be taken before the text is appended.
  if (written_.count == 0) written_.string_starts.push_back(std::ssize(record_));
  written_.strings_move |= written_.string_starts[strings_in_record_++] != std::ssize(record_);
  written_.some_are_no_data |= text.find('\n') != std::string_view::npos;
  written_.fields_move |= text.find_first_of("\n\r") != std::string_view::npos;
  written_.strings_are_not_words |= !is_one_word(text);
  record_ += text;
  if (layout_.separator != no_separator) record_ += layout_.separator;
}

void RecordWriter::place_field(Index start) {
  const Index end = std::ssize(record_) - (layout_.separator == no_separator ? 0 : 1);
  // Columns count from the beginning of the line: with a line from 20, a field from 24 and a
  // record of 30 characters ending in a separator, the place runs from 4 to 9.
  const FieldPlace place{lines_in_record_, start - line_start_, end - line_start_};
  if (written_.count == 0) {
    written_.places.push_back(place);
  } else if (fields_in_record_ < std::ssize(written_.places)) {
    FieldPlace& first = written_.places[fields_in_record_];
    written_.fields_move |= first.line != place.line || first.first != place.first;
    first.end = std::max(first.end, place.end);
  }
  ++fields_in_record_;
}

void RecordWriter::end_line() {
  record_ += '\n';
  ++lines_in_record_;
  line_start_ = std::ssize(record_);
}

void RecordWriter::end_record() {
  // Looks at the record before its final newline is added. The longest length also leaves that
  // newline out, but includes separators and inner line ends.
  if (strings_in_record_ > 0) written_.some_are_no_data |= !check_drec(record_);
  written_.longest = std::max(written_.longest, std::ssize(record_));
  ++written_.count;
  record_ += '\n';
  out_.write(record_);
  record_.clear();
  cases_in_record_ = 0;
  strings_in_record_ = 0;
  fields_in_record_ = 0;
  lines_in_record_ = 0;
  line_start_ = 0;
}

}  // namespace zub
