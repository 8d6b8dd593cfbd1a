// rspss: an SPSS portable file into the data matrix, or into a text file with df=.

#include "data/new_variables.h"
#include "files/commands.h"
#include "files/foreign/import.h"
#include "files/foreign/user_missing.h"
#include "files/foreign/variable_description.h"
#include "files/spss/portable_reader.h"
#include "store/cases.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

/// Whether len= asks for fixed records instead of lines.
bool has_fixed_records(const ParameterStore& pm) { return pm.PMLEN >= 80 && pm.PMLEN <= 82; }

void print_options(const ParameterStore& pm) {
  // The range is the one that PortableReader::add_line tests, so the message matches how the file
  // is read: a length of 81 gives fixed records, while 100 prints nothing and the file is read
  // line by line.
  if (has_fixed_records(pm)) printf1("Assuming fixed record length: %d bytes.\n", pm.PMLEN);
  if (pm.PMNOCFlg) printf1("Maximum number of cases: %d\n", pm.PMNOC);
  if (pm.vsel && !pm.PMF1d) printf1("Record selection (vsel): %s\n", *pm.vsel);
}

// Reads the cases twice through one reader. The first pass counts them and gathers what the
// formats need, the second moves the values into the matrix or the output file. Every failure ends
// the command at once.
Status read_portable(const ParameterStore& pm) {
  const std::string& source_name = pm.PMFdInput->name();
  printf1("Reading SPSS export file: %s\n", source_name);
  if (data_matrix.DMDef) return fail("Error: a data matrix already exists.\n");
  set_label_width(0);
  print_options(pm);

  PortableReader reader(*pm.PMFdInput, pm.PMLEN, variable_table.MaxNV);
  // On success the reader stands right behind the tag 'F', at the first case, which is where the
  // survey begins.
  const std::optional<PortableDictionary> dictionary = reader.read_dictionary();
  if (!dictionary) return Status::failed;
  NewVariables variables;
  if (failed(define_variables(dictionary->variables, "spss"))) return Status::failed;
  const VariableList ids = variables.list();
  printf1("\nNumber of string variables: %d",
          std::ranges::count_if(dictionary->variables, &ForeignVariable::is_string));
  printf1("\nNumber of variables with unknown format: %d\n", dictionary->unknown_formats);
  warn_of_user_missing(dictionary->variables);

  // Without a maximum number of cases the limit is INTMAX, in effect none. For the matrix it is
  // lowered to the surveyed count before the second pass.
  ImportSettings settings{.limit = pm.PMNOCFlg ? pm.PMNOC : INTMAX, .msys = pm.PMMSYS};
  printf1("Reading data to check variables.\n");
  if (shows_progress()) printfe("Reading: %s\n", source_name);
  const std::optional<CaseSurvey> survey = survey_cases(reader, dictionary->variables, settings);
  if (!survey) return Status::failed;
  prn_message(survey->records, true, Progress::reading);
  printf1("Read %d records.\n", survey->records);
  if (survey->records == 0) return fail("Error.\n");
  // This looks at the reader's current position, so it has to come before the second pass moves
  // the reader. After an incomplete survey the next character need not be the end tag, so nothing
  // is checked.
  if (survey->complete && !reader.ends_properly())
    printf1("Warning: can't find end of file character (Z).\n");
  printf1("Number of system missing values: %d\n\n", survey->system_missing);
  set_formats(ids, *survey, pm.PMFmt);
  prn_var(ids);
  newline();

  DescribedLines described;
  if (pm.PMDVARFd) {
    described = write_variable_description(*pm.PMDVARFd, source_name, ids, dictionary->variables, pm.dvar);
  }
  // The outer optional is empty when the selection could not be compiled, the inner one when there
  // is no selection.
  std::optional<std::optional<Evaluator>> selection = compile_vsel(pm);
  if (!selection) return Status::failed;

  if (pm.PMF1d) {
    printf1("Data will be directly written to output file: %s\n", pm.PMF1d->name());
  } else {
    settings.limit = survey->records;
    printf1("Reading data again to create internal data matrix.\nMaximum number of cases: %d\n",
            settings.limit);
  }
  if (survey->system_missing > 0) printf1("System missing values will be substituted by: %lg\n", pm.PMMSYS);
  // Rows are requested for all surveyed cases, before the selection is applied: with 500 surveyed
  // and 120 selected, still 500.
  if (!pm.PMF1d) {
    if (failed(allocate_cases(variables, settings.limit))) return Status::failed;
  }

  // The target points into `selection`, which must therefore outlive the transfer.
  const ImportTarget target{.data_file = pm.PMF1d.file, .selection = *selection ? &**selection : nullptr};
  const std::optional<Transfer> transfer = transfer_cases(reader, ids, settings, target);
  if (!transfer) return Status::failed;
  prn_message(transfer->read, true, Progress::reading);
  printf1("Read %d records. ", transfer->read);
  if (target.selection) printf1("Selected: %d", transfer->kept);
  printf1("\n");
  if (failed(keep_transfer(pm, variables, *transfer, variable_table.NVAR()))) return Status::failed;
  if (pm.PMF1d) {
    if (pm.PMDVARFd) printf1("Record length without EOL characters: %d bytes.\n", record_length(ids));
  } else if (!target.selection && transfer->kept < survey->records) {
    printf1("Warning: file contains more than %d records.\n", transfer->kept);
  }
  printf1("Number of system missing values: %d\n", transfer->missing);
  // `described` is filled only when a description file was written, hence the test of PMDVARFd
  // beside that of the data file.
  if (pm.PMARCFd && pm.PMDVARFd && pm.PMF1d) {
    make_arcd(pm, {.data_file = pm.PMF1d->name(),
                   .record_length = record_length(ids),
                   .records = transfer->kept,
                   .description = described});
  }
  return Status::ok;
}

}  // namespace

// read_portable dereferences PMFdInput without a test of its own, so it relies on the input file
// being required here.
Status rd_spss(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  return read_portable(*pm);
}

}  // namespace zub
