// eskip: a text file without some of its columns.

#include <algorithm>

#include "base/messages.h"
#include "files/commands.h"
#include "files/text/records.h"

namespace zub {
namespace {

using text_files::KeyRange;

/// The ranges in ascending order, those that overlap or touch joined.
std::vector<KeyRange> joined_ranges(std::vector<KeyRange> ranges) {
  // Ascending order means a range can only join the last one in the list, so one pass is enough.
  std::sort(ranges.begin(), ranges.end(), [](KeyRange a, KeyRange b) { return a.from < b.from; });
  std::vector<KeyRange> joined;
  for (const KeyRange& range : ranges) {
    // The + 1 joins ranges that merely touch: 1-3 and 4-6 become 1-6.
    if (!joined.empty() && Index{range.from} <= Index{joined.back().to} + 1) {
      // A range may lie inside the one before: after 1-9, the range 2-4 must leave the end at 9.
      joined.back().to = std::max(joined.back().to, range.to);
    } else {
      joined.push_back(range);
    }
  }
  return joined;
}

/// Writes the characters outside the ranges, then the line end.
void write_kept(Writer& out, std::string_view line, std::span<const KeyRange> skipped) {
  // The last write below relies on this text being the front part of the line.
  const std::string_view text = text_files::record_text(line);
  std::size_t at = 0;
  for (const KeyRange& range : skipped) {
    const auto from = static_cast<std::size_t>(range.offset());
    // Later ranges begin even further right, so none of them can touch this record.
    if (from >= text.size()) break;
    // The ranges must be ascending and disjoint, or the unsigned difference would wrap. With
    // "abcdefgh", offset 2 and length 2, this writes "ab", and "efgh" is left for after the loop.
    out.write(text.substr(at, from - at));
    at = from + range.length();
  }
  // A range may reach beyond a short record; substr would throw for a start past the end.
  if (at < text.size()) out.write(text.substr(at));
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

  const std::vector<KeyRange> skipped = joined_ranges(*ranges);
  Index records = 0;
  while (const auto line = pm->PMFdInput->read_line()) {
    write_kept(*pm->PMF1d, *line, skipped);
    count_progress(++records, Progress::reading);
  }
  prn_message(records, true, Progress::reading);
  // The count is reported only once the output has passed this check.
  if (failed(pm->PMF1d->check())) return Status::failed;
  printf1("%d records written to: %s\n", records, pm->PMF1d->name());
  return Status::ok;
}

}  // namespace zub
