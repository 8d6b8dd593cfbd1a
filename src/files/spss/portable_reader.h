#pragma once

// Reading an SPSS portable file. Its lines of 80 columns make one stream of characters: a header, then
// records that each begin with a tag character and hold fields of base-30 numbers and strings.
//
//   PortableReader reader(file, pm.PMLEN, variable_table.MaxNV);
//   const std::optional<PortableDictionary> dictionary = reader.read_dictionary();
//   ... reader.next(values) until it answers NextCase::end ...

#include <optional>
#include <string>

#include "base/array.h"
#include "base/files.h"
#include "files/foreign/case_source.h"

namespace zub {

struct PortableDictionary {
  std::vector<ForeignVariable> variables;
  Index unknown_formats = 0;  ///< variables whose write format is neither A nor F
};

class PortableReader final : public CaseSource {
 public:
  /// Reads `file` from its start through a window of the stream, never the file whole: each line, cut or
  /// padded with blanks to 80 characters and without its line end, and the stream ends with the file's
  /// last character. With a record length of 80, 81 or 82 the file is read in fixed records of that many
  /// bytes instead. A dictionary may describe at most `max_variables` variables.
  PortableReader(InputFile& file, int record_length, int max_variables)
      : file_(file), record_length_(record_length), max_variables_(max_variables) {}

  /// Reads and prints the header and the records before the data, and stops at the first case.
  std::optional<PortableDictionary> read_dictionary();

  NextCase next(std::span<ForeignValue> values) override;
  void rewind() override;

  /// Whether the data end with the tag 'Z', as they should.
  bool ends_properly() { return peek() == 'Z'; }

 private:
  /// Where a line of the file begins, in the stream and in the file.
  struct LineStart {
    std::int64_t stream;
    std::int64_t file;
  };

  /// Makes the window hold `reach` characters from the read position on, or all that the stream has left.
  /// Views of the window are valid until the next call.
  void ensure(Index reach);
  /// Adds the next line to the window; false at the end of the file.
  bool add_line();

  bool at_end() {
    ensure(1);
    return at_ >= std::ssize(window_);
  }
  char peek() { return at_end() ? '\0' : window_[at_]; }
  bool accept(char tag);
  /// The window as text.
  std::string_view text() const { return {window_.data(), window_.size()}; }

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
  /// For a field that reaches the end of the window: cut off when the stream ends there, else too long to
  /// be a field, which is an error.
  void cut_by_end(Index start);

  // The same, for the dictionary, where the end of the stream is an error too.
  std::optional<int> integer_field();
  std::optional<Real> real_field();
  std::optional<std::string_view> text_field();

  Status read_header();
  Status read_variable(Index number, PortableDictionary& dictionary);
  Status read_value_labels(PortableDictionary& dictionary);
  Status read_documents();

  InputFile& file_;
  int record_length_;
  int max_variables_;
  Array<char> window_;             ///< a part of the stream
  std::int64_t window_start_ = 0;  ///< where it begins in the stream
  Index at_ = 0;                   ///< the next character to be read, in the window
  Index held_blanks_ = 0;    ///< the padding of the lines behind the window, which counts once text follows
  bool file_ended_ = false;  ///< every line is in the window or behind it
  std::vector<LineStart> lines_;        ///< of the lines that the window holds, and of the one before
  std::optional<LineStart> data_line_;  ///< the line with the tag 'F'
  std::int64_t data_start_ = 0;         ///< behind the tag 'F', in the stream
  bool lost_data_ = false;              ///< the file could not go back to the first case
  bool truncated_ = false;
  std::vector<bool> is_string_;
  std::string strings_;                                ///< the characters of the string values of a case
  std::vector<std::pair<Index, Index>> string_spans_;  ///< where each of them lies in `strings_`
};

}  // namespace zub
