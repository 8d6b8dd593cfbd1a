// freq, freq1 and freq2: frequency distributions and two-way tables.

#include <new>
#include <numeric>

#include "base/constants.h"
#include "command/finite_values.h"
#include "descr/commands.h"
#include "descr/common.h"
#include "descr/tables/two_way_output.h"
#include "numeric/pattern_counter.h"
#include "store/data_access.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace descr;

// Whether the variables are counted together as patterns, one after the other, or as a cross table
// of exactly two.
enum class FrequencyTables { joint, separate, two_way };

// Gives no table if a variable is refused, if the categories exceed maxcat, if nothing was counted
// or if memory runs out. The handler spans the whole body, so it covers both the reading of
// columns and the counting.
std::optional<CategoryTable> count_categories(std::span<const VariableId> list, Index maxcat) try {
  std::vector<Array<double>> columns;
  for (const VariableId id : list) {
    columns.push_back(get_column(id));
    if (failed(refuse_noncategorical(id, columns.back()))) return std::nullopt;
  }
  auto table = cfreq1(columns, maxcat, raw_weights());
  if (!table) return fail("Max number of categories is too small.\n");
  if (table->size() == 0) return fail("Error %d in frequency distribution.\n", 0);
  return table;
} catch (const std::bad_alloc&) {
  return fail("Insufficient memory for frequency distribution.\n");
}

// Frequencies of 3 and 1 with a total of 4 give 75.00 and 25.00 per cent, cumulated to 75.00 and
// 100.00. The caller must pass a total that is not 0.
void write_categories(Writer& out, const CategoryTable& table, double total, int width) {
  const NumberFormat format = makefmt(width, 0);
  double cumulated = 0;
  for (Index i = 0; i < table.size(); ++i) {
    const double frequency = table.wsums[i];
    cumulated += frequency;
    out.print("%5d  ", i + 1);
    for (const CategoryValue value : table.cats.row(i)) out.number(format, static_cast<double>(value));
    out.print("%10.2lf %6.2lf %10.2lf %6.2lf\n", frequency, per_cent(frequency, total), cumulated,
              per_cent(cumulated, total));
  }
}

void print_distribution(const ParameterStore& pm, std::span<const VariableId> list,
                        const CategoryTable& table, double total) {
  // The width comes from all listed variables and not just those in this table, so the separate
  // tables of freq1 share one column width.
  const int width = std::max(get_mxvlen(pm.PMVIdx), pm.PMFmt.or_default(3, 0).width);
  const Index values_width = std::ssize(list) * (width + 1);
  // The fixed part is 7 characters for the index and 35 for the four figures with the spaces
  // between them. Two variables of width 3 give 8 + 42 = 50.
  const Index table_width = values_width + 42;
  printf1("\nIndex ");
  for (const VariableId id : list) printf1(" %*s", width, variable(id).VName);
  printf1("  Frequency   Pct   Cumulated   Pct\n");
  print_rule(table_width);
  write_categories(results(), table, total, width);
  print_rule(table_width);
  printf1("Sum   %*s %10.2lf %6.2lf\n", values_width, "", total, 100.0);
  if (pm.PMF1d) {
    write_categories(*pm.PMF1d, table, total, width);
    // The message about the written file appears only if the writer reports no failure.
    if (failed(pm.PMF1d->check())) return;
    printf1("\nTable written to: %s\n", pm.PMF1d->name());
  }
}

/// The two-way table and, with sc=, its measures.
void ct_stat(const ParameterStore& pm, const CategoryTable& categories) {
  // The first variable goes down the table as X and the second across as Y, the order in which the
  // names are passed on below.
  const TwoWayTable table = cross_tabulate(categories);
  print_two_way_table(table);
  if (pm.PMF1d) write_cells(*pm.PMF1d, table);
  if (std::abs(pm.PMSC) >= 1) {
    print_measures(table, variable(pm.PMVIdx[0]).VName, variable(pm.PMVIdx[1]).VName, pm.PMTFmt);
  }
}

Status tabulate(const ParameterStore& pm, std::span<const VariableId> list, FrequencyTables kind) {
  printf1("\nFrequency distribution for variable(s): %s\n", joined_names(list));
  const auto table = count_categories(list, pm.PMMaxCat);
  if (!table) return Status::failed;
  printf1("Number of categories: %d\n", table->size());
  const double total = std::accumulate(table->wsums.begin(), table->wsums.end(), 0.0);
  // The total divides every percentage, so a sum near 0 replaces the table by a message. That
  // still counts as success, and freq1 goes on to its next variable.
  if (std::abs(total) < EPSI) {
    printf1("Sum of (weighted) frequencies is zero.\n");
  } else if (kind == FrequencyTables::two_way) {
    ct_stat(pm, *table);
  } else {
    print_distribution(pm, list, *table, total);
  }
  return Status::ok;
}

/// The work of all three commands.
template <FrequencyTables kind>
Status mfreq(const ParameterStore& pm) {
  // The cross table reads two values from each pattern, so any other number of variables is turned
  // away before counting.
  if (kind == FrequencyTables::two_way && pm.PMVIdx.size() != 2) {
    return fail("Error: freq2 command needs exactly two variables.\n");
  }
  printf1("Maximum number of categories: %d\n", pm.PMMaxCat);
  prn_cwt();
  if (kind != FrequencyTables::separate) return tabulate(pm, pm.PMVIdx, kind);
  for (const VariableId& id : pm.PMVIdx) {
    // The span covers a single element inside the list itself. A failure ends the command, and the
    // variables after it are not tabulated.
    if (failed(tabulate(pm, {&id, 1}, kind))) return Status::failed;
  }
  return Status::ok;
}

constexpr Opening opening{"Frequency tables."};

}  // namespace

Status freq(Command& command) { return run_on_data(command, opening, mfreq<FrequencyTables::joint>); }
Status freq1(Command& command) { return run_on_data(command, opening, mfreq<FrequencyTables::separate>); }
Status freq2(Command& command) { return run_on_data(command, opening, mfreq<FrequencyTables::two_way>); }

}  // namespace zub
