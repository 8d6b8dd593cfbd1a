/*
 * Cuts the decoded data of an archive member into records of a fixed length or into lines.
 * `get_rdat` supplies the data chunk by chunk, and the other methods take what they need from the
 * front of `chunk_`, so a record may span several chunks. An error in decoding is kept in
 * `failed_` and ends all further reading.
 */
#include "files/archive/logical_file.h"

#include <algorithm>
#include <utility>

#include "base/messages.h"

namespace zub {
namespace {

constexpr char end_of_text = 26;

}  // namespace

LogicalFileReader::LogicalFileReader(const LogicalFile& file)
    : file_(file), member_(*data_archive.ZOOFd, *file.member) {}

bool LogicalFileReader::get_rdat() {
  if (!chunk_.empty()) return true;
  if (failed_) return false;
  const std::optional<std::string_view> next = member_.next();
  if (!next) failed_ = true;
  chunk_ = next.value_or(std::string_view());
  return !chunk_.empty();
}

RecordEnd LogicalFileReader::get_record(std::string& record) {
  record.clear();
  // The mark is looked for only once, before the first record, and does not count towards the
  // length of that record.
  if (std::exchange(at_start_, false) && get_rdat() && chunk_.starts_with("\xEF\xBB\xBF"))
    chunk_.remove_prefix(3);
  if (file_.ZAFRLen == 0) return read_line(record);
  const std::size_t length = file_.ZAFRLen;
  // With a length of 80 and 30 bytes left in the chunk, 30 are taken here and 50 from the next
  // one.
  while (record.size() < length && get_rdat()) {
    const std::string_view part = chunk_.substr(0, length - record.size());
    record += part;
    chunk_.remove_prefix(part.size());
  }
  // Tested before the record is used, so the part read before an error is not passed on. At a
  // regular end a shorter last record still counts as one.
  if (failed_) return RecordEnd::error;
  return record.empty() ? RecordEnd::end_of_file : RecordEnd::record;
}

RecordEnd LogicalFileReader::read_line(std::string& record) {
  const std::size_t longest = data_archive.ZABLen;
  while (get_rdat()) {
    const std::size_t end = chunk_.find_first_of("\n\r");
    // Adds no more than one character beyond the limit, which is enough for the test below: with a
    // limit of 20000 and 19990 characters read, at most 11 are added.
    record += chunk_.substr(0, std::min(end, longest + 1 - std::min(longest + 1, record.size())));
    if (record.size() > longest) {
      printf1("\nError in retrieving file: %s\n", file_.ZAFNam);
      printf1("Can't find an end-of-record character.\n");
      printf1("Exceeded max record length: %d characters.\n", longest);
      return RecordEnd::error;
    }
    if (end == std::string_view::npos) {
      chunk_ = {};
      continue;
    }
    const bool carriage_return = chunk_[end] == '\r';
    chunk_.remove_prefix(end + 1);
    // The two characters of a CR LF may lie in different chunks, so the next one may have to be
    // decoded here. That can fail, hence the test that follows.
    if (carriage_return && get_rdat() && chunk_.front() == '\n') chunk_.remove_prefix(1);
    if (failed_) return RecordEnd::error;
    record += '\n';
    return RecordEnd::record;
  }
  if (failed_) return RecordEnd::error;
  if (record.empty()) return RecordEnd::end_of_file;
  if (record.size() == 1 && record[0] == end_of_text) return RecordEnd::end_of_file;
  printf1("\nError in retrieving file: %s\n", file_.ZAFNam);
  printf1("Can't find an end-of-record character.\n");
  printf1("Remaining characters: %d\nFound:", record.size());
  for (const char c : record) printf1(" %02x", static_cast<unsigned char>(c));
  printf1("\n\n");
  return RecordEnd::error;
}

Status LogicalFileReader::read_to_end() {
  // Emptying the chunk makes `get_rdat` decode the next one; unread data are dropped.
  for (chunk_ = {}; get_rdat(); chunk_ = {}) {
  }
  return failed_ ? Status::failed : Status::ok;
}

RecordEnd LogicalFileReader::get_drec(std::string& record) {
  for (;;) {
    const RecordEnd end = get_record(record);
    if (end != RecordEnd::record) return end;
    while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) record.pop_back();
    if (!record.empty()) return RecordEnd::record;
  }
}

}  // namespace zub
