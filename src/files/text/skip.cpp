// eskip: a text file without some of its columns.

#include "base/messages.h"
#include "files/commands.h"
#include "files/text/records.h"

namespace zub {
namespace {

using text_files::KeyRange;

/// Which columns, from 0, stay; all behind the highest range do.
std::vector<bool> columns_kept(std::span<const KeyRange> ranges) {
  std::vector<bool> kept(text_files::highest_column(ranges), true);
  for (const KeyRange& range : ranges) std::fill_n(kept.begin() + range.offset(), range.length(), false);
  return kept;
}

/// Writes the characters of the kept columns, then the line end.
void write_kept(Writer& out, std::string_view line, const std::vector<bool>& kept) {
  const std::string_view text = text_files::record_text(line);
  const Index marked = std::min(std::ssize(text), std::ssize(kept));
  for (Index column = 0; column < marked; ++column) {
    if (kept[column]) out.put(text[column]);
  }
  if (marked < std::ssize(text)) out.write(text.substr(marked));
  out.write(line.substr(text.size()));
  out.newline();
}

}  // namespace

Status eskip(Command& command) {
  using namespace text_files;
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm || failed(print_files("Skip columns.", *pm))) return Status::failed;
  printf1("Column ranges:");
  const auto ranges = key_ranges(pm->PMSK, "error in sk definition.\n");
  if (!ranges) return Status::failed;
  if (ranges->empty()) return fail(" need a valid definition with sk parameter.\n");
  newline();
  if (failed(check_record_length(record_length(*pm), highest_column(*ranges),
                                 "Inconsistent with sk definition.\n"))) {
    return Status::failed;
  }

  const std::vector<bool> kept = columns_kept(*ranges);
  Index records = 0;
  while (const auto line = pm->PMFdInput->read_line()) {
    write_kept(*pm->PMF1d, *line, kept);
    count_progress(++records, Progress::reading);
  }
  prn_message(records, true, Progress::reading);
  printf1("%d records written to: %s\n", records, pm->PMF1d->name());
  return Status::ok;
}

}  // namespace zub
