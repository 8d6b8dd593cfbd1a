// recode: new values for existing variables.

#include <cmath>

#include "base/constants.h"
#include "data/commands.h"
#include "data/conditions.h"
#include "data/weights.h"
#include "expr/compiler.h"
#include "expr/evaluator.h"
#include "store/data_access.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

/// One element NAME[w.d]=expression.
struct Assignment {
  VariableId target;
  // Empty when the element has no brackets; the variable then keeps its format.
  std::optional<NumberFormat> format;
  std::string expression;
};

/// "dblock=VAR"; the scanner stands behind the '='.
std::optional<VariableId> read_block_variable(Scanner scan, std::string_view element) {
  // `scan` is a copy, so reading the name does not move the caller's scanner. Anything behind the
  // name refuses the element.
  const std::string_view name = scan.name();
  if (name.empty() || name.size() > max_name_length || !scan.at_end()) return fail("Error: %s.\n", element);
  const std::optional<VariableId> id = get_vidx(name);
  if (!id) return fail("Undefined variable: %s.\n", element);
  if (variable(*id).is_string()) return fail("Error: cannot use string variables for dblock.\n");
  printf1("Block mode with variable: %s\n", name);
  return id;
}

std::optional<Assignment> read_assignment(std::string_view element) {
  Scanner scan(element);
  const std::string_view name = scan.name();
  if (name.empty() || name.size() > max_name_length) return fail("Error (in variable name?): %s.\n", element);
  std::optional<NumberFormat> format;
  if (scan.accept('[')) {
    const auto width = scan.integer();
    // Both numbers are required: [8.2] gives width 8 and 2 decimals, while [8] leaves the decimals
    // empty and is a syntax error.
    const auto decimals = scan.accept('.') ? scan.integer() : std::nullopt;
    if (!width || !decimals || !scan.accept(']')) return fail(Message::syntax);
    format = makefmt(*width, *decimals);
  }
  if (!scan.accept('=')) return fail(Message::syntax);

  const std::optional<VariableId> target = get_vidx(name);
  if (!target) return fail("Undefined variable: %s.\n", name);
  const VariableType type = variable(*target).VTyp;
  if (type == VariableType::string || type == VariableType::constant) {
    return fail("Recoding: %s\nError: cannot recode numerical constants and strings.\n", element);
  }
  if (type == VariableType::episode) return fail(Message::episode_variables_refused);
  if (scan.at_end()) return fail("Syntax error: %s\n", element);
  return Assignment{*target, format, sub_ifs(scan.rest())};
}

/// The end of the run of cases that begins at `first`; without a block variable there is one run.
Index end_of_run(Index first, std::optional<VariableId> block_variable) {
  if (!block_variable) return data_matrix.NOC;
  const double value = get_data(*block_variable, first);
  // Each case is compared with the first of the run, not with its neighbour, so small steps cannot
  // add up within a run. Only adjacent cases join: 1, 1, 2, 2, 1 gives three runs, the last with
  // one case. Starting at `first` + 1 makes every run hold at least one case, without which
  // store_values would not advance.
  Index last = first + 1;
  while (last < data_matrix.NOC && std::abs(get_data(*block_variable, last) - value) < EPSI1) ++last;
  return last;
}

Status store_values(VariableId target, ExprCode code, std::optional<VariableId> block_variable) {
  Evaluator evaluator(std::move(code));
  Array<double> values;
  for (Index first = 0, last = 0; first < data_matrix.NOC; first = last) {
    last = end_of_run(first, block_variable);
    values.resize(last - first);
    // The whole run is evaluated before any of it is written, so an expression that uses its own
    // target, such as X = X + 1, reads the old values throughout the run.
    if (const EvalError error = evaluator.v_eval2({first, last}, values); failed(error)) {
      printf1("Error: can't evaluate expression.\n");
      prn_emsg2(error);
      return Status::failed;
    }
    write_column(target, first, values);
  }
  return Status::ok;
}

Status recode_variable(std::string_view element, std::optional<VariableId> block_variable) {
  std::optional<Assignment> assignment = read_assignment(element);
  if (!assignment) return Status::failed;
  ParseResult parsed = v_parse(assignment->expression);
  if (!parsed.ok()) {
    printf1("Syntax error (%d) in: %s\n", parsed.number(), element);
    parsed.explain();
    return Status::failed;
  }
  printf1("Recoding: ");
  prn_vname(assignment->target);
  printf1(" = %s\n", assignment->expression);
  // The counts are needed after store_values has taken the code, so they are made here, and both
  // refusals come before the first value is changed.
  const ExprCounts counts = check_expr(parsed.code);
  if (counts.nc > 0) return fail(Message::record_columns_refused);
  if (counts.ntype3 > 0) return fail(Message::episode_variables_refused);
  if (failed(store_values(assignment->target, std::move(parsed.code), block_variable))) return Status::failed;

  // Definition, type and format change only once all values are stored; a failure above leaves
  // them as they were.
  Variable& entry = modify_variable(assignment->target);
  entry.VDef = std::move(assignment->expression);
  // The former type is replaced: an expression with type 2 operators makes the variable a
  // whole-column one, any other makes it ordinary.
  entry.VTyp = counts.ntype2 > 0 ? VariableType::whole_column : VariableType::ordinary;
  entry.VPFmt = assignment->format.value_or(entry.VPFmt);
  return Status::ok;
}

// Elements are carried out one by one, so a later expression sees the values that earlier ones
// have stored. A block variable holds for the elements behind it until another dblock= follows: in
// (A=..., dblock=B, C=...) A is computed in one run and C within the runs of B.
Status recode_list(Scanner scan) {
  if (!scan.accept('(')) return fail(Message::syntax);
  std::optional<VariableId> block_variable;
  bool recoded = false;
  while (!scan.accept(')')) {
    const std::string_view element = scan.skip_expr();
    // The closing parenthesis is only looked at, because the loop condition has to consume it.
    if (scan.peek() != ')' && !scan.accept(',')) return fail(Message::syntax);
    if (Scanner inside(element); inside.accept("dblock=")) {
      block_variable = read_block_variable(inside, element);
      if (!block_variable) return Status::failed;
    } else {
      if (failed(recode_variable(element, block_variable))) return Status::failed;
      recoded = true;
    }
  }
  // Reached by an empty list or one with nothing but dblock=; the command still succeeds.
  if (!recoded) {
    printf1("Nothing done.\n");
  } else if (data_matrix.mapping == CaseMapping::selection && data_matrix.NOC < data_matrix.NOCDM) {
    printf1("Warning: used only a subset of data matrix cases.\n");
  }
  return Status::ok;
}

// Gives 0 when no variable supplies the weights, so that recode then finds no difference.
std::uint64_t version_of_weight_variable() {
  return case_weights.WIVar ? variable(*case_weights.WIVar).version : 0;
}

}  // namespace

Status recode(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  const std::uint64_t weights_before = version_of_weight_variable();
  // The status is kept rather than returned at once: when a later element fails, earlier ones may
  // already have changed the weight variable, and the weights have to follow it.
  const Status status = recode_list(Scanner(command.arguments()));
  if (version_of_weight_variable() == weights_before) return status;
  // Renewed weights do not hide a failed list, and a failure to renew them makes the command fail.
  return failed(set_cwt(WeightReport::errors_only)) ? Status::failed : status;
}

}  // namespace zub
