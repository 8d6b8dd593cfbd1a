#pragma once

// Reading an SPSS system file (.sav): a header, a dictionary of records that begin with their type, and
// the cases as 8-byte elements, plain or compressed into one-byte codes. Numbers are little-endian.
//
//   SystemReader reader(file, variable_table.MaxNV);
//   const std::optional<SystemDictionary> dictionary = reader.read_dictionary();
//   ... reader.next(values) until it answers NextCase::end ...

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/files.h"
#include "files/foreign/case_source.h"

namespace zub {

/// The labels of a value-label record and the variables, counted from 0, that it names.
struct LabelSet {
  std::vector<ValueLabel> labels;
  std::vector<Index> variables;
};

struct SystemDictionary {
  std::vector<ForeignVariable> variables;
  std::vector<LabelSet> label_sets;
  bool compressed = false;
  std::int32_t announced_cases = -1;  ///< the number of cases that the header gives, negative for none
};

class SystemReader final : public CaseSource {
 public:
  /// Reads `file` from its start, through its buffer: the file is never held whole. A dictionary may
  /// describe at most `max_variables` variables.
  SystemReader(InputFile& file, int max_variables) : file_(file), max_variables_(max_variables) {}

  /// Reads and prints the header, reads the dictionary and stops at the first case.
  std::optional<SystemDictionary> read_dictionary();

  NextCase next(std::span<ForeignValue> values) override;
  void rewind() override;

 private:
  /// Where the values of a variable lie in a case.
  struct Layout {
    Index first_element;
    Index elements;
    int width;  ///< 0 for a number
  };

  std::optional<std::int32_t> sav_geti();
  std::optional<double> sav_getd();
  /// The next `count` bytes, valid until the next read.
  std::optional<std::string_view> rd_dat(Index count);
  /// Passes over `count` bytes.
  Status skip(Index count);

  Status read_header();
  Status read_variable(SystemDictionary& dictionary, std::vector<Index>& variable_of_element);
  Status read_value_labels(SystemDictionary& dictionary, const std::vector<Index>& variable_of_element);
  Status skip_documents();
  Status read_extension();
  /// Adds the codes of the record of long strings' missing values to their variables.
  void add_long_string_missing(SystemDictionary& dictionary) const;

  /// The next code of a compressed case, passing over those that mean nothing; a negative number when the
  /// file ends before it.
  int next_code();

  /// How reading an element ended.
  enum class Element {
    read,
    end,      ///< the code for the end of the data
    no_more,  ///< the file ends before the element
    cut,      ///< the file ends inside the element, or between its code and its bytes
  };

  /// The next element of a case, as a number and as its 8 bytes.
  Element read_element(double& number, Missing& missing, std::string_view& text);

  InputFile& file_;
  int max_variables_;
  double bias_ = 100;
  bool compressed_ = false;
  Index elements_ = 0;  ///< 8-byte elements of a case
  std::int32_t announced_cases_ = -1;
  std::int64_t data_start_ = 0;  ///< where the first case begins in the file
  bool lost_data_ = false;       ///< the file could not go back to its first case
  std::vector<Layout> layouts_;
  std::vector<std::string> short_names_;  ///< of the variables, as the file gives them
  std::string long_names_;                ///< the record of long names
  std::string long_string_missing_;       ///< the record of long strings' missing values
  std::array<unsigned char, 8> codes_{};
  int codes_read_ = 8;   ///< the codes of the block in `codes_`: fewer than 8 where the file ends inside it
  int next_code_ = 8;    ///< the first unused of `codes_`
  bool ended_ = false;   ///< the code for the end of the data was read
  std::string strings_;  ///< the characters of the string values of a case
};

}  // namespace zub
