#pragma once

// Where nvar gets its records from: data files, or the data archive that a higher layer provides.

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/status.h"
#include "data/input/fields.h"
#include "store/variables.h"

namespace zub {

enum class RecordStatus { ready, exhausted, failed };

/// The numbers of the current record, where expressions look for them.
struct RecordValues {
  Array<double> VCJVal;  ///< the columns: c1 is entry 1
  Array<double> AVVAL;   ///< the archive variables, by their slots
};

class RecordSource {
 public:
  virtual ~RecordSource() = default;

  /// The number of records, if it is known beforehand.
  virtual std::optional<int> record_count() const { return std::nullopt; }

  /// About how many records there are in all, judged by what has been read, where the source can tell.
  virtual std::optional<Index> expected_records() const { return std::nullopt; }

  /// Reads the next record and enters its numbers into `values`, which has room for them. Reports failures.
  virtual RecordStatus read(RecordValues& values) = 0;

  /// The field of a string variable in the current record; it may be shorter than the variable.
  virtual std::string_view text(VariableId id) const = 0;

  /// Whether a further record exists. Prints and counts nothing; no reading may follow.
  virtual bool has_more() = 0;

  /// After the last record that is taken: reads what remains where only the whole shows that the records
  /// were read right, as a checksum does. Reports a failure.
  [[nodiscard]] virtual Status check_rest() { return Status::ok; }

  /// The lines read, when a record consists of several.
  virtual std::optional<Index> physical_records() const { return std::nullopt; }

  /// Prints how many fields held no number.
  virtual void prn_mval() const = 0;
};

/// What an nvar command wants of the data archive.
struct ArchiveRequest {
  VariableList variables;  ///< those defined as A:name
  Separators separators;
  MissingValueCodes codes;
  bool ARCDICFlg = false;  ///< show all lines of their descriptions
};

/// Announces and makes the search for the variables in the archive, gives them their types, storage codes
/// and print formats, and returns the records of their data file; null after an error message.
using ArchiveSearch = std::unique_ptr<RecordSource> (*)(const ArchiveRequest& request);

/// To be called by the owner of the data archive when it opens one, and with null when it closes it.
void set_archive_search(ArchiveSearch search);

/// Null while there is no data archive.
ArchiveSearch archive_search();

}  // namespace zub
