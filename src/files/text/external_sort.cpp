// esort: an external merge sort of text records on column keys.

#include "files/text/external_sort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>

#include "base/messages.h"
#include "files/commands.h"

namespace zub::text_files {
namespace {

/// The records of one run, held in memory.
class Run {
 public:
  explicit Run(std::span<const KeyRange> keys) : keys_(keys) {
    for (const KeyRange& range : keys) key_width_ += range.length();
  }

  Index size() const { return std::ssize(starts_) - 1; }

  /// Reads up to `most` records; `read` counts all records read so far.
  void fill(InputFile& input, Index most, Index& read) {
    text_.clear();
    keys_text_.clear();
    starts_.assign(1, 0);
    for (Index n = 0; n < most; ++n) {
      const auto line = input.read_line();
      if (!line) break;
      text_.insert(text_.end(), line->begin(), line->end());
      starts_.push_back(std::ssize(text_));
      key_.clear();
      for (const KeyRange& range : keys_) append_key(key_, record_text(*line), range);
      keys_text_.insert(keys_text_.end(), key_.begin(), key_.end());
      count_progress(++read, Progress::reading);
    }
  }

  /// The positions of the records in ascending order of their keys; equal keys keep their order.
  Array<Index> sorted() const {
    Array<Index> order(size());
    std::iota(order.begin(), order.end(), Index{0});
    const char* keys = keys_text_.data();
    const auto width = static_cast<std::size_t>(key_width_);
    std::stable_sort(order.begin(), order.end(), [&](Index a, Index b) {
      return std::memcmp(keys + a * key_width_, keys + b * key_width_, width) < 0;
    });
    return order;
  }

  /// Gives back the storage of the records, which a merge does not need.
  void release_storage() {
    release(text_);
    release(starts_);
    release(keys_text_);
  }

  std::string_view record(Index i) const {
    return {text_.data() + starts_[i], static_cast<std::size_t>(starts_[i + 1] - starts_[i])};
  }

 private:
  std::span<const KeyRange> keys_;
  Index key_width_ = 0;
  Array<char> text_;       ///< the records one after the other, without their '\n'
  Array<Index> starts_;    ///< where each record begins in `text_`, and behind the last one
  Array<char> keys_text_;  ///< the keys of the records, `key_width_` characters each
  std::string key_;
};

/// The most run files that are read at once. Merging in passes of so many keeps the open files far below
/// the usual limit of 1024, and their buffers at about a megabyte, whatever the number of runs.
constexpr Index most_open_runs = 16;

/// The run files on disk, each named `run_name` + "." + its number. They are temporary: every one that is
/// left goes when the sort ends, whether it succeeds or fails.
class RunFiles {
 public:
  RunFiles(std::string run_name, std::string input_name)
      : run_name_(std::move(run_name)), input_name_(std::move(input_name)) {}
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;
  ~RunFiles() {
    for (const std::string& name : on_disk_) std::remove(name.c_str());
  }

  /// Creates the next run file; nothing after a message.
  std::unique_ptr<OutputFile> create() {
    std::string name = run_name_ + "." + std::to_string(created_);
    auto file = same_file(name, input_name_) ? nullptr : OutputFile::open(name);
    if (!file) {
      printf1("\nError: can't create a new temporary output file (%s)\n", name);
      return nullptr;
    }
    ++created_;
    on_disk_.push_back(std::move(name));
    return file;
  }

  /// The names of the runs in the order of their records.
  const std::vector<std::string>& runs() const { return on_disk_; }

  /// Takes the first `count` runs off the list and off the disk.
  void remove_first(Index count) {
    for (Index i = 0; i < count; ++i) std::remove(on_disk_[i].c_str());
    on_disk_.erase(on_disk_.begin(), on_disk_.begin() + count);
  }

 private:
  std::string run_name_;
  std::string input_name_;
  Index created_ = 0;
  std::vector<std::string> on_disk_;
};

/// Sorts a run and writes it to a new run file.
Status write_run(const Run& run, RunFiles& files) {
  const auto file = files.create();
  if (!file) return Status::failed;
  if (shows_progress()) printfe("Sorting: %s\nWriting: %s\n", file->name(), file->name());
  for (const Index i : run.sorted()) {
    file->write(run.record(i));
    file->newline();
  }
  return file->close();
}

/// A run file being merged, with its current record.
struct RunReader {
  std::unique_ptr<InputFile> file;
  std::string_view record;  ///< valid until the next read
  std::string key;
};

/// Reads the next record of a run; false at its end.
bool advance(RunReader& run, std::span<const KeyRange> keys) {
  const auto line = run.file->read_line();
  if (!line) return false;
  run.record = *line;
  run.key.clear();
  for (const KeyRange& range : keys) append_key(run.key, record_text(*line), range);
  return true;
}

/// Merges the sorted runs of `names` into `output`, the earlier run first among equal keys; the number of
/// records written, or nothing after a message. `progress` counts the records of the sorted file.
std::optional<Index> merge_runs(std::span<const std::string> names, Writer& output,
                                std::span<const KeyRange> keys, bool progress) {
  std::vector<RunReader> readers(names.size());
  Array<Index> heap;  // of the runs that have a current record
  for (Index k = 0; k < std::ssize(names); ++k) {
    readers[k].file = InputFile::open(names[k]);
    if (!readers[k].file) return fail("\nError: can't open temporary file (%s).\n", names[k]);
    if (!advance(readers[k], keys)) return fail("Error: can't read temp file %s.\n", names[k]);
    heap.push_back(k);
  }
  // The heap's front is the run whose record comes first; among equal keys, the earlier run.
  const auto comes_later = [&](Index a, Index b) {
    const int order = readers[a].key.compare(readers[b].key);
    return order > 0 || (order == 0 && a > b);
  };
  std::make_heap(heap.begin(), heap.end(), comes_later);
  Index written = 0;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), comes_later);
    RunReader& run = readers[heap.back()];
    output.write(run.record);
    output.newline();
    ++written;
    if (progress) count_progress(written, Progress::writing);
    if (advance(run, keys)) {
      std::push_heap(heap.begin(), heap.end(), comes_later);
    } else {
      if (run.file->failed()) return fail("Error: can't read temp file %s.\n", run.file->name());
      heap.pop_back();
    }
  }
  return written;
}

/// Merges the runs, at most `most_open_runs` at a time, until few enough are left to be merged into
/// `output`; the number of records written, or nothing after a message.
std::optional<Index> merge_all(RunFiles& files, Writer& output, std::span<const KeyRange> keys) {
  if (shows_progress()) printfe("\nMerging ...\n");
  // Each pass merges the runs in groups of consecutive ones, so that equal keys keep their order.
  for (Index left = std::ssize(files.runs()); left > most_open_runs;) {
    for (Index group = 0; group < left; group += most_open_runs) {
      const Index count = std::min(most_open_runs, left - group);
      const auto merged = files.create();
      if (!merged) return std::nullopt;
      if (!merge_runs(std::span(files.runs()).first(count), *merged, keys, false)) return std::nullopt;
      if (failed(merged->close())) return std::nullopt;
      files.remove_first(count);
    }
    left = (left + most_open_runs - 1) / most_open_runs;
  }
  const auto written = merge_runs(files.runs(), output, keys, true);
  if (!written) return std::nullopt;
  prn_message(*written, true, Progress::writing);
  return written;
}

}  // namespace

std::optional<SortCounts> sort_records(InputFile& input, Writer& output, std::span<const KeyRange> keys,
                                       Index run_size, const std::string& run_name) {
  SortCounts counts;
  RunFiles files(run_name, input.name());
  Run run(keys);
  for (run.fill(input, run_size, counts.records); run.size() > 0; run.fill(input, run_size, counts.records)) {
    if (failed(write_run(run, files))) return std::nullopt;
    ++counts.runs;
  }
  run.release_storage();
  prn_message(counts.records, true, Progress::reading);
  printf1("\nRead %d records.\n", counts.records);
  printf1("Number of temporary files: %d\n", counts.runs);
  const auto written = merge_all(files, output, keys);
  if (!written) return std::nullopt;
  counts.records = *written;
  return counts;
}

}  // namespace zub::text_files

namespace zub {

Status esort(Command& command) {
  using namespace text_files;
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm || failed(print_files("External sort.", *pm))) return Status::failed;
  printf1("Sort keys:");
  const auto keys = key_ranges(pm->PMSK, "error in key definition.\n");
  if (!keys) return Status::failed;
  if (keys->empty()) return fail(" need a valid definition with sk parameter.\n");
  printf1("\nMax number of records: %d\n", pm->PMNOC);
  if (failed(check_record_length(record_length(*pm), highest_column(*keys),
                                 "Inconsistent with key definition.\n"))) {
    return Status::failed;
  }
  constexpr Index smallest_run = 100;
  const auto counts = sort_records(*pm->PMFdInput, *pm->PMF1d, *keys,
                                   std::max<Index>(pm->PMNOC, smallest_run), pm->PMF1d->name());
  if (!counts) return Status::failed;
  if (failed(pm->PMF1d->check())) return Status::failed;
  printf1("%d records written to: %s\n", counts->records, pm->PMF1d->name());
  return Status::ok;
}

}  // namespace zub
