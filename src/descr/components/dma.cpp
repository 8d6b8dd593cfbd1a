// dma: analyses of a block of the data matrix.

#include <algorithm>
#include <iterator>

#include "base/tables.h"
#include "command/finite_values.h"
#include "descr/commands.h"
#include "descr/common.h"
#include "descr/components/analyses.h"
#include "store/data_access.h"

namespace zub {
namespace descr {

// Tests PMPRNO itself, so the algorithms can hand over each matrix without asking first.
void print_on_request(const DmaInput& input, std::string_view title, const Matrix& matrix) {
  if (input.pm.PMPRNO == 0) return;
  printf1("%s\n", title);
  mprd(results(), matrix, input.format);
}

// The line states that the records were written, so it is printed only once the file has passed
// its check.
void report_file(std::string_view what, Index records, OutputFile& file) {
  if (failed(file.check())) return;
  printf1("%s (%d records) written to: %s\n", what, records, file.name());
}

}  // namespace descr

namespace {

using namespace descr;

struct Algorithm {
  const char* name;
  // The input is not const because an algorithm may preprocess input.data in place.
  Status (*run)(DmaInput&);
  // Set where the data matrix itself is taken as the covariance or correlation matrix; analyse
  // then requires as many cases as variables.
  bool needs_square = false;
};

/// Numbered from 1, as in alg=.
constexpr Algorithm algorithms[] = {
    {"principal components (based on data matrix)", components_of_data},
    {"principal components (based on cov./corr. matrix)", components_of_matrix, true},
    {"factor analysis (based on data matrix)", factors_of_data},
    {"factor analysis (based on correlation matrix)", factors_of_matrix, true},
    {"dual scaling (based on frequency table)", dual_scaling},
    {"correspondence analysis (based on frequency table)", correspondence_analysis},
};

Status analyse(const ParameterStore& pm) {
  constexpr int narrowest_format = 8;
  // A number outside the table selects the first algorithm, so the index number - 1 stays in
  // range: 0 and 7 both become 1.
  const int number = pm.PMALG >= 1 && pm.PMALG <= std::ssize(algorithms) ? pm.PMALG : 1;
  const Algorithm& algorithm = algorithms[number - 1];
  const VariableList& variables = pm.PMVIdx.empty() ? variable_table.order : pm.PMVIdx;
  printf1("\nAlgorithm %d: %s.\n", number, algorithm.name);
  printf1("Number of rows (cases): %d\n", data_matrix.NOC);
  printf1("Number of columns (variables): %d\n", variables.size());
  if (algorithm.needs_square && data_matrix.NOC != std::ssize(variables)) {
    return fail("Error: need a symmetric input matrix.\n");
  }
  VariableList numeric;
  // String variables are left out of the check for finite values only; the matrix below is still
  // read from the full list.
  std::ranges::copy_if(variables, std::back_inserter(numeric),
                       [](VariableId id) { return !variable(id).is_string(); });
  if (failed(refuse_nonfinite(numeric))) return Status::failed;
  newline();

  // A requested format narrower than 8 characters is replaced as a whole, its decimals included.
  const NumberFormat format = pm.PMFmt.width >= narrowest_format ? NumberFormat(pm.PMFmt) : makefmt(10, 4);
  DmaInput input{pm, variables, format, get_rows(variables)};
  return algorithm.run(input);
}

}  // namespace

Status dma(Command& command) {
  return run_on_data(command, {"Data matrix analysis.", Need::optional, Rhs::output_file, Echo::word_only},
                     analyse);
}

}  // namespace zub
