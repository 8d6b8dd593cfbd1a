#pragma once

// Bringing the cases of a foreign file into the data matrix, or into a text file with df=. A reader hands
// over its dictionary and its cases; the import reads the cases twice: once to find out how to store each
// variable, and once to store or write the values.

#include <optional>
#include <span>

#include "base/constants.h"
#include "base/files.h"
#include "command/parameters.h"
#include "data/new_variables.h"
#include "expr/evaluator.h"
#include "files/foreign/case_source.h"

namespace zub {

/// The values that a numeric variable has to hold.
struct ValueRange {
  double lo = 0;          ///< the smallest, or 0
  double hi = 0;          ///< the largest, or 0
  bool fraction = false;  ///< there is one that is not a whole number

  void add(double value);
};

/// The smallest storage code that holds all values of the range.
StorageCode storage_for(const ValueRange& range);

/// The print format of a numeric variable: wide enough for the range, and with `fmt=`, if it was given, or
/// with 6 decimals when there are fractions.
NumberFormat format_for(const ValueRange& range, const FormatParameter& fmt);

struct ImportSettings {
  Index limit = INTMAX;  ///< the cases to read at most
  double msys = -5;      ///< stored for a system-missing value
  double blank = -1;     ///< stored for a field of blanks
};

/// What the first reading of the cases found.
struct CaseSurvey {
  Index records = 0;
  Index system_missing = 0;
  Index blank_missing = 0;
  std::vector<ValueRange> ranges;  ///< one for each variable, with the values that stand for missing ones
  bool complete = true;            ///< the cases ended before the limit
};

/// Reads the cases as far as the limit, and warns of a case that the end of the file cuts off. Nothing for a
/// damaged file.
std::optional<CaseSurvey> survey_cases(CaseSource& source, std::span<const ForeignVariable> variables,
                                       const ImportSettings& settings);

/// Warns that the file ended before the number of cases that its header gives: it lacks cases.
void warn_of_lacking_cases(Index held, Index announced);

/// Defines a variable for each of the dictionary, as an import of `kind` ("spss" or "stata"), with the
/// label cut to the length that labels may have.
Status define_variables(std::span<const ForeignVariable> variables, std::string_view kind);

/// Gives the new numeric variables their storage codes and print formats.
void set_formats(const VariableList& ids, const CaseSurvey& survey, const FormatParameter& fmt);

/// Where the second reading goes.
struct ImportTarget {
  OutputFile* data_file = nullptr;  ///< df=; otherwise the columns, which have room for the limit
  Evaluator* selection = nullptr;   ///< vsel=: keeps the cases for which it is true; not with df=
};

struct Transfer {
  Index read = 0;     ///< cases read
  Index kept = 0;     ///< cases stored or written
  Index missing = 0;  ///< system-missing values among them
};

/// Reads the cases again, from the first, as far as the limit. Nothing after a damaged file or a failed
/// selection.
std::optional<Transfer> transfer_cases(CaseSource& source, const VariableList& ids,
                                       const ImportSettings& settings, const ImportTarget& target);

/// Ends a transfer: says how many records went to df=, or makes the data matrix of the cases kept. Fails
/// when none was.
Status keep_transfer(const ParameterStore& pm, NewVariables& variables, const Transfer& transfer,
                     Index variable_count);

/// vsel=, compiled for the new variables; without df= only. Nothing after a syntax error.
std::optional<std::optional<Evaluator>> compile_vsel(const ParameterStore& pm);

/// Makes room for `cases` cases of the new variables and says how much it took.
Status allocate_cases(NewVariables& variables, Index cases);

/// The length of a record of the df= file without its line end.
Index record_length(const VariableList& ids);

}  // namespace zub
