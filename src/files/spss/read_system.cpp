// rspss1: an SPSS system file into the data matrix, or into a text file with df=.

#include <cmath>

#include "data/new_variables.h"
#include "files/commands.h"
#include "files/foreign/import.h"
#include "files/foreign/user_missing.h"
#include "files/spss/system_reader.h"
#include "store/cases.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

/// Lists the value labels, each set followed by the names of its variables, and says how many lines it
/// wrote.
void list_value_labels(OutputFile& out, std::string_view source, const SystemDictionary& dictionary,
                       const VariableList& ids) {
  printf1("Value labels: ");
  if (dictionary.label_sets.empty()) {
    printf1("not present.\n");
    return;
  }
  out.print("Value labels found in: %s\n\n", source);
  // The count begins with the heading and the empty line below it. Each set adds its labels, the
  // line of names and the rule, so a single set of 3 labels gives 2 + 3 + 2 = 7.
  Index lines = 2;
  for (const LabelSet& set : dictionary.label_sets) {
    // The first variable decides for the whole set whether its values are strings; a set that
    // names no variable is listed as numbers.
    const bool strings = !set.variables.empty() && dictionary.variables[set.variables.front()].is_string();
    for (const ValueLabel& label : set.labels) {
      // Whole numbers below 1e15 in size fit a 64-bit integer exactly, so 3 goes through the cast,
      // while 2.5 and 1e20 take the last branch. An infinity fails the size test and a NaN equals
      // nothing, so neither reaches the cast.
      if (strings) {
        out.print("%12s  ", label.text);
      } else if (label.number == std::trunc(label.number) && std::abs(label.number) < 1e15) {
        out.print("%12d  ", static_cast<std::int64_t>(label.number));
      } else {
        out.print("%12lg  ", label.number);
      }
      out.print("%s\n", label.label);
    }
    // A position counts the variables of the dictionary, so ids must hold them in the same order.
    for (const Index position : set.variables) out.print("%s ", variable(ids[position]).VName);
    out.newline();
    out.rule('-', 70);
    lines += std::ssize(set.labels) + 2;
  }
  if (failed(out.check())) return;
  printf1("%d records written to: %s\n", lines, out.name());
}

// Uses one reader for two passes over the cases: the survey counts them and supplies what
// set_formats() needs, and the transfer stores them or writes them to the output file. The
// variables are defined before the first pass, so a dictionary that cannot be used ends the
// command before any case is read.
Status read_system(const ParameterStore& pm) {
  const std::string& source_name = pm.PMFdInput->name();
  printf1("Reading SPSS sav file: %s\n", source_name);
  if (data_matrix.DMDef) return fail("Error: a data matrix already exists.\n");
  set_label_width(0);
  if (pm.PMNOCFlg) printf1("Maximum number of cases: %d\n", pm.PMNOC);
  printf1("\n");

  SystemReader reader(*pm.PMFdInput, variable_table.MaxNV);
  const std::optional<SystemDictionary> dictionary = reader.read_dictionary();
  if (!dictionary) return Status::failed;
  NewVariables variables;
  if (failed(define_variables(dictionary->variables, "spss"))) return Status::failed;
  const VariableList ids = variables.list();
  printf1("Number of variables: %d\n", std::ssize(ids));
  printf1("Number of string variables: %d\n\n",
          std::ranges::count_if(dictionary->variables, &ForeignVariable::is_string));
  warn_of_user_missing(dictionary->variables);
  if (pm.PMDVARFd) list_value_labels(*pm.PMDVARFd, source_name, *dictionary, ids);

  ImportSettings settings{.limit = pm.PMNOCFlg ? pm.PMNOC : INTMAX, .msys = pm.PMMSYS};
  printf1("Reading data to check variables.\n");
  if (shows_progress()) printfe("Reading: %s\n", source_name);
  const std::optional<CaseSurvey> survey = survey_cases(reader, dictionary->variables, settings);
  if (!survey) return Status::failed;
  prn_message(survey->records, true, Progress::reading);
  printf1("Read %d records.\n", survey->records);
  // Without a record the function ends here, so allocate_cases() is never asked for 0 cases.
  if (survey->records == 0) return fail("Error.\n");
  // A file that ends on the boundary of a case before the cases that it announces has lost some.
  if (survey->complete && survey->records < dictionary->announced_cases) {
    // A negative number of announced cases, which means none was given, cannot lead here, because
    // the survey holds at least one record by now.
    warn_of_lacking_cases(survey->records, dictionary->announced_cases);
  }
  printf1("Number of blank-type missing values: %d\n", survey->blank_missing);
  printf1("Number of system-type missing values: %d\n\n", survey->system_missing);
  set_formats(ids, *survey, pm.PMFmt);
  prn_var(ids);
  newline();

  if (pm.PMF1d) {
    printf1("Data will be directly written to output file: %s\n", pm.PMF1d->name());
  } else {
    // The second pass is held to the number of cases that the first one counted, which is also the
    // number that room is made for. With an output file no room is made and the earlier limit
    // stays.
    settings.limit = survey->records;
    printf1("Reading data again to create internal data matrix.\nMaximum number of cases: %d\n",
            settings.limit);
    if (failed(allocate_cases(variables, settings.limit))) return Status::failed;
  }

  const std::optional<Transfer> transfer =
      transfer_cases(reader, ids, settings, {.data_file = pm.PMF1d.file});
  if (!transfer) return Status::failed;
  prn_message(transfer->read, true, Progress::reading);
  printf1("Read %d records.\n", transfer->read);
  return keep_transfer(pm, variables, *transfer, variable_table.NVAR());
}

}  // namespace

Status rd_spss1(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  return read_system(*pm);
}

}  // namespace zub
