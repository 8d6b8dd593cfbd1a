/*
 * Decides which commands between if, else and endif run, and evaluates the conditions of if and
 * while. The open levels form one shared stack: an if pushes a level, else flips the innermost,
 * endif pops it, and close_conditions cuts the stack back after a failure. The top alone tells
 * whether commands are skipped, because an if inside a skipped branch is pushed as neither.
 */
#include "interp/conditions.h"

#include <cmath>
#include <new>
#include <vector>

#include "base/constants.h"
#include "base/messages.h"
#include "expr/matrix_expression.h"

namespace zub {
namespace {

constexpr int max_if_levels = 100;

enum class Branch {
  taken,
  skipped,
  neither,  ///< skipped, and so is the other branch
};

std::vector<Branch> IFFLG;  ///< the open if levels, outermost first

int IFLev() { return open_conditions() - 1; }  ///< the innermost level

Status open_if(std::string_view text, bool evaluate) {
  const bool refused = open_conditions() >= max_if_levels;
  // Has to be asked before the push below, since in_skipped_branch looks at the innermost level,
  // which is then the new one.
  evaluate = evaluate && !in_skipped_branch();
  // An if that fails still opens a level, in which nothing runs, so that its endif closes it.
  IFFLG.push_back(Branch::neither);
  if (refused) return fail("Error: exceeded maximal if levels.\n\n");
  if (!evaluate) return Status::ok;

  const auto expression = condition_in(text.substr(2));
  if (!expression) return p_serr(text);
  const ConditionValue condition = evaluate_condition(*expression);
  if (condition.error == ConditionError::not_scalar) return fail("Error: if() needs a scalar expression.\n");
  if (condition.error == ConditionError::not_evaluable) {
    return fail("Error: can't evaluate if expression.\nExpression: %s\n", *expression);
  }
  IFFLG.back() = condition.holds() ? Branch::taken : Branch::skipped;
  printf2("if(%s) [level %d]\n\n", *expression, IFLev());
  return Status::ok;
}

Status switch_branch() {
  if (IFFLG.empty()) return fail("Error: unbalanced else.\n");
  if (IFFLG.back() == Branch::neither) return Status::ok;
  // Neither has been ruled out above, so this swaps taken and skipped.
  IFFLG.back() = in_skipped_branch() ? Branch::taken : Branch::skipped;
  printf2("else [level %d]\n\n", IFLev());
  return Status::ok;
}

Status close_if() {
  if (IFFLG.empty()) return fail("Error: unbalanced endif.\n");
  IFFLG.pop_back();
  // The level is already popped, so IFLev() + 1 is the one just closed: with two open, 0 + 1 gives
  // level 1.
  if (!in_skipped_branch()) printf2("endif [level %d]\n\n", IFLev() + 1);
  return Status::ok;
}

}  // namespace

std::optional<Status> check_if(std::string_view text, bool evaluate) {
  if (text.starts_with("if(")) return open_if(text, evaluate);
  if (text == "else") return switch_branch();
  if (text == "endif") return close_if();
  return std::nullopt;
}

bool in_skipped_branch() { return !IFFLG.empty() && IFFLG.back() != Branch::taken; }

int open_conditions() { return static_cast<int>(IFFLG.size()); }

void close_conditions(int count) {
  // Without the test, resize would add levels when fewer than count are open.
  if (count < open_conditions()) IFFLG.resize(count);
}

// The negated test lets a NaN hold, which value >= EPSI1 would not. As evaluate_condition stores a
// magnitude, a result of -3 counts as 3.
bool ConditionValue::holds() const { return !(value < EPSI1); }

ConditionValue evaluate_condition(std::string_view expression) try {
  const auto code = get_mexpr(expression);
  if (!code) return {.error = ConditionError::not_evaluable};
  if (code->MatExprRow != 1 || code->MatExprCol != 1) return {.error = ConditionError::not_scalar};
  const auto result = eval_mexpr(*code);
  if (!result) return {.error = ConditionError::not_evaluable};
  return {.value = std::abs(result->MX(0, 0))};
} catch (const std::bad_alloc&) {  // conditions are also evaluated outside any handler
  p_err(Message::insufficient_memory);
  return {.error = ConditionError::not_evaluable};
}

std::optional<std::string_view> condition_in(std::string_view arguments) {
  Scanner scan(arguments);
  if (!scan.accept('(')) return std::nullopt;
  const std::string_view expression = scan.skip_expr();
  if (scan.peek() != ')') return std::nullopt;
  return expression;
}

}  // namespace zub
