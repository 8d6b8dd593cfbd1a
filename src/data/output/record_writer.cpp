#include "data/output/record_writer.h"

#include "base/scanner.h"
#include "store/data_access.h"

namespace zub {

NumberFormat RecordLayout::format_of(VariableId id) const {
  const NumberStyle style = zero_padded ? NumberStyle::zero_padded : NumberStyle::plain;
  return variable(id).VPFmt.with_separator(separator).with_style(style);
}

bool RecordLayout::breaks_line_after(Index position) const {
  return values_per_line > 0 && (position + 1) % values_per_line == 0 && position + 1 < std::ssize(variables);
}

RecordWriter::RecordWriter(Writer& out, RecordLayout layout) : out_(out), layout_(std::move(layout)) {
  for (const VariableId id : layout_.variables) {
    const bool ends_line = layout_.breaks_line_after(std::ssize(fields_));
    fields_.push_back({id, variable(id).is_string(), ends_line, layout_.format_of(id)});
  }
}

void RecordWriter::write_case(Index current_case) {
  for (const Field& field : fields_) {
    if (field.is_string) {
      append_string(get_str(field.id, current_case));
    } else {
      field.format.append(record_, get_data(field.id, current_case));
    }
    if (field.ends_line) record_ += '\n';
  }
  if (++cases_in_record_ == layout_.cases_per_record) end_record();
}

void RecordWriter::finish() {
  if (cases_in_record_ == 0) return;
  written_.last_is_short = true;
  end_record();
}

void RecordWriter::append_string(std::string_view text) {
  if (written_.count == 0) written_.string_starts.push_back(std::ssize(record_));
  written_.strings_move |= written_.string_starts[strings_in_record_++] != std::ssize(record_);
  written_.some_are_no_data |= text.find('\n') != std::string_view::npos;
  record_ += text;
  if (layout_.separator != no_separator) record_ += layout_.separator;
}

void RecordWriter::end_record() {
  if (strings_in_record_ > 0) written_.some_are_no_data |= !check_drec(record_);
  written_.longest = std::max(written_.longest, std::ssize(record_));
  ++written_.count;
  record_ += '\n';
  out_.write(record_);
  record_.clear();
  cases_in_record_ = 0;
  strings_in_record_ = 0;
}

}  // namespace zub
