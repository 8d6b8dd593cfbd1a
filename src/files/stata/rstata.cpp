// rstata: a Stata file becomes the data matrix, or a text file with df=.

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/scanner.h"
#include "data/definition.h"
#include "data/new_variables.h"
#include "files/commands.h"
#include "files/foreign/import.h"
#include "files/foreign/names.h"
#include "files/foreign/variable_description.h"
#include "files/stata/reader.h"
#include "store/cases.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using stata::Dictionary;
using stata::FileVariable;

// The case is changed after foreign_name has run, so that function sees the name as the file
// spells it.
std::string variable_name(std::string_view file_name, bool upper_case) {
  std::string name = foreign_name(file_name);
  if (upper_case) {
    for (char& c : name) c = is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return name;
}

// False for NaN, since its comparisons fail, and for a fraction: 1.5 differs from its truncated
// value 1.
bool fits(double value, double lo, double hi) {
  return value >= lo && value <= hi && value == std::trunc(value);
}

/// The storage code of a type, wide enough for the code of missing values too.
StorageCode storage_for(const FileVariable& entry, double msys) {
  if (entry.is_string()) return string_storage(entry.string_width());
  switch (entry.type) {
    // The narrowest type that holds both the values of the file and `msys`. For a byte variable,
    // -1 gives int8, -999 falls through to int16, 100000 to int32, and 0.5, which fits no integer
    // type, ends at float64.
    case stata::byte_type:
      if (fits(msys, -128, 127)) return StorageCode::int8;
      [[fallthrough]];
    case stata::int_type:
      if (fits(msys, -32768, 32767)) return StorageCode::int16;
      [[fallthrough]];
    case stata::long_type:
      return fits(msys, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())
                 ? StorageCode::int32
                 : StorageCode::float64;
    case stata::float_type:
      // `msys` has to survive the rounding to float. -1 does and keeps float32; 0.1 changes, and
      // so the variable takes float64. NaN is unequal to itself and also gives float64.
      return static_cast<double>(static_cast<float>(msys)) == msys ? StorageCode::float32
                                                                   : StorageCode::float64;
    default: return StorageCode::float64;
  }
}

// Builds the line that save_var takes, such as age<code>[8.0](Age [years])=stata(...). The part in
// parentheses is left out where the variable has no label.
std::string definition_text(const ForeignVariable& imported, const FileVariable& entry, double msys) {
  const stata::FileFormat format = entry.is_string() ? stata::FileFormat{} : stata::read_format(entry.format);
  std::string text = formatted("%s<%d>[%d.%d]", imported.name, static_cast<int>(storage_for(entry, msys)),
                               format.width, format.decimals);
  if (!imported.label.empty()) {
    std::string label = imported.label.substr(0, max_label_length);
    // The label itself stands between parentheses in the definition, so those within it become
    // square brackets.
    for (char& c : label) {
      if (c == '(') c = '[';
      if (c == ')') c = ']';
    }
    text += "(" + label + ")";
  }
  if (entry.is_string()) return text + formatted("=stata(%d)", entry.string_width());
  return text + formatted("=stata(%c)", static_cast<char>(entry.type));
}

/// The characters of `value` in fixed-point notation with `decimals` decimals.
int fixed_length(double value, int decimals) {
  // The largest double has 309 digits before the point, so with a sign and the point there is room
  // for 89 decimals. If the text does not fit, the result is the size of the array, 400.
  std::array<char, 400> text;
  const auto result = std::to_chars(text.begin(), text.end(), value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? static_cast<int>(result.ptr - text.begin())
                                  : static_cast<int>(text.size());
}

/// `format`, widened where a value of the range does not fit it.
NumberFormat widened_to_fit(const NumberFormat& format, const ValueRange& range) {
  // An infinite or NaN end has no digits to count, and widths of other notations do not follow
  // from the size of the value.
  if (format.notation != Notation::fixed || !std::isfinite(range.lo) || !std::isfinite(range.hi))
    return format;
  // Both ends are measured because a minus sign takes a place too: without decimals, -100 needs 4
  // characters and 99 needs 2, so that a width of 3 becomes 4.
  const int needed =
      std::max(fixed_length(range.lo, format.decimals), fixed_length(range.hi, format.decimals));
  return needed > format.width ? makefmt(needed, format.decimals) : format;
}

/// For reals the general format, Stata's default, says nothing about decimals: their values choose the
/// print format, as they do for SPSS files, and so they do for integers where the code of missing values has
/// a fraction. Other formats are kept, and widened where values overflow them.
void set_print_formats(const VariableList& ids, const Dictionary& dictionary, const CaseSurvey& survey,
                       const FormatParameter& fmt) {
  // One index serves for `ids`, the dictionary and the ranges of the survey, so all three must
  // keep the order of the variables in the file.
  for (Index j = 0; j < std::ssize(ids); ++j) {
    const FileVariable& entry = dictionary.variables[j];
    if (entry.is_string()) continue;
    const bool is_real = entry.type == stata::float_type || entry.type == stata::double_type;
    Variable& target = modify_variable(ids[j]);
    const bool is_general = stata::read_format(entry.format).kind == 'g';
    const bool from_values = is_real ? is_general : survey.ranges[j].fraction;
    target.VPFmt =
        from_values ? format_for(survey.ranges[j], fmt) : widened_to_fit(target.VPFmt, survey.ranges[j]);
  }
}

// Keeps the order of the dictionary, on which the later loops over both rely. The value labels
// stay empty here; read_stata fills them in after the data have been read.
std::vector<ForeignVariable> imported_variables(const Dictionary& dictionary, const ParameterStore& pm) {
  std::vector<ForeignVariable> imported;
  for (const FileVariable& entry : dictionary.variables) {
    imported.push_back({.name = variable_name(entry.name, pm.PMN == 2),
                        .label = entry.label,
                        .width = entry.string_width()});
  }
  return imported;
}

// Defines the variables from the dictionary, surveys the cases, sets the print formats, and then
// transfers the cases to the matrix or the output file. The cases are read twice through the same
// `cases` object.
Status read_stata(const ParameterStore& pm) {
  InputFile& file = *pm.PMFdInput;
  printf1("Reading Stata file: %s\n", file.name());
  if (data_matrix.DMDef) return fail("Error: a data matrix already exists.\n");
  if (pm.PMNOCFlg) printf1("Maximum number of cases: %d\n", pm.PMNOC);
  if (pm.vsel && !pm.PMF1d) printf1("Record selection (vsel): %s\n", *pm.vsel);

  // The second argument is the number of free places in the variable table: with MaxNV 1000 and
  // 990 variables in use, it is 10.
  const std::optional<Dictionary> dictionary =
      stata::read_dictionary(file, variable_table.MaxNV - variable_table.NVAR());
  if (!dictionary) return Status::failed;
  std::vector<ForeignVariable> imported = imported_variables(*dictionary, pm);

  NewVariables variables;  // deletes them again after a failure, and always with df=
  set_label_width(0);
  for (Index j = 0; j < std::ssize(imported); ++j) {
    if (failed(save_var(definition_text(imported[j], dictionary->variables[j], pm.PMMSYS)))) {
      return fail("\nError: can't save variable definitions.\n");
    }
  }
  const VariableList ids = variables.list();
  // The outer optional is empty if the selection could not be compiled, the inner one if there is
  // none to apply.
  std::optional<std::optional<Evaluator>> selection = compile_vsel(pm);
  if (!selection) return Status::failed;

  // A first reading finds the values, which choose the print formats; the second stores them.
  stata::StataCases cases(file, *dictionary);
  // A negative number of cases counts as 0; without a given number, INTMAX stands for no limit.
  ImportSettings settings{.limit = pm.PMNOCFlg ? std::max(pm.PMNOC, 0) : INTMAX, .msys = pm.PMMSYS};
  if (shows_progress()) printfe("Reading: %s\n", file.name());
  const std::optional<CaseSurvey> survey = survey_cases(cases, imported, settings);
  if (!survey) return Status::failed;
  // Has to come after the survey, which supplies the ranges, and before prn_var, which lists the
  // variables.
  set_print_formats(ids, *dictionary, *survey, pm.PMFmt);
  newline();
  prn_var(ids);
  newline();

  if (pm.PMF1d) {
    printf1("Data will be directly written to output file: %s\n", pm.PMF1d->name());
  } else {
    // The survey has counted the records within the limit, so the matrix gets that many rows. It
    // knows nothing of the selection, and fewer cases may be kept.
    settings.limit = survey->records;
    printf1("Reading data to create internal data matrix.\n");
    printf1("Maximum number of cases: %d\n", settings.limit);
    printf1("Record length: %d\n", dictionary->record_length);
    if (failed(allocate_cases(variables, settings.limit))) return Status::failed;
  }
  // Points into `selection`, which must therefore live until the transfer is done; null where all
  // cases are taken.
  const ImportTarget target{.data_file = pm.PMF1d.file, .selection = *selection ? &**selection : nullptr};
  const std::optional<Transfer> transfer = transfer_cases(cases, ids, settings, target);
  if (!transfer) return Status::failed;
  prn_message(transfer->read, true, Progress::reading);
  printf1("Read %d records. ", transfer->read);
  if (target.selection) printf1("Selected: %d.", transfer->kept);
  newline();

  if (failed(keep_transfer(pm, variables, *transfer, std::ssize(ids)))) return Status::failed;
  // Tells a file that stops too soon from a reading stopped by the limit. If the dictionary
  // announces 100 cases and the limit is 60, the second branch reports more than 60 records.
  if (cases.ended_early()) {
    warn_of_lacking_cases(transfer->read, dictionary->cases);  // it does not hold more records, it lacks some
  } else if (transfer->read < dictionary->cases) {
    printf1("Warning: file contains more than %d records.\n", transfer->read);
  }
  printf1("Number of system missing values (substituted by %lg): %d\n", pm.PMMSYS, transfer->missing);

  if (pm.PMDVARFd) {
    // Value labels follow the data in a Stata file, so they are read only after a reading without
    // a limit that found all cases. Any given number of cases, even a large one, leaves them out.
    if (!pm.PMNOCFlg && !cases.ended_early()) {
      std::vector<std::vector<ValueLabel>> labels = stata::read_value_labels(file, *dictionary);
      for (Index j = 0; j < std::ssize(imported); ++j) imported[j].value_labels = std::move(labels[j]);
    }
    const DescribedLines described = write_variable_description(*pm.PMDVARFd, file.name(), ids, imported,
                                                                pm.dvar, DescriptionLayout::stata);
    // This description concerns the data file written with df=, so it needs that file as well as
    // its own, and refers to the lines just written to the variable description.
    if (pm.PMARCFd && pm.PMF1d) {
      make_arcd(pm, {.data_file = pm.PMF1d->name(),
                     .record_length = record_length(ids),
                     .records = transfer->kept,
                     .description = described});
    }
  }
  return Status::ok;
}

}  // namespace

Status rd_stata(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  // read_stata uses PMFdInput without testing it, hence the input file is required here.
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  return read_stata(*pm);
}

}  // namespace zub
