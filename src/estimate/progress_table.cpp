/*
 * Turns each iteration of a minimiser into a table line for standard error, where progress is
 * shown, and for the protocol. With a Newton algorithm the line on the screen stays open until
 * `hessian_examined` ends it, so that call has to follow each `iteration`.
 */
#include "estimate/progress_table.h"

#include "base/output.h"
#include "numeric/problem_counters.h"

namespace zub {
namespace {

void display(std::string_view text) {
  if (shows_progress()) standard_error().write(text);
}

}  // namespace

std::string ProgressTable::headings() const {
  // All three headings are 16 characters wide, which keeps the columns after them in place.
  std::string_view measure = "Norm of Gradient";
  if (algorithm_ == Minimiser::direct_search) measure = "  Step Length   ";
  if (algorithm_ == Minimiser::simplex) measure = "    Variance    ";
  return formatted("    Function Value     %s  Par Change   FCall\n", measure);
}

std::string ProgressTable::text_of(const IterationLine& line) const {
  std::string text = formatted("  %3d  %20.13e %17.10e ", line.iteration, line.value, line.measure);
  if (line.change) {
    text += formatted("%11.4e", *line.change);
  } else {
    // Both fillers take 11 characters, like the number they replace.
    text += is_newton(algorithm_) ? "         --" : "        -- ";
  }
  text += formatted("  %6d", counts_.NumF);
  if (!needs_values_only(algorithm_)) text += formatted(" (%d,%d)", counts_.NumFG, counts_.NumFH);
  return text;
}

void ProgressTable::begin_table() {
  const std::string header = "\n  Iter" + headings();
  display(header);
  // With details on, `iteration` repeats the headings above each line, so the protocol needs none
  // here.
  if (!details_) protocol_.print("%s", header);
}

void ProgressTable::iteration(const IterationLine& line) {
  const std::string text = text_of(line);
  display(is_newton(algorithm_) ? text : text + '\n');  // a Newton line waits for the verdict on the Hessian
  details_.print("\nITER  %s", headings());
  protocol_.print("%s\n", text);
}

void ProgressTable::hessian_examined(const SplitPackedSymmetric& hessian, bool positive_definite) {
  // A later positive definite Hessian clears an earlier indefinite one, so only the last
  // examination counts.
  indefinite_end_.reset();
  if (!positive_definite) {
    indefinite_end_ = hessian;
    count_problem(NumProblem::hessian_not_positive_definite);
  }
  display(positive_definite ? "\n" : "  (npd)\n");
}

void ProgressTable::restart() {
  display("  Restart\n");
  protocol_.print("RESTART.\n");
}

void ProgressTable::end_table() { display("\n"); }

}  // namespace zub
