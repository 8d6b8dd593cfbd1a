#pragma once

// Description files: command files whose one nvar command reads back a data file that zub has written.

#include <set>
#include <string>
#include <string_view>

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

  /// Any other element of the nvar command: "  NAME = VALUE,".
  void element(std::string_view name, std::string_view value);

  /// Ends the command and says where it was written.
  void finish();

 private:
  /// The declaration, with a name that no earlier column has.
  std::string unique(std::string_view declaration);

  OutputFile& out_;
  ColumnStyle style_ = ColumnStyle::plain;
  Index columns_ = 0;
  std::set<std::string> names_;  ///< of the columns described so far
};

/// `name` with blanks behind it up to `width` characters, for descriptions whose names stand in a column.
std::string padded_name(std::string_view name, int width);

/// The name of a variable; '_' stands for any character that only a foreign file can put into a name.
std::string name_part(VariableId id);

/// "[10.4]"
std::string format_part(const NumberFormat& format);

/// "<4>"
std::string storage_part(VariableId id);

/// "(label)" in a form that cannot break the command; empty for a variable without a label.
std::string label_part(VariableId id);

/// "NAME <4>[10.4](label)"
std::string declaration(VariableId id);

/// `text` as a command file has to write it, which is in quotes when it holds a blank, '#', ';' or a quote.
std::string quoted_for_command(std::string_view text);

}  // namespace zub
