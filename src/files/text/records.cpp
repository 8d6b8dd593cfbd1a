/*
 * Supports the text commands in two phases. During setup, the key columns are parsed and held
 * against the record length, and errors come back as a failed status or an empty result. In the
 * record loop, keys are cut to a fixed width so that they compare character by character, and a
 * bad record ends the command by an exception.
 */
#include "files/text/records.h"

#include <algorithm>

#include "base/files.h"
#include "base/messages.h"

namespace zub::text_files {

void refuse_record(const std::string& message) {
  printf1("%s", message);
  throw RefusedInput{};
}

void refuse_unsorted(const std::string& name, Index earlier, Index later) {
  refuse_record(formatted("\nError: %s not sorted in ascending order.\nCheck records %d and %d.\n", name,
                          earlier, later));
}

std::string_view record_text(std::string_view line) {
  while (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

void append_key(std::string& key, std::string_view text, KeyRange range) {
  // The start is clamped because `substr` throws when it lies behind the end. For "abcd" and
  // columns 3..6, "cd" is present and two blanks fill the key.
  const std::string_view present =
      text.substr(std::min<std::size_t>(range.offset(), text.size()), range.length());
  key += present;
  key.append(range.length() - std::ssize(present), ' ');
}

std::optional<std::vector<KeyRange>> key_ranges(std::span<const int> sk, std::string_view reversed) {
  std::vector<KeyRange> ranges;
  // An odd number at the end is ignored, and an unset pair is skipped without ending the list.
  for (std::size_t i = 0; i + 1 < sk.size(); i += 2) {
    if (sk[i] < 1 || sk[i + 1] < 1) continue;
    if (sk[i + 1] < sk[i]) return fail("%s", reversed);
    ranges.push_back({sk[i], sk[i + 1]});
    printf1(" [%d,%d]", sk[i], sk[i + 1]);
  }
  return ranges;
}

int highest_column(std::span<const KeyRange> ranges) {
  int highest = 0;
  for (const KeyRange& range : ranges) highest = std::max(highest, range.to);
  return highest;
}

int record_length(const ParameterStore& pm) {
  constexpr int default_length = 1000;
  return pm.PMLEN < 1 ? default_length : pm.PMLEN;
}

Status check_record_length(int length, int highest, std::string_view inconsistent) {
  printf1("Max record length: %d\n", length);
  if (length < highest) return fail("%s", inconsistent);
  return Status::ok;
}

Status print_files(std::string_view title, const ParameterStore& pm) {
  print_title(title);
  printf1("Inputfile: %s\nOutputfile: ", pm.PMFdInput->name());
  if (!pm.PMF1d) return fail("need output file.\n");
  printf1("%s\n", pm.PMF1d->name());
  return Status::ok;
}

}  // namespace zub::text_files
