#pragma once

// Reading a Stata file: its dictionary, then its records one by one. Every count and length of the file is
// checked before it is used.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "files/foreign/case_source.h"
#include "files/stata/format.h"

namespace zub::stata {

/// A variable as the dictionary describes it.
struct FileVariable {
  unsigned char type;        ///< the type byte
  std::string name;          ///< as the file has it
  std::string format;        ///< such as %9.0g
  std::string value_labels;  ///< the name of its table of value labels; empty for none
  std::string label;

  int string_width() const { return string_length(type).value_or(0); }
  bool is_string() const { return string_width() > 0; }
};

struct Dictionary {
  Release release;
  ByteOrder HILO;      ///< the order of the bytes in numbers
  std::int64_t cases;  ///< as the header gives it
  std::string data_label;
  std::vector<FileVariable> variables;
  Index record_length = 0;      ///< bytes of one record
  std::int64_t data_start = 0;  ///< where the first record begins
};

/// Reads the header, the dictionary and the expansion fields, so that the file stands at the first record,
/// and prints what it finds. Refuses more variables than `most_variables`.
std::optional<Dictionary> read_dictionary(InputFile& file, int most_variables);

/// A numeric value of a record.
struct Number {
  double value;
  bool missing;
};

/// Decodes the values of records in the byte order of the file.
class RecordDecoder {
 public:
  explicit RecordDecoder(const Dictionary& dictionary);

  /// The value of variable `j` in `record`, which holds `record_length` bytes.
  Number number(std::span<const char> record, Index j) const;

  /// The text of string variable `j` up to its first NUL.
  std::string_view text(std::span<const char> record, Index j) const;

 private:
  const Dictionary& dictionary_;
  std::vector<Index> offsets_;  ///< where each value begins in a record
};

/// The records as cases, as many as the header promises.
class StataCases final : public CaseSource {
 public:
  StataCases(InputFile& file, const Dictionary& dictionary)
      : file_(file), dictionary_(dictionary), decoder_(dictionary) {}

  NextCase next(std::span<ForeignValue> values) override;
  void rewind() override;

  /// Whether the file ended inside a record.
  bool ended_early() const { return ended_early_; }

 private:
  InputFile& file_;
  const Dictionary& dictionary_;
  RecordDecoder decoder_;
  std::int64_t read_ = 0;
  std::string record_;
  bool ended_early_ = false;
};

/// The value labels of the tables that follow the data, for each variable that names a table; the file must
/// hold all records. Reports damaged tables, and keeps what was read before them.
std::vector<std::vector<ValueLabel>> read_value_labels(InputFile& file, const Dictionary& dictionary);

/// A print format of the file: the numbers w.d behind the '%' and the letter after them.
struct FileFormat {
  int width = 0;  ///< negative for the exponent form
  int decimals = 0;
  char kind = 0;  ///< 'g', 'f', 'e', 's' or another letter; 0 for a format of another form
};

FileFormat read_format(std::string_view text);

}  // namespace zub::stata
