/*
 * Steps through the files in DFILFN and delivers one logical record at a time as a view. next
 * opens a file when RFd is empty, reads by bytes or by lines, and goes on to the following file
 * when one is exhausted. NRec and NRec1 advance in next alone, by NMRec for each complete logical
 * record.
 */
#include "data/input/record_reader.h"

#include "base/messages.h"

namespace zub {
namespace {

constexpr char end_of_file_mark = 26;  // Ctrl-Z
constexpr int nominal_buffer_length = 20000;

}  // namespace

RecordStatus RecordReader::next() {
  while (true) {
    if (!RFd) {
      if (const RecordStatus opened = open_next_file(); opened != RecordStatus::ready) return opened;
    }
    const RecordStatus status = files_.DRecLen > 0 ? read_bytes() : read_lines();
    if (status == RecordStatus::failed) return status;
    // Tested before the end of the file is acted on, so that a read error does not pass for a
    // normal end.
    if (RFd->failed()) {
      if (!quiet_) p_err(Message::unreadable_input_file);
      return RecordStatus::failed;
    }
    if (status == RecordStatus::exhausted) {
      RFd.reset();
      continue;
    }
    // Counted before check_drec can turn the record down, so that record numbers in messages match
    // positions in the file.
    NRec += files_.NMRec;
    NRec1 += files_.NMRec;
    if (!check_drec(record_)) continue;
    while (record_.back() == '\n' || record_.back() == '\r') record_.remove_suffix(1);
    return RecordStatus::ready;
  }
}

std::optional<Index> RecordReader::expected_records() const {
  if (!RFd || DFILNI != files_.DFILFN.size() || NRec1 == 0) return std::nullopt;
  const std::optional<std::int64_t> size = RFd->size();
  const std::int64_t read = RFd->tell();
  if (!size || read <= 0) return std::nullopt;
  // If 100 records took 10000 of 50000 bytes, this file should hold 500. With 300 from earlier
  // files that makes 800, or 400 logical records for NMRec 2.
  const double in_this_file =
      static_cast<double>(NRec1) * static_cast<double>(*size) / static_cast<double>(read);
  return static_cast<Index>((static_cast<double>(NRec - NRec1) + in_this_file) / files_.NMRec);
}

bool RecordReader::has_more() {
  // quiet_ is not reset afterwards, and the record found is used up.
  quiet_ = true;
  return next() == RecordStatus::ready;
}

RecordStatus RecordReader::open_next_file() {
  if (DFILNI == files_.DFILFN.size()) return RecordStatus::exhausted;
  const std::string& name = files_.DFILFN[DFILNI++];
  RFd = InputFile::open(name);
  NRec1 = 0;
  if (!quiet_) printf1("%s data file: %s\n", RFd ? "Reading" : "Can't open", name);
  return RFd ? RecordStatus::ready : RecordStatus::failed;
}

RecordStatus RecordReader::read_bytes() {
  const Index DRecLen1 = Index{files_.DRecLen} * files_.NMRec;  // the length of a logical record
  RFd->skip_byte_order_mark();
  record_ = RFd->read(DRecLen1);
  // With DRecLen 80 and NMRec 3 a logical record takes 240 bytes; a shorter remainder is dropped
  // and ends the file.
  if (std::ssize(record_) == DRecLen1) return RecordStatus::ready;
  if (!record_.empty() && !quiet_) {
    printf1("Warning: stopped with reading a logical record of less than %d bytes.\n", DRecLen1);
    printf1("Last physical record(s) (%d bytes) will be ignored.\n", record_.size());
  }
  return RecordStatus::exhausted;
}

RecordStatus RecordReader::read_lines() {
  const auto line = RFd->read_line();
  if (!line || line->starts_with(end_of_file_mark)) return RecordStatus::exhausted;
  // Taken apart, as it was stored: a load of the whole view at once would wait for both stores to finish.
  record_ = {line->data(), line->size()};
  return files_.NMRec > 1 ? append_lines() : RecordStatus::ready;
}

RecordStatus RecordReader::append_lines() {
  joined_lines_ = record_;
  for (int count = 1; count < files_.NMRec; ++count) {
    if (joined_lines_.ends_with('\r')) joined_lines_.pop_back();
    joined_lines_ += '\n';
    // The test comes before a further line is added, so the length of the last line is not limited
    // here.
    if (std::ssize(joined_lines_) > max_joined_length) {
      if (!quiet_) printf1("Error: exceeded max read buffer length (%d bytes).\n", nominal_buffer_length);
      return RecordStatus::failed;
    }
    const auto line = RFd->read_line();
    if (!line) {
      if (!quiet_) {
        printf1("Warning: input file does not contain a multiple of %d records.\n", files_.NMRec);
        printf1("Stopped with reading %d physical records from %s.\n", NRec1, file_name());
      }
      // Seven lines with NMRec 3 give two records. The seventh line is dropped and never counted,
      // so the message above says 6.
      return RecordStatus::exhausted;
    }
    joined_lines_ += *line;
  }
  record_ = joined_lines_;
  return RecordStatus::ready;
}

}  // namespace zub
