/*
 * Holds the state of the data matrix: current cases, weights and blocks. Callers change it through
 * these functions and read it through the const references of the header. clear_dm resets all of
 * it, together with the variables and namelists.
 */
#include "store/cases.h"

#include "store/namelists.h"

namespace zub {
namespace {

DataMatrix& cases = detail::data_matrix;
std::uint64_t weight_changes = 0;

}  // namespace

void set_stored_rows(int rows, int room) {
  // Members not named here return to their defaults, which also ends a mapping.
  cases = {.DMDef = true, .NOC = rows, .NOCDM = rows, .NOCMaxA = room};
}

void map_cases(CaseMapping mapping, Array<int> rows) {
  cases.mapping = mapping;
  cases.NOC = static_cast<int>(rows.size());
  cases.mapped_rows = std::move(rows);
}

void unmap_cases() {
  cases.mapping = CaseMapping::none;
  cases.NOC = cases.NOCDM;
  release(cases.mapped_rows);
}

void set_data_blocks(Array<int> block_numbers) {
  // The numbers never decrease, so the last one gives the count: {0, 0, 1, 2} makes 3 blocks.
  const int count = block_numbers.empty() ? 0 : block_numbers.back() + 1;
  detail::data_blocks = {.DBlckPtr = std::move(block_numbers), .BNOC = count};
}

void clear_dm() {
  clear_namelists();
  clear_avar(0);
  set_label_width(0);
  cases = {};
  set_data_blocks({});
  set_case_weights({});
}

void set_case_weights(const CaseWeights& weights) {
  detail::case_weights = weights;
  ++weight_changes;
}

std::uint64_t weights_version() { return weight_changes; }

}  // namespace zub
