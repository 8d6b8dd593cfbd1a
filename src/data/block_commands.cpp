// dblock and repsel: blocks of cases and their replication.

#include <cmath>

#include "base/constants.h"
#include "base/conversion.h"
#include "data/commands.h"
#include "data/current_cases.h"
#include "data/weights.h"
#include "expr/matrix_expression.h"
#include "store/data_access.h"
#include "store/dependents.h"
#include "store/matrix_errors.h"

namespace zub {
namespace {

/// The block of each case, from 0. Without variables every case is a block.
Array<int> block_numbers(const VariableList& variables) {
  if (variables.empty()) return identity_order(data_matrix.NOC);
  Array<int> begins_block(data_matrix.NOC);
  for (const VariableId id : variables) {
    const Array<double> values = get_column(id);
    // A case begins a block when any of the variables differs from the case before; the first case
    // is not compared. The values 5, 5, 7, 7, 5 give the marks 0, 0, 1, 0, 1, and their running
    // sum 0, 0, 1, 1, 2 numbers the blocks. Equal values that are not adjacent thus form separate
    // blocks.
    for (Index i = 1; i < std::ssize(values); ++i) begins_block[i] |= values[i] != values[i - 1];
  }
  std::partial_sum(begins_block.begin(), begins_block.end(), begins_block.begin());
  return begins_block;
}

Matrix block_number_column() {
  Matrix numbers(data_matrix.NOC, 1);
  // Blocks are numbered from 0 inside the program and from 1 in the matrix that the user gets.
  for (Index i = 0; i < numbers.rows(); ++i) numbers(i, 0) = data_blocks.DBlckPtr[i] + 1;
  return numbers;
}

/// The value of the right-hand side of repsel: one entry for each block.
std::optional<Array<double>> block_entries(std::string_view text) {
  Scanner scan(text);
  const std::optional<OperandList> list = n_mexpr(scan, 1);
  if (!list) return std::nullopt;
  const Matrix& entries = (*list)[0].MX;
  if (entries.cols() != 1) return mat_err(MatrixError::not_column_vector);
  if (!scan.at_end()) return mat_err(MatrixError::syntax);
  // Entries are looked up by block number later, so there must be exactly one row for each block.
  if (entries.rows() != data_blocks.BNOC) {
    return fail("Error: number of blocks is %d, found %d rows.\n", data_blocks.BNOC, entries.rows());
  }
  return entries.column(0);
}

/// The rows of each block, as often as its entry says.
std::optional<Order> repeated_blocks(std::span<const double> entries) {
  const Array<int>& block_of = data_blocks.DBlckPtr;
  // Negative entries count as 0, which leaves the block out, and huge ones are held within the
  // range of int.
  const auto repeats = [&](int block) { return std::max(saturated_int(entries[block]), 0); };
  Index count = 0;
  // The sum runs over cases, not blocks: a block of 3 cases with entry 2 adds 6. The total is
  // checked before any memory is reserved for the rows.
  for (const int block : block_of) count += repeats(block);
  if (count > INTMAX) return fail(Message::insufficient_memory);

  Order rows;
  rows.reserve(count);
  // The range from first up to, but not including, last is one block, which relies on equal block
  // numbers being adjacent. A block is repeated as a whole: block numbers 0, 0, 1 with entries 2
  // and 1 give the rows 0, 1, 0, 1, 2.
  for (int first = 0, last = 0; first < std::ssize(block_of); first = last) {
    while (last < std::ssize(block_of) && block_of[last] == block_of[first]) ++last;
    for (int round = repeats(block_of[first]); round > 0; --round) {
      for (int row = first; row < last; ++row) rows.push_back(row);
    }
  }
  return rows;
}

/// The rows whose identifier is the entry of their block.
Order identified_members(std::span<const double> entries, VariableId identifier) {
  Order rows = identity_order(data_matrix.NOCDM);
  std::erase_if(rows, [&](int row) {
    // With entry 12 for block 0, the rows of that block with identifier 12 stay, and each at most
    // once. The negated comparison also removes a row when the difference is not a number.
    return !(std::abs(get_data(identifier, row) - entries[data_blocks.DBlckPtr[row]]) <= EPSI1);
  });
  return rows;
}

Status start_replication(const ParameterStore& pm) {
  if (!data_matrix.DMDef) return fail(Message::no_data_matrix);
  if (data_blocks.BNOC == 0) return fail("Error: need a previous dblock command.\n");
  const std::optional<Array<double>> entries = block_entries(pm.PMRHSTR);
  if (!entries) return Status::failed;
  // A selection ends only after the entries have proved valid, and before rows are picked from the
  // stored cases.
  tsel_off(Announce::nothing);

  std::optional<Order> rows = pm.PMID ? identified_members(*entries, *pm.PMID) : repeated_blocks(*entries);
  if (!rows) return Status::failed;
  if (rows->empty()) return fail("Error: selected number of cases is zero.\n");
  // Results that depend on the cases are kept until a usable, non-empty list of rows exists, and
  // go before the mapping changes.
  discard_case_dependents(true);
  map_cases(CaseMapping::replication, std::move(*rows));
  printf2("Selected %d cases.\n", data_matrix.NOC);
  return Status::ok;
}

}  // namespace

Status dblock(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);
  // The old blocks go first, so a command that fails further down leaves no earlier division in
  // force.
  set_data_blocks({});
  const ParameterStore* pm = command.parm(Rhs::variables, Need::optional);
  if (!pm) return Status::failed;
  if (contains_type(pm->PMVIdx, VariableType::string)) {
    return fail("Error: cannot use string variables for dblock.\n");
  }
  if (contains_type(pm->PMVIdx, VariableType::episode)) return fail(Message::episode_variables_refused);
  // The blocks are to cover all stored cases, so a selection or replication must end before they
  // are numbered.
  if (failed(restore_all_cases(Announce::nothing))) return Status::failed;

  set_data_blocks(block_numbers(pm->PMVIdx));
  if (pm->PMatName) {
    mat_newmat(*pm->PMatName, block_number_column(), command.text());  // blocks stay without it
  }
  printf2("Found %d block(s).\n", data_blocks.BNOC);
  return Status::ok;
}

Status repsel(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::string, Need::required);
  if (!pm) return Status::failed;
  if (pm->PMID && variable(*pm->PMID).VTyp == VariableType::episode) {
    return fail(Message::episode_variables_refused);
  }
  // An earlier replication ends even if the new one fails, and for "off" this is all that has to
  // be done to the cases.
  repsel_off();
  const Status status = pm->PMRHSTR == "off" ? Status::ok : start_replication(*pm);
  const bool started = data_matrix.mapping == CaseMapping::replication;
  // The weights are set again on every path from here, because the current cases may have changed.
  // A failure there makes the command fail even if the replication succeeded.
  return failed(set_cwt(started ? WeightReport::sum : WeightReport::errors_only)) ? Status::failed : status;
}

}  // namespace zub
