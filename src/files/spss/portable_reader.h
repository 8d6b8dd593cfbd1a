#pragma once

// Reading an SPSS portable file. Its lines of 80 columns make one stream of characters: a header, then
// records that each begin with a tag character and hold fields of base-30 numbers and strings.
//
//   PortableReader reader(portable_stream(contents, pm.PMLEN), variable_table.MaxNV);
//   const std::optional<PortableDictionary> dictionary = reader.read_dictionary();
//   ... reader.next(values) until it answers NextCase::end ...

#include <optional>
#include <string>

#include "files/foreign/case_source.h"

namespace zub {

/// The lines of a file's contents, each cut or padded with blanks to 80 characters and without its line
/// end; the stream ends with the file's last character. With a record length of 80, 81 or 82 the file is
/// read in fixed records of that many bytes instead.
std::string portable_stream(std::string_view contents, int record_length);

struct PortableDictionary {
  std::vector<ForeignVariable> variables;
  Index unknown_formats = 0;  ///< variables whose write format is neither A nor F
};

class PortableReader final : public CaseSource {
 public:
  /// A dictionary may describe at most `max_variables` variables.
  PortableReader(std::string stream, int max_variables)
      : stream_(std::move(stream)), max_variables_(max_variables) {}

  /// Reads and prints the header and the records before the data, and stops at the first case.
  std::optional<PortableDictionary> read_dictionary();

  NextCase next(std::span<ForeignValue> values) override;
  void rewind() override {
    at_ = data_start_;
    truncated_ = false;
  }

  /// Whether the data end with the tag 'Z', as they should.
  bool ends_properly() const { return peek() == 'Z'; }

 private:
  bool at_end() const { return at_ >= std::ssize(stream_); }
  char peek() const { return at_end() ? '\0' : stream_[at_]; }
  bool accept(char tag);

  // A field that runs into the end of the stream sets `truncated_` and gives nothing, without a message;
  // in the data, the case that it belongs to is cut off.
  std::optional<int> inum();
  struct Real {
    double value;
    bool missing;
  };
  std::optional<Real> dnum();
  std::optional<std::string_view> getstr();
  Failure digit_err(Index start) const;
  Failure damaged() const;

  // The same, for the dictionary, where the end of the stream is an error too.
  std::optional<int> integer_field();
  std::optional<Real> real_field();
  std::optional<std::string_view> text_field();

  Status read_header();
  Status read_variable(Index number, PortableDictionary& dictionary);
  Status read_value_labels(PortableDictionary& dictionary);
  Status read_documents();

  std::string stream_;
  int max_variables_;
  bool truncated_ = false;
  Index at_ = 0;          ///< the next character to be read
  Index data_start_ = 0;  ///< behind the tag 'F'
  std::vector<bool> is_string_;
};

}  // namespace zub
