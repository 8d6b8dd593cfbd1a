#pragma once

// Data files as a source of records: their columns as numbers, and their string fields.

#include <array>
#include <optional>
#include <vector>

#include "data/input/record_reader.h"
#include "data/input/record_source.h"

namespace zub {

/// A column that some expression refers to.
struct NeededColumn {
  int number;     ///< n of cn
  int first = 0;  ///< in fixed format its first character, counted from 1
  int last = 0;   ///< and its last
};

/// What to take from each record.
struct RecordFields {
  std::vector<NeededColumn> columns;  ///< in ascending order
  VariableList strings;               ///< the variables defined as str(a,b)
  bool fixed_format = false;
  Separators separators;
  MissingValueCodes codes;
};

class DataFileSource final : public RecordSource {
 public:
  DataFileSource(DataFiles files, RecordFields fields);

  RecordStatus read(RecordValues& values) override;
  std::string_view text(VariableId id) const override;
  bool has_more() override { return reader_.has_more(); }
  std::optional<Index> expected_records() const override { return reader_.expected_records(); }
  std::optional<Index> physical_records() const override;
  void prn_mval() const override;

 private:
  void copy_record(std::string_view record);
  void clear_str(VariableId id);

  // These give the number of the column that cannot be read, if there is one.
  std::optional<int> read_free_format(std::span<double> VCJVal);
  template <bool skip_runs, bool quick>
  std::optional<int> read_fields(std::span<double> VCJVal);
  std::optional<int> read_fixed_format(std::span<double> VCJVal);

  /// Reads the field at `at` into `value` the long way, and returns where the next one begins; null if it
  /// cannot be read.
  const char* read_field(const char* at, double& value);

  const char* skip_fields(const char* at, int count) const;
  const char* end_of_field(const char* at) const;
  std::optional<double> convert(std::string_view field);

  /// Columns that follow each other in the record, read without passing over fields between them.
  struct ColumnRun {
    int first;  ///< the number of the first column
    int count;
  };

  RecordReader reader_;
  RecordFields fields_;
  std::vector<ColumnRun> column_runs_;   ///< the columns of a free-format record, in ascending order
  std::array<bool, 256> ends_number_{};  ///< by character: a separator, or the line feed behind a record
  MissingValueCounts missing_;
  Array<char> RBuf;    ///< the record, two line feeds and room for looking ahead
  Index RBufALen = 0;  ///< the length of the record
  std::string RSBuf;   ///< the record before its string fields were blanked
};

}  // namespace zub
