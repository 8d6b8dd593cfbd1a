#pragma once

// The records of a series of data files, as text.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "data/input/record_source.h"

namespace zub {

/// The most that the lines of one record may hold before the last of them.
inline constexpr Index max_joined_length = 19990;

/// Which files to read and what makes a record in them.
struct DataFiles {
  std::vector<std::string> DFILFN;  ///< the names, in the order of reading
  int DRecLen = 0;                  ///< bytes of a physical record; 0 for lines
  int NMRec = 1;                    ///< physical records in a logical one
};

/// Reads one logical record after the other, passing over comments and empty records.
class RecordReader {
 public:
  explicit RecordReader(DataFiles files) : files_(std::move(files)) {}

  RecordStatus next();

  /// The current record without the line ends behind it. It is valid until the next call.
  std::string_view record() const { return record_; }

  /// Like `next`, but without a word.
  bool has_more();

  const DataFiles& files() const { return files_; }
  const std::string& file_name() const { return RFd->name(); }
  Index records_in_file() const { return NRec1; }
  Index records_in_all() const { return NRec; }

  /// About how many logical records the files hold, from the share of the last file that has been read;
  /// nothing while further files are to come or where the size of the file is not known.
  std::optional<Index> expected_records() const;

 private:
  RecordStatus open_next_file();
  RecordStatus read_bytes();
  RecordStatus read_lines();
  RecordStatus append_lines();

  DataFiles files_;
  std::unique_ptr<InputFile> RFd;  ///< the file being read
  std::size_t DFILNI = 0;          ///< which file comes next
  Index NRec = 0;                  ///< physical records read from all files
  Index NRec1 = 0;                 ///< those read from the current file
  std::string_view record_;
  std::string joined_lines_;
  bool quiet_ = false;
};

}  // namespace zub
