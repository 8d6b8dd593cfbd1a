// nvar: creates the data matrix, adds variables to it, or writes cases straight to a file.

#include "data/commands.h"
#include "data/current_cases.h"
#include "data/new_variables.h"
#include "data/nvar/rows.h"
#include "data/output/record_descriptions.h"
#include "store/cases.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

void report_reading(const NvarPlan& plan, Index records, const FilledRows& filled) {
  prn_message(records, true, Progress::reading);
  printf1("Read records: %d ", records);
  if (const auto lines = plan.source->physical_records()) printf1("(%d physical records).", *lines);
  newline();
  // noc= is the user's own bound and an existing data matrix fixes the number of rows, so
  // left-over records are expected then and give no warning.
  if (filled.is_full && !plan.options.VTNOC && !data_matrix.DMDef && plan.source->has_more()) {
    printf1("Warning: file contains more than %d records.\n", records);
  }
}

/// Fills the columns of the new variables.
std::optional<FilledRows> gen_dm(NvarPlan& plan) {
  RecordFeed feed(plan);
  NewColumns columns(plan.variables, feed);
  // Keys are looked at before blocks, though prepare_keys refuses the two together; with neither,
  // the rows are filled in order.
  const auto fill = plan.matcher ? fill_by_keys : plan.options.DBLKVar ? fill_by_blocks : fill_in_order;
  const std::optional<FilledRows> filled = fill(plan, feed, columns);
  if (!filled || !plan.source) return filled;
  report_reading(plan, feed.records(), *filled);
  // A fault found in the rest of the source fails the command although the rows are filled and the
  // counts printed.
  if (failed(plan.source->check_rest())) return std::nullopt;
  return filled;
}

void report_blocks(const BlockSizes& blocks) {
  printf1("Number of blocks: %d\n", blocks.count);
  printf1("Min number of cases per block: %d\n", blocks.smallest);
  printf1("Max number of cases per block: %d\n", blocks.largest);
}

void report_added_variables(const NvarPlan& plan, const FilledRows& filled) {
  // In a data matrix of 100 cases, 80 filled rows leave 20 with no match.
  const Index unmatched = data_matrix.NOCDM - filled.rows;
  printf1("\nAdded %d variable(s) to existing data matrix.\n", plan.variables.size());
  printf1("Number of cases with no match: %d\n", unmatched);
  if (unmatched > 0) printf1("Substituted missing value code: %g\n", plan.options.codes.MMatchVal);
  if (!filled.keys_not_unique) return;
  VariableList keys;
  for (const MatchKey& key : plan.options.keys) keys.push_back(key.MatchVA);
  printf1("Warning: values in variable(s) %s are not unique.\n", joined_names(keys));
}

Status finish_data_matrix(const NvarPlan& plan, const FilledRows& filled, NewVariables& variables) {
  // An existing data matrix keeps its number of cases however few rows were filled; a new one has
  // as many as were filled.
  const Index cases = data_matrix.DMDef ? data_matrix.NOCDM : filled.rows;
  if (plan.isel || plan.vsel || plan.stop || plan.bsel) {
    printf1("Selected for data matrix: %d records.\n", cases);
  }
  // Returning before the variables are kept lets the NewVariables object in create_variables
  // delete them.
  if (cases == 0) return fail("No data matrix created.\n");
  if (data_matrix.DMDef) {
    variables.keep();
    report_added_variables(plan, filled);
  } else {
    variables.create_data_matrix(static_cast<int>(cases));
    printf1("\nCreated a new data matrix.\nNumber of cases: %d\n", cases);
    printf1("Number of variables: %d\n", plan.variables.size());
  }
  if (plan.options.DBLKVar) {
    newline();
    report_blocks(filled.blocks);
  }
  if (plan.source) plan.source->prn_mval();
  return Status::ok;
}

/// Writes the descriptions of a file that was written directly.
void prn_dfd(const NvarPlan& plan) {
  // This runs after the last record because both descriptions draw on the writer.
  const DirectWriting& direct = plan.options.direct;
  if (!direct.description && !direct.spss_description) return;
  newline();
  if (direct.description) dzub(*direct.description, plan.GDFd->name(), *plan.writer);
  if (direct.spss_description) dspss(*direct.spss_description, plan.GDFd->name(), *plan.writer);
  newline();
}

Status finish_direct_writing(const NvarPlan& plan, const FilledRows& filled) {
  // A write error ends the command before the count is printed or a description made. The
  // variables are not kept here, so they go when create_variables returns.
  if (failed(plan.GDFd->check())) return Status::failed;
  printf1("%d records written to output file: %s\n", plan.writer->written().count, plan.GDFd->name());
  if (plan.options.DBLKVar) report_blocks(filled.blocks);
  if (plan.source) plan.source->prn_mval();
  prn_dfd(plan);
  return Status::ok;
}

Status create_variables(Command& command) {
  // This must exist before check_nv runs, because the list defines its variables while it is read
  // and only those defined after this point count as new. A return that has not kept them deletes
  // them.
  NewVariables variables;
  std::optional<NvarOptions> options = check_nv(command);
  if (!options) return Status::failed;
  if (variables.list().empty()) return fail("No variables defined.\n");

  std::optional<NvarPlan> plan = make_plan(std::move(*options), variables.list(), command.files());
  if (!plan) return Status::failed;
  // The number of rows is known only once the plan has chosen the destination, and gen_dm needs
  // the columns in place.
  if (!variables.allocate(plan->rows_needed())) return fail("Insufficient memory for new variables.\n");
  const std::optional<FilledRows> filled = gen_dm(*plan);
  if (!filled) {
    // The records written directly stop where the reading failed: the old file stays.
    if (plan->GDFd) plan->GDFd->abandon();
    return Status::failed;
  }
  return plan->writer ? finish_direct_writing(*plan, *filled) : finish_data_matrix(*plan, *filled, variables);
}

}  // namespace

Status new_var(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Creating new variables.");
  // The columns are filled with one row for each case, so a case mapping must be gone first.
  const Status restored = restore_all_cases(Announce::change);
  const int older_variables = variable_table.NVAR();
  const Status status = failed(restored) ? restored : create_variables(command);
  // The count is compared rather than the status: three variables written directly to a file give
  // Status::ok, but they are deleted again, so the title says that none were created.
  const bool created = variable_table.NVAR() > older_variables;
  print_title(created ? "\nEnd of creating new variables." : "No new variables created.");
  return status;
}

}  // namespace zub
