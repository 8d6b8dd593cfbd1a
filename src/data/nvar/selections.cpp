/*
 * Turns the text of a selecting expression into an evaluator. Each save function prints the text
 * and hands it to one shared step, which parses it and refuses type 2 and 3 operators. All but
 * vsel then add a check of their own on the compiled code. An empty optional means that the
 * expression was refused, so the caller has nothing to evaluate.
 */
#include "data/nvar/selections.h"

#include <algorithm>

#include "base/messages.h"
#include "expr/compiler.h"

namespace zub {
namespace {

std::optional<Evaluator> compile_selection(std::string_view keyword, std::string_view text,
                                           VariableTypes types) {
  ParseResult parsed = v_parse(text);
  if (!parsed.ok()) {
    printf1("Syntax or reference error (%d) in %s expression.\n", parsed.number(), keyword);
    parsed.explain();
    return std::nullopt;
  }
  // Count before the code is moved into the evaluator below; after the move parsed.code can no
  // longer be relied on.
  const ExprCounts counts = check_expr(parsed.code, types);
  if (counts.ntype2 > 0 || counts.ntype3 > 0) {
    return fail("Error: %s expressions may not contain type 2 and 3 operators.\n", keyword);
  }
  return Evaluator(std::move(parsed.code));
}

// An expression without variables passes, since all_of holds for an empty list.
bool check_iref(const ExprCode& code, const VariableList& new_variables) {
  const VariableList used = variables_of(code);
  return std::all_of(used.begin(), used.end(), [&](VariableId id) {
    return variable(id).VTypA && !variable(id).is_string() && is_listed(id, new_variables);
  });
}

// Refuses a variable only if it is both new and of a type from whole_column upwards, so the test
// depends on the order of the enumerators. An older variable of such a type passes.
bool check_vref(const ExprCode& code, const VariableList& new_variables) {
  const VariableList used = variables_of(code);
  return std::none_of(used.begin(), used.end(), [&](VariableId id) {
    return variable(id).VTyp >= VariableType::whole_column && is_listed(id, new_variables);
  });
}

}  // namespace

std::optional<Evaluator> save_isel(std::string_view text, const VariableList& new_variables) {
  printf1("Input select (isel): %s\n", text);
  auto selection = compile_selection("isel", text, VariableTypes::counted);
  // An empty selection skips the check and is returned as it is, so a failed compilation gets no
  // second message.
  if (selection && !check_iref(selection->code(), new_variables)) {
    return fail("Reference error in isel expression.\n");
  }
  return selection;
}

std::optional<Evaluator> save_vsel(std::string_view text) {
  printf1("Input select (vsel): %s\n", text);
  return compile_selection("vsel", text, VariableTypes::counted);
}

std::optional<Evaluator> save_break(std::string_view text, const VariableList& new_variables) {
  printf1("Break expression: %s\n", text);
  auto selection = compile_selection("break", text, VariableTypes::ignored);
  if (selection && !check_vref(selection->code(), new_variables)) {
    return fail("Error: break expression may only refer to variables of type 1 - 3.\n");
  }
  return selection;
}

std::optional<Evaluator> save_bsel(std::string_view text) {
  printf1("Block select: %s\n", text);
  auto selection = compile_selection("bsel", text, VariableTypes::ignored);
  // Counted anew because compile_selection keeps its counts to itself; only the c terms matter
  // here.
  if (selection && check_expr(selection->code()).nc > 0) {
    return fail("Error: bsel expressions must not refer to c terms.\n");
  }
  return selection;
}

}  // namespace zub
