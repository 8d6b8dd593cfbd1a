/*
 * Turns the options and the new variables into an NvarPlan: where the records come from, where the
 * rows go, how many there may be and which are selected. The steps of make_plan work on the same
 * plan in a fixed order. An archive gives plan.source first; a data file gives it only in
 * prepare_data_files, once the columns in use are known, so earlier steps ask for the file names
 * as well. A writer in the plan stands for direct writing, a matcher for matching by keys. The
 * first step that fails leaves no plan.
 */
#include "data/nvar/plan.h"

#include <algorithm>
#include <limits>
#include <set>

#include "data/nvar/selections.h"
#include "store/cases.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

constexpr int least_label_width = 8;

template <class Predicate>
VariableList those_of(VariableList list, Predicate wanted) {
  std::erase_if(list, [&](VariableId id) { return !wanted(variable(id)); });
  return list;
}

Status find_archive_variables(NvarPlan& plan) {
  const VariableList wanted = those_of(plan.variables, [](const Variable& entry) { return entry.VTypA; });
  if (wanted.empty()) return Status::ok;
  printf1("Number of archive variables: %d\n", wanted.size());
  // An empty archive_search() means that no archive can be read, which matters only when a
  // variable needs one.
  if (!archive_search()) return fail(Message::no_archive);
  plan.source =
      archive_search()({wanted, plan.options.separators, plan.options.codes, plan.options.ARCDICFlg});
  if (!plan.source) return Status::failed;
  newline();
  return Status::ok;
}

/// Gives `format` to the numeric variables that have none of their own.
void make_vfmt(const VariableList& variables, const NumberFormat& format) {
  for (const VariableId id : variables) {
    Variable& entry = modify_variable(id);
    if (!entry.is_string() && entry.VPFmt.width == 0 && entry.VPFmt.decimals == 0) entry.VPFmt = format;
  }
}

Status list_variables(NvarPlan& plan) {
  newline();
  if (variable_table.VLabelLen > 0) set_label_width(std::max(variable_table.VLabelLen, least_label_width));
  if (failed(find_archive_variables(plan))) return Status::failed;
  if (plan.options.VFmt) make_vfmt(plan.variables, *plan.options.VFmt);
  prn_var(plan.variables);
  return Status::ok;
}

/// The data files are opened only when their turn comes, too late to keep them from being overwritten.
Status protect_data_files(const NvarOptions& options) {
  const DirectWriting& direct = options.direct;
  std::vector<std::string> outputs;
  if (direct.GDFNPtr) outputs.emplace_back(*direct.GDFNPtr);
  if (direct.description) outputs.push_back(direct.description->name());
  if (direct.spss_description) outputs.push_back(direct.spss_description->name());
  // The outputs are compared with the data files even if prepare_data_files ignores those later.
  for (const std::string& output : outputs) {
    for (const std::string& input : options.files.DFILFN) {
      if (same_file(output, input)) return ps_err(output);
    }
  }
  return Status::ok;
}

Status prepare_direct_writing(NvarPlan& plan, CommandFiles& files) {
  const DirectWriting& direct = plan.options.direct;
  // This comes before the file is opened, so a refused command leaves it alone.
  if (data_matrix.DMDef) return fail("\nError: df parameter cannot be used if a data matrix exists.\n");
  plan.capacity = direct.BSIZE.value_or(default_nvar_cases);
  printf1("\nData will be directly written to: %s\n", *direct.GDFNPtr);
  printf1("Will not add variables to data matrix.\n");
  plan.GDFd = files.open_output(*direct.GDFNPtr);
  if (!plan.GDFd) return Status::failed;

  VariableList written = plan.variables;
  // keep= gives the whole list in its own order, and a drop= beside it is not looked at; drop=
  // takes variables out of the new ones.
  if (direct.KeepPtr) {
    printf1("Checking keep=%s\n", direct.KeepPtr->text);
    written = direct.KeepPtr->variables;
  } else if (direct.DropPtr) {
    printf1("Checking drop=%s\n", direct.DropPtr->text);
    std::erase_if(written, [&](VariableId id) { return is_listed(id, direct.DropPtr->variables); });
    if (written.empty()) return fail("Error: all variables dropped.\n");
  }
  RecordLayout layout{std::move(written), direct.NVSEPC, direct.NVL0};
  // The description reads strings by their columns; the records are written before their widest number is
  // known.
  if (direct.description && contains_type(layout.variables, VariableType::string)) {
    layout.column_widths = widest_possible_numbers(layout);
  }
  // Later steps and create_variables take the presence of the writer as the sign of direct
  // writing.
  plan.writer.emplace(*plan.GDFd, std::move(layout));
  return Status::ok;
}

/// What bounds the rows of a new data matrix: noc=, or the rows it has; nothing while it grows without noc=.
void print_capacity(const NvarPlan& plan) {
  printf1("Maximum number of cases: %d\n", plan.options.VTNOC.value_or(plan.capacity));
}

/// A new data matrix whose records are read has room for those expected and grows with those that come, up
/// to noc=, which users give as a bound and not as the number they have. Without a file the definitions
/// alone make noc= cases, or 1000.
Status choose_destination(NvarPlan& plan, CommandFiles& files) {
  if (plan.options.writes_directly()) return prepare_direct_writing(plan, files);
  if (data_matrix.DMDef) {
    plan.capacity = data_matrix.NOCDM;
    return Status::ok;
  }
  const std::optional<int> known_records = plan.source ? plan.source->record_count() : std::nullopt;
  // A data file has no source yet, so its name must do as a sign that records will be read.
  const bool reads_records = plan.source || !plan.options.files.DFILFN.empty();
  plan.row_limit = plan.options.VTNOC.value_or(std::numeric_limits<int>::max());
  plan.grows = reads_records && (plan.options.VTNOC || !known_records);
  // With default_nvar_cases at 1000, a data file without noc= starts at 1000 rows and grows;
  // noc=5000 also starts at 1000 and grows up to 5000; noc=500 starts at 500. An archive of 300
  // records without noc= gets exactly 300 and does not grow, and with noc=200 it gets 200.
  plan.capacity = plan.options.VTNOC.value_or(known_records.value_or(default_nvar_cases));
  if (plan.grows) plan.capacity = std::min(plan.row_limit, known_records.value_or(default_nvar_cases));
  printf1("\nCreating a new data matrix.\n");
  if (!plan.grows || plan.options.VTNOC) print_capacity(plan);
  return Status::ok;
}

// This is called before and after prepare_data_files, so a data file may show as a name without a
// source; names dropped there no longer count for bsel=.
Status check_vsel(const NvarPlan& plan) {
  if (plan.source || !plan.options.files.DFILFN.empty()) return Status::ok;
  return fail("\nError: vsel, bsel and break can only be used when reading\nfrom a data file or archive.\n");
}

Status compile_record_selections(NvarPlan& plan) {
  const NvarOptions& options = plan.options;
  if (options.ISelPtr) {
    plan.isel = save_isel(*options.ISelPtr, plan.variables);
    if (!plan.isel) return Status::failed;
  }
  // This test comes before block mode is looked at, so vsel= or break= without records fails even
  // where it would be ignored.
  if ((options.VSelPtr || options.BRKPtr) && failed(check_vsel(plan))) return Status::failed;
  if (options.DBLKVar) {
    if (options.VSelPtr) printf1("Block mode: vsel will be ignored.\n");
    if (options.BRKPtr) printf1("Block mode: break will be ignored.\n");
    return Status::ok;
  }
  if (options.VSelPtr) {
    plan.vsel = save_vsel(*options.VSelPtr);
    if (!plan.vsel) return Status::failed;
  }
  if (options.BRKPtr) {
    plan.stop = save_break(*options.BRKPtr, plan.variables);
    if (!plan.stop) return Status::failed;
  }
  return Status::ok;
}

/// The columns that the definitions and the selections refer to.
std::vector<NeededColumn> check_vcj(const NvarPlan& plan) {
  // A set drops repeats and sorts: c5, c2 and c5 give columns 2 and 5. prepare_data_files relies
  // on the order to find the highest number.
  std::set<int> numbers;
  const auto add_columns_of = [&](const ExprCode& code) {
    for (const int number : record_columns_of(code)) numbers.insert(number);
  };
  for (const VariableId id : plan.variables) {
    if (variable(id).code) add_columns_of(*variable(id).code);
  }
  for (const auto* selection : {&plan.isel, &plan.vsel, &plan.stop}) {
    if (*selection) add_columns_of((*selection)->code());
  }
  std::vector<NeededColumn> columns;
  for (const int number : numbers) columns.push_back({number});
  return columns;
}

/// Gives the columns their positions and prints them; of two items for one column the later counts.
Status check_ffmt(std::vector<NeededColumn>& columns, const std::vector<NeededColumn>& positions) {
  printf1("\nUsing fixed format data\n");
  print_rule(23);
  Status status = Status::ok;
  for (NeededColumn& column : columns) {
    printf1("c%-4d ", column.number);
    const auto position = std::find_if(positions.rbegin(), positions.rend(), [&](const NeededColumn& item) {
      return item.number == column.number;
    });
    if (position == positions.rend()) {
      // The loop goes on after an error, so one run names each column without a position.
      status = fail("error, need column information\n");
      continue;
    }
    column = *position;
    printf1("column%4d", column.first);
    if (column.last > column.first) printf1(" -%4d", column.last);
    newline();
  }
  return status;
}

void print_data_files(const NvarOptions& options) {
  const DataFiles& files = options.files;
  printf1("\nUsing data file(s): %s", files.DFILFN.front());
  for (const std::string& name : std::span(files.DFILFN).subspan(1)) printf1(",%s", name);
  newline();
  if (files.DRecLen > 0) printf1("Fixed record length: %d\n", files.DRecLen);
  if (files.NMRec > 1) printf1("Logical records consist of %d physical records.\n", files.NMRec);
  if (!options.positions.empty()) return;
  printf1("Free format. Separation character(s): ");
  if (const auto separator = options.separators.chosen()) {
    // The cast keeps the code between 0 and 255 where char is signed; a tab prints as 0009.
    printf1("%04x [hex]\n", static_cast<unsigned char>(*separator));
  } else {
    printf1("default.\n");
  }
}

Status prepare_data_files(NvarPlan& plan) {
  const NvarOptions& options = plan.options;
  // Strings of archive variables come from the archive and not from a data file.
  const auto is_record_string = [](const Variable& entry) { return entry.is_string() && !entry.VTypA; };
  RecordFields fields{.columns = check_vcj(plan),
                      .strings = those_of(plan.variables, is_record_string),
                      .fixed_format = !options.positions.empty(),
                      .separators = options.separators,
                      .codes = options.codes};
  // No definition, isel, vsel or break uses a column and no variable needs text from a file, so
  // the files are dropped as if dfile= were absent.
  if (fields.columns.empty() && fields.strings.empty()) {
    if (!options.files.DFILFN.empty()) printf1("\nWarning: dfile parameter(s) will be ignored.\n");
    plan.options.files.DFILFN.clear();
    // choose_destination had counted on the file by its name and let the matrix grow. Now the rows
    // are fixed at once: noc=5000 raises the capacity from 1000 to 5000. The bound is printed here
    // only without noc=, because with it the bound has been printed already.
    if (plan.grows && !plan.source) {
      plan.capacity = plan.options.VTNOC.value_or(default_nvar_cases);
      if (!plan.options.VTNOC) print_capacity(plan);
      plan.grows = false;
    }
    return Status::ok;
  }
  if (plan.source) {
    return fail(
        "Error: referring to a data file with c terms or string\n"
        "variables is not compatible with using archive variables.\n");
  }
  if (options.files.DFILFN.empty()) return fail("\nError: need a data file.\n");

  print_data_files(options);
  if (fields.fixed_format && failed(check_ffmt(fields.columns, options.positions))) return Status::failed;
  if (options.VTNOC) printf1("Reading maximal %d records.\n", *options.VTNOC);
  // The columns ascend, so the last has the highest number; it is read before fields is moved into
  // the source.
  plan.VCJMax = fields.columns.empty() ? 0 : fields.columns.back().number;
  plan.source = std::make_unique<DataFileSource>(options.files, std::move(fields));
  return Status::ok;
}

bool is_computed_by_record(VariableId id) {
  // These are types 2 and 3 of the messages. Their numbers are there as soon as a record is read,
  // while strings have none and whole-column variables get theirs only for a range of rows.
  return variable(id).VTyp == VariableType::constant || variable(id).VTyp == VariableType::ordinary;
}

Status check_key(const MatchKey& key, const VariableList& new_variables) {
  const std::string& new_name = variable(key.MatchVA).VName;
  const std::string& existing_name = variable(key.MatchVB).VName;
  // The pair is printed before the tests so that an error stands below it.
  printf1("%-16s%s\n", new_name, existing_name);
  if (!is_computed_by_record(key.MatchVA)) return fail("\nError: %s is not of type 2 or 3.\n", new_name);
  if (is_listed(key.MatchVB, new_variables)) {
    return fail("\nError: %s is not an existing variable.\n", existing_name);
  }
  if (variable(key.MatchVB).is_string()) {
    return fail("\nError: %s must not be of type 1 (string variable).\n", existing_name);
  }
  return Status::ok;
}

Status prepare_keys(NvarPlan& plan) {
  printf1("\nMatching:\nNew variable    Existing variable\n");
  print_rule(33);
  VariableList existing_keys;
  for (const MatchKey& key : plan.options.keys) {
    if (failed(check_key(key, plan.variables))) return Status::failed;
    existing_keys.push_back(key.MatchVB);
  }
  newline();
  if (plan.options.DBLKVar) return fail("Error: dblock and match not compatible.\n");
  if (plan.stop) printf1("Break will be ignored.\n");
  plan.stop.reset();
  // The order of the pairs becomes the order of the sorting, and fnd_match expects the wanted
  // values in that same order.
  plan.matcher = CaseMatcher::sorted_by(existing_keys);
  return plan.matcher ? Status::ok : Status::failed;
}

Status prepare_matching(NvarPlan& plan) {
  const bool has_keys = !plan.options.keys.empty();
  if (!data_matrix.DMDef) {
    if (has_keys) printf1("Match command will be ignored.\n");
    return Status::ok;
  }
  printf1("\nNew variables will be added to existing data matrix.\n");
  // plan.source stands for an archive or a data file by now. Without one there are no records to
  // match, so the keys are not used and the matcher stays empty.
  if (has_keys && plan.source) return prepare_keys(plan);
  printf1("%s\n", has_keys ? "Always trivial matching without data files." : "Trivial matching.");
  return Status::ok;
}

Status prepare_blocks(NvarPlan& plan) {
  const NvarOptions& options = plan.options;
  if (!options.DBLKVar) {
    if (options.BSelPtr) printf1("Block select ignored.\n");
    // A whole-column definition works on a range of rows, which only a block provides when the
    // rows go straight to a file.
    if (plan.writer && contains_type(plan.variables, VariableType::whole_column)) {
      return fail("Error: if not in block mode, df option allows only variable types 1,2,3.\n");
    }
    return Status::ok;
  }
  const VariableId id = *options.DBLKVar;
  printf1("\nBlock mode defined by variable: %s\n", variable(id).VName);
  if (variable(id).is_string()) return fail("Error: cannot use string variables for dblock.\n");
  // An existing variable already has its values; a new one must get them row by row, before the
  // end of the block is known.
  if (is_listed(id, plan.variables) && !is_computed_by_record(id)) {
    return fail("Error: type of block mode variable must be 2 or 3.\n");
  }
  if (plan.writer) printf1("Maximum block size: %d\n", plan.capacity);
  if (!options.BSelPtr) return Status::ok;
  if (failed(check_vsel(plan))) return Status::failed;
  plan.bsel = save_bsel(*options.BSelPtr);
  return plan.bsel ? Status::ok : Status::failed;
}

}  // namespace

std::optional<NvarPlan> make_plan(NvarOptions options, VariableList variables, CommandFiles& files) {
  NvarPlan plan{.options = std::move(options), .variables = std::move(variables)};
  // The order matters: protect_data_files must run before choose_destination opens the output, the
  // selections are compiled before prepare_data_files gathers their columns, and matching and
  // blocks need the final source, writer and capacity.
  if (failed(list_variables(plan)) || failed(protect_data_files(plan.options)) ||
      failed(choose_destination(plan, files)) || failed(compile_record_selections(plan)) ||
      failed(prepare_data_files(plan)) || failed(prepare_matching(plan)) || failed(prepare_blocks(plan))) {
    return std::nullopt;
  }
  if (plan.source) newline();
  return plan;
}

}  // namespace zub
