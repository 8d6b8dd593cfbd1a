#pragma once

// The variable description file and the lines of an archive description that a reader writes with df=
// and dvar=, so that nvar can read the converted data file as a data archive.

#include <string_view>

#include "command/parameters.h"
#include "files/foreign/case_source.h"

namespace zub {

/// How dvar(...) wants a string variable described.
enum class PartKind {
  none,     ///< as one string
  strings,  ///< p=: in parts that are strings
  numbers,  ///< pn=: in parts that are numbers
};

struct StringParts {
  PartKind kind = PartKind::none;
  int length = 0;  ///< characters of a part
};

/// p= or pn= when given, else the entry p(NAME)=n or pn(NAME)=n for this name.
StringParts get_dvarp(const VariableDescriptionOptions& options, std::string_view name);

struct DescribedLines {
  Index lines = 0;      ///< all lines of the file
  Index variables = 0;  ///< lines that describe a variable or a part of one
};

/// The readers write the same fields in slightly different columns.
enum class DescriptionLayout {
  portable,  ///< names padded to the longest, decimals only when there are some
  stata,     ///< names padded to 12 characters, wider columns, decimals always
};

/// Describes the fixed columns of the df= file that holds `ids`, with the labels of `dictionary`, and
/// prints what it wrote.
DescribedLines write_variable_description(OutputFile& out, std::string_view source, const VariableList& ids,
                                          std::span<const ForeignVariable> dictionary,
                                          const VariableDescriptionOptions& options,
                                          DescriptionLayout layout = DescriptionLayout::portable);

struct ArchiveEntry {
  std::string_view data_file;
  Index record_length = 0;  ///< without the line end
  Index records = 0;
  DescribedLines description;
};

/// Appends the lines of the data file, and of its variable description, to the arcd= file.
void make_arcd(const ParameterStore& pm, const ArchiveEntry& entry);

}  // namespace zub
