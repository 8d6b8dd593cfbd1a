// esort: an external merge sort of text records on column keys.

#include "files/text/external_sort.h"

#include <algorithm>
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

std::string run_file_name(const std::string& run_name, Index run) {
  return run_name + "." + std::to_string(run);
}

/// Sorts a run and writes it to its file.
Status write_run(const Run& run, const std::string& name, const std::string& input_name) {
  const auto file = same_file(name, input_name) ? nullptr : OutputFile::open(name);
  if (!file) return fail("\nError: can't create a new temporary output file (%s)\n", name);
  if (shows_progress()) printfe("Sorting: %s\nWriting: %s\n", name, name);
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

/// Merges the sorted run files into `output`; the number of records written, or nothing after a message.
std::optional<Index> merge_runs(const std::string& run_name, Index runs, Writer& output,
                                std::span<const KeyRange> keys) {
  if (shows_progress()) printfe("\nMerging ...\n");
  std::vector<RunReader> readers(runs);
  Array<Index> heap;  // of the runs that have a current record
  for (Index k = 0; k < runs; ++k) {
    const std::string name = run_file_name(run_name, k);
    readers[k].file = InputFile::open(name);
    if (!readers[k].file) return fail("\nError: can't open temporary file (%s).\n", name);
    if (!advance(readers[k], keys)) return fail("Error: can't read temp file %s.\n", name);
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
    count_progress(++written, Progress::writing);
    if (advance(run, keys)) {
      std::push_heap(heap.begin(), heap.end(), comes_later);
    } else {
      if (run.file->failed()) return fail("Error: can't read temp file %s.\n", run.file->name());
      heap.pop_back();
    }
  }
  prn_message(written, true, Progress::writing);
  return written;
}

}  // namespace

std::optional<SortCounts> sort_records(InputFile& input, Writer& output, std::span<const KeyRange> keys,
                                       Index run_size, const std::string& run_name) {
  SortCounts counts;
  Run run(keys);
  for (run.fill(input, run_size, counts.records); run.size() > 0; run.fill(input, run_size, counts.records)) {
    if (failed(write_run(run, run_file_name(run_name, counts.runs), input.name()))) return std::nullopt;
    ++counts.runs;
  }
  prn_message(counts.records, true, Progress::reading);
  printf1("\nRead %d records.\n", counts.records);
  printf1("Number of temporary files: %d\n", counts.runs);
  const auto written = merge_runs(run_name, counts.runs, output, keys);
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
