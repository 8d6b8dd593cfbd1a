// emerge: each record of a sorted text file followed by the matching records of sorted merge files.

#include <algorithm>

#include "base/messages.h"
#include "files/commands.h"
#include "files/text/records.h"

namespace zub {
namespace {

using text_files::KeyRange;

/// A merge file and where the reading has got to.
struct MergeSource {
  InputFile* file;
  KeyRange own_key;         ///< i1..i2
  Index width = 0;          ///< of its first record, the width of the records that it fills
  std::string record;       ///< the current one, without its line end
  std::string key;          ///< its key
  Index record_number = 0;  ///< of the current one, from 1
  bool exhausted = false;
  Index matched = 0;
};

/// Reads the next record of a merge file; false at its end.
bool advance(MergeSource& source) {
  const auto line = source.file->read_line();
  if (!line) return false;
  source.record = text_files::record_text(*line);
  source.key.clear();
  text_files::append_key(source.key, source.record, source.own_key);
  ++source.record_number;
  return true;
}

/// Moves `source` to its first record whose key is not smaller than `key`, and writes that record if its key
/// is `key`, or else the fill characters.
void write_match(Writer& out, MergeSource& source, std::string_view key, char fill) {
  if (source.width == 0) return;
  while (!source.exhausted && source.key < key) {
    const std::string previous = source.key;
    if (!advance(source)) {
      source.exhausted = true;
    } else if (source.key < previous) {
      text_files::refuse_unsorted(source.file->name(), source.record_number - 1, source.record_number);
    }
  }
  if (!source.exhausted && source.key == key) {
    out.write(source.record);
    ++source.matched;
  } else {
    out.repeat(fill, source.width);
  }
}

/// Prints the pairs of key columns and checks them: all of one length, and the same columns of the input
/// file for every merge file.
Status check_keys(std::span<const MergeFile> files, const std::string& input, Index name_width) {
  const MergeFile& first = files.front();
  const auto length_of = [](int from, int to) { return Index{to} - from + 1; };
  const Index length = length_of(first.MFJ1, first.MFJ2);
  for (const MergeFile& entry : files) {
    printf1("Merging: %-*s [%2d-%2d] with %s [%2d-%2d]\n", name_width, entry.file->name(), entry.MFI1,
            entry.MFI2, input, entry.MFJ1, entry.MFJ2);
    if (entry.MFI1 < 1 || entry.MFJ1 < 1 || length_of(entry.MFI1, entry.MFI2) != length ||
        entry.MFJ1 != first.MFJ1 || entry.MFJ2 != first.MFJ2 || length < 1) {
      return fail("Error in key definitions.\n");
    }
  }
  return Status::ok;
}

}  // namespace

Status emerge(Command& command) {
  using namespace text_files;
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm || failed(print_files("Merging files.", *pm))) return Status::failed;
  const std::vector<MergeFile>& files = pm->merge_files;
  if (files.empty()) return fail("Error: need at least one file for merging.\n");
  InputFile& input = *pm->PMFdInput;
  Index name_width = 0;
  for (const MergeFile& entry : files) name_width = std::max(name_width, std::ssize(entry.file->name()));
  if (failed(check_keys(files, input.name(), name_width))) return Status::failed;
  const KeyRange input_key{files.front().MFJ1, files.front().MFJ2};
  int highest = 0;
  for (const MergeFile& entry : files) highest = std::max({highest, entry.MFI2, entry.MFJ2});
  if (failed(check_record_length(record_length(*pm), highest, "Inconsistent with key definitions.\n"))) {
    return Status::failed;
  }

  std::vector<MergeSource> sources;
  for (const MergeFile& entry : files) {
    MergeSource& source = sources.emplace_back(MergeSource{entry.file, {entry.MFI1, entry.MFI2}});
    if (!advance(source)) return fail("Error: can't read from %s.\n", entry.file->name());
    source.width = std::ssize(source.record);
  }

  const char fill = pm->PMMFlg ? static_cast<char>('0' + (pm->PMM % 10 + 10) % 10) : ' ';
  const char separator = pm->XSEPC;
  Writer& out = *pm->PMF1d;
  Index records = 0, written = 0, skipped = 0;
  std::string key, previous_key;
  Index previous_record = 0;
  while (const auto line = input.read_line()) {
    count_progress(++records, Progress::reading);
    const std::string_view record = record_text(*line);
    if (std::ssize(record) < input_key.to) {
      ++skipped;
      continue;
    }
    key.assign(record.substr(input_key.offset(), input_key.length()));
    if (previous_record > 0 && key < previous_key) refuse_unsorted(input.name(), previous_record, records);
    out.write(record);
    if (separator != no_separator) out.put(separator);
    for (MergeSource& source : sources) {
      write_match(out, source, key, fill);
      if (separator != no_separator) out.put(separator);
    }
    out.newline();
    ++written;
    std::swap(key, previous_key);
    previous_record = records;
  }
  prn_message(records, true, Progress::reading);

  printf1("\nRead %8d records from: %s\n", records, input.name());
  for (const MergeSource& source : sources) {
    printf1("Read %8d records from: %-*s  matched: %d\n", source.record_number, name_width,
            source.file->name(), source.matched);
  }
  if (failed(pm->PMF1d->check())) return Status::failed;
  printf1("\n%d records written to: %s\n", written, pm->PMF1d->name());
  if (skipped > 0) {
    printf1("\nWarning: skipped %d records from %s\n", skipped, input.name());
    printf1("         that have record length less than %d.\n", input_key.to);
  }
  return Status::ok;
}

}  // namespace zub
