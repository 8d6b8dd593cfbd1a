#pragma once

// Cases as the records of a text file, for pdata and for nvar with df=.

#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "store/variables.h"

namespace zub {

struct RecordLayout {
  VariableList variables;
  char separator = ' ';      ///< follows every value
  bool zero_padded = false;  ///< numbers get leading zeros
  int cases_per_record = 1;
  int values_per_line = 0;  ///< after so many values of one case a new line begins; 0 for never
  /// For each variable, the width to which its numbers are padded with blanks on their left, so that they
  /// stand in the same columns of every record; empty for no padding.
  std::vector<Index> column_widths;

  /// The format in which a numeric variable is written.
  NumberFormat format_of(VariableId id) const;

  /// Whether a new line begins within a case, behind the variable at this position of the list.
  bool breaks_line_after(Index position) const;
};

/// For each variable of `layout`, the length of the longest text of its numbers among `cases`; 0 for a
/// string.
std::vector<Index> widest_numbers(const RecordLayout& layout, std::span<const int> cases);

/// For each variable of `layout`, the length of the longest text that its numbers can have, where its storage
/// code bounds it; 0 for a string and for a real in fixed or exponent notation, which has the width of its
/// format unless it outgrows it.
std::vector<Index> widest_possible_numbers(const RecordLayout& layout);

/// Where a field stands in every record.
struct FieldPlace {
  Index line;   ///< of the record, from 0
  Index first;  ///< the column of that line where the field begins, from 0
  Index end;    ///< the column behind its longest value
};

/// What a description has to know about the records that were written.
struct WrittenRecords {
  Index count = 0;
  std::vector<Index> string_starts;  ///< where the strings of the first record begin, counted from 0
  bool strings_move = false;         ///< they begin elsewhere in another record
  bool some_are_no_data = false;     ///< a record would be read as a comment, as empty or as two
  bool last_is_short = false;        ///< the last record holds fewer cases than the others
  Index longest = 0;                 ///< characters of the longest record
  std::vector<FieldPlace> places;    ///< of the fields of a record, in their order
  bool fields_move = false;  ///< a field begins elsewhere in another record, or a string breaks a line
  bool strings_are_not_words = false;  ///< a string is empty or holds a blank, a comma or a quote
};

class RecordWriter {
 public:
  RecordWriter(Writer& out, RecordLayout layout);

  void write_case(Index current_case);

  /// Ends a record that is not full.
  void finish();

  const RecordLayout& layout() const { return layout_; }
  const WrittenRecords& written() const { return written_; }

 private:
  struct Field {
    VariableId id;
    bool is_string;
    bool ends_line;
    NumberFormat format;
    Index width;  ///< of the number's column; 0 for none
  };

  void append_string(std::string_view text);
  void end_line();
  void end_record();

  /// Notes where the field that began at `start` of the record stands.
  void place_field(Index start);

  Writer& out_;
  RecordLayout layout_;
  std::vector<Field> fields_;
  WrittenRecords written_;
  std::string record_;
  int cases_in_record_ = 0;
  Index strings_in_record_ = 0;
  Index fields_in_record_ = 0;
  Index lines_in_record_ = 0;  ///< that are complete
  Index line_start_ = 0;       ///< where the current line of the record begins
};

}  // namespace zub
