#pragma once

// Description files: command files whose one nvar command reads back a data file that zub has written.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "store/variables.h"

namespace zub {

/// How a line of a description writes its column number.
enum class ColumnStyle {
  plain,         ///< "c7,"
  spaced,        ///< "c7 ," and "c12 ,"
  two_places,    ///< "c7 ," and "c12,"
  three_places,  ///< "c7  ," and "c12 ,"
};

/// Writes the description of a data file, one column after the other:
///
///   DescriptionWriter description(file, data_file.name(), records);
///   description.column("ID   [6.0]", "id number");
///   description.column("TS   " + format_part(format), "starting time");
///   description.column(declaration(id));
///   description.finish();
///
/// A description of many variables holds several nvar commands, each short enough for the default command
/// buffer. The later ones read their columns from the same data file and add them to the data matrix that
/// the first one made. So that they count the fields of a record as the first one does, they blank the
/// strings described before them with stand-in string variables, which a clear command deletes again.
class DescriptionWriter {
 public:
  /// Begins the nvar command; with `written_by`, below the line "# data written by ... command.".
  DescriptionWriter(OutputFile& out, std::string_view data_file, Index records,
                    std::string_view written_by = {});

  /// Applies to the columns that follow.
  void set_style(ColumnStyle style) { style_ = style; }

  /// Describes the next column: "  DECLARATION = c7, # COMMENT".
  void column(std::string_view declaration, std::string_view comment = {});

  /// Passes over a column that holds no variable.
  void skip_column() { ++columns_; }

  /// An option of the nvar command: "  NAME = VALUE,". Options that come before the first variable are
  /// repeated in every further nvar command of the description.
  void element(std::string_view name, std::string_view value);

  /// A string variable of the characters `first` to `last` (from 1) of each record:
  /// "  DECLARATION = str(first,last),".
  void string_field(std::string_view declaration, Index first, Index last);

  /// Ends the command and, once the file is written, says where.
  void finish();

  /// Whether every nvar command of the description fits into the default command buffer.
  bool fits() const { return fits_; }

 private:
  /// Characters of a record that a string variable holds.
  struct StringPlace {
    Index first;
    Index last;
  };

  /// The declaration, with a name that no earlier column has.
  std::string unique(std::string_view declaration);

  /// Writes the line of a variable, in a further nvar command when the current one would grow too long.
  void variable_line(std::string_view line);

  /// Ends an nvar command and deletes its stand-ins.
  void end_command();

  /// The beginning of a further nvar command, with its options and the stand-ins, whose names it adds to
  /// `stand_ins`.
  std::string opening(std::vector<std::string>& stand_ins) const;

  void write(std::string_view text);

  OutputFile& out_;
  ColumnStyle style_ = ColumnStyle::plain;
  Index columns_ = 0;
  std::set<std::string> names_;         ///< of the columns described so far
  std::set<std::string> string_names_;  ///< of the string variables described so far
  std::vector<StringPlace> strings_;    ///< where those stand
  std::vector<std::string> stand_ins_;  ///< the names of the stand-ins of the current nvar command
  std::string options_;                 ///< the lines of the options that every nvar command repeats
  Index command_length_ = 0;            ///< characters of the current nvar command so far
  Index opening_length_ = 0;            ///< those of them before its first variable
  bool has_variables_ = false;          ///< whether a variable has been described yet
  bool fits_ = true;
};

/// `name` with blanks behind it up to `width` characters, for descriptions whose names stand in a column.
std::string padded_name(std::string_view name, int width);

/// The name of a variable; '_' stands for any character that only a foreign file can put into a name.
std::string name_part(VariableId id);

/// "[10.4]"
std::string format_part(const NumberFormat& format);

/// "<4>"
std::string storage_part(VariableId id);

/// "(label)" in a form that the command reads back as the same label; empty for a variable without a label.
/// Control characters and brackets that no form can hold are written as blanks, with a warning.
std::string label_part(VariableId id);

/// "NAME <4>[10.4](label)"
std::string declaration(VariableId id);

/// `text` as a command file has to write it, which is in quotes when it holds a blank, '#', ';' or a quote.
std::string quoted_for_command(std::string_view text);

}  // namespace zub
