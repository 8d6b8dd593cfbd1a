// eselect: the records of a text file whose key occurs in a key file.

#include <algorithm>

#include "base/messages.h"
#include "files/commands.h"
#include "files/text/records.h"

namespace zub {
namespace {

using text_files::KeyRange;

/// The distinct keys of a key file, in ascending order, each `width` characters.
class KeyTable {
 public:
  // Sorts views instead of moving characters, then packs the distinct keys: for width 3,
  // "bbbaaabbb" becomes "aaabbb".
  KeyTable(Array<char> keys, Index width) : width_(width) {
    const Index n = width > 0 ? std::ssize(keys) / width : 0;
    Array<std::string_view> all;
    all.reserve(n);
    for (Index i = 0; i < n; ++i) all.emplace_back(keys.data() + i * width, width);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // The views point into the parameter `keys`, which ends with the constructor, so the
    // characters are copied here.
    for (const std::string_view key : all) sorted_.insert(sorted_.end(), key.begin(), key.end());
    // One flag for each distinct key; `find` also takes the number of entries from this.
    used_.assign(all.size(), false);
  }

  /// The position of `key`, if present.
  std::optional<Index> find(std::string_view key) const {
    // Binary search in the half-open range from `low` to `high`. It depends on `compare` ordering
    // the keys just as the sort in the constructor did.
    Index low = 0, high = std::ssize(used_);
    while (low < high) {
      const Index middle = low + (high - low) / 2;
      const int order = entry(middle).compare(key);
      if (order == 0) return middle;
      if (order < 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return std::nullopt;
  }

  /// Whether the key at `position` has selected a record before; marks it as having done so.
  bool used(Index position) {
    const bool before = used_[position];
    used_[position] = true;
    return before;
  }

 private:
  std::string_view entry(Index i) const {
    return {sorted_.data() + i * width_, static_cast<std::size_t>(width_)};
  }

  Index width_;
  Array<char> sorted_;
  std::vector<bool> used_;
};

/// The keys in columns `range` of the records of `file`; nothing after a message when there are more than
/// `most`.
std::optional<Array<char>> read_keys(InputFile& file, KeyRange range, Index most) {
  Array<char> keys;
  std::string key;
  Index count = 0;
  while (const auto line = file.read_line()) {
    // Counts records, not distinct keys, so duplicates use up the limit as well.
    if (++count > most) return fail("Error: exceeded max number of keys.\n");
    key.clear();
    // Short records are padded with blanks, which keeps every key at the full width and lets
    // `KeyTable` split the text by position alone.
    text_files::append_key(key, text_files::record_text(*line), range);
    keys.insert(keys.end(), key.begin(), key.end());
  }
  return keys;
}

}  // namespace

// Loads all keys into memory first, then passes once through the input and looks up each record.
// Neither file has to be sorted, and the selected records keep their input order.
Status eselect(Command& command) {
  using namespace text_files;
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm || failed(print_files("Selection of records.", *pm))) return Status::failed;
  printf1("Selection keys: ");
  if (!pm->PMF2d) return fail("need a file.\n");
  printf1("%s\n", pm->PMF2d->name());
  printf1("Key definition:");
  const auto ranges = key_ranges(pm->PMSK, "error in sk definition.\n");
  if (!ranges) return Status::failed;
  // Order matters: the first pair is for the key file, the second for the input. Pairs with a
  // number below 1 were dropped and do not count.
  if (ranges->size() != 2) return fail("\nError: need exactly two keys.\n");
  const KeyRange in_key_file = (*ranges)[0], in_input = (*ranges)[1];
  // A lookup compares whole entries, so keys of different lengths could never be equal. Columns
  // 1..4 and 11..14 go together, both of length 4.
  if (in_key_file.length() != in_input.length()) return fail("Error: keys should have identical length.\n");
  newline();
  printf1("Max number of keys: %d\n", pm->PMNOC);
  if (failed(check_record_length(record_length(*pm), highest_column(*ranges),
                                 "Inconsistent with sk definition.\n"))) {
    return Status::failed;
  }

  auto keys = read_keys(*pm->PMF2d, in_key_file, pm->PMNOC);
  if (!keys) return Status::failed;
  // Divides evenly, as each key has exactly this length. The count includes duplicates and has to
  // come before `keys` is moved into the table.
  printf1("Read %d keys from %s\n", std::ssize(*keys) / in_key_file.length(), pm->PMF2d->name());
  if (shows_progress()) printfe("Sorting keys ...\n");
  KeyTable table(std::move(*keys), in_key_file.length());

  // With this option a key selects just the first record that has it; otherwise all of them.
  const bool once = pm->PMOPT == 2;
  Writer& out = *pm->PMF1d;
  Index records = 0, selected = 0;
  std::string key;
  while (const auto line = pm->PMFdInput->read_line()) {
    count_progress(++records, Progress::reading);
    key.clear();
    append_key(key, record_text(*line), in_input);
    const auto found = table.find(key);
    // `used` also sets the mark, so it is called only for a key that was found and only when
    // repeats are to be dropped.
    if (!found || (once && table.used(*found))) continue;
    out.write(*line);
    out.newline();
    ++selected;
  }
  prn_message(records, true, Progress::reading);
  if (failed(pm->PMF1d->check())) return Status::failed;
  printf1("%d records written to: %s\n", selected, pm->PMF1d->name());
  return Status::ok;
}

}  // namespace zub
