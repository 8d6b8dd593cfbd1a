#pragma once

// The records of a logical file of the data archive, read from its start.

#include <string>

#include "files/archive/archive.h"
#include "files/zoo/member.h"

namespace zub {

/// How the reading of a record ended.
enum class RecordEnd { record, end_of_file, error };

class LogicalFileReader {
 public:
  /// The file must have been found in the archive.
  explicit LogicalFileReader(const LogicalFile& file);

  /// The next record: so many bytes, or a line whose terminator (LF, CR or CR LF) is stored as one line
  /// feed. A line longer than the longest record, or one that has no terminator, is an error, except a
  /// single character 26 at the end of the file. A UTF-8 byte-order mark at the start of the file is not
  /// part of the first record.
  RecordEnd get_record(std::string& record);

  /// The next record that holds more than line ends, without them.
  RecordEnd get_drec(std::string& record);

  /// Passes over the records that are left, so that the member is checked to its end.
  [[nodiscard]] Status read_to_end();

  const LogicalFile& file() const { return file_; }

 private:
  /// Makes sure that unread data are there, decoding the next chunk when none are left; false at the end
  /// or after an error.
  bool get_rdat();
  RecordEnd read_line(std::string& record);

  const LogicalFile& file_;
  zoo::MemberReader member_;
  std::string_view chunk_;
  bool failed_ = false;
  bool at_start_ = true;  ///< nothing has been read yet
};

}  // namespace zub
