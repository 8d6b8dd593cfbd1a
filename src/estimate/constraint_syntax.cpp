/*
 * Turns the text of linear constraints into R and D, one row per item. get_con lends read_equation
 * the item's row of R and its element of D, which are filled term by term while the equation is
 * echoed. At the first faulty item it reports the error and returns nothing.
 */
#include "estimate/constraint_syntax.h"

#include <cmath>

#include "base/messages.h"
#include "base/scanner.h"

namespace zub {
namespace {

enum class Fault { none, syntax, parameter_index };

/// A signed number, a bare sign or nothing at all.
double read_coefficient(Scanner& scan) {
  if (const auto number = scan.real()) return *number;
  if (scan.accept('-')) return -1;
  scan.accept('+');
  return 1;
}

/// Reads one equation, and echoes it as far as it is right.
Fault read_equation(Scanner scan, std::span<double> coefficients, double& right_side) {
  bool first = true;
  do {
    const double coefficient = read_coefficient(scan);
    // After the first term only the size is printed, since the sign has already been echoed behind
    // the term before: con=b1-2*b3=0.5 gives 1 * b1 - 2 * b3 = 0.5.
    printf1("%lg", first ? coefficient : std::abs(coefficient));
    first = false;

    scan.accept('*');
    const auto index = scan.accept('b') ? scan.integer() : std::nullopt;
    if (!index) return Fault::syntax;
    if (*index < 1 || *index > std::ssize(coefficients)) return Fault::parameter_index;
    // A parameter named twice gets the sum of its coefficients.
    coefficients[*index - 1] += coefficient;

    // The sign is looked at but not consumed, because the next read_coefficient needs it.
    if (scan.peek() != '+' && scan.peek() != '-' && scan.peek() != '=') return Fault::syntax;
    printf1(" * b%d %c ", *index, scan.peek());
  } while (!scan.accept('='));

  const auto value = scan.real();
  if (!value || !scan.at_end()) return Fault::syntax;
  right_side = *value;
  printf1("%lg\n", right_side);
  return Fault::none;
}

}  // namespace

std::optional<ParameterEquations> get_con(std::span<const std::string> items, Index NParm) {
  ParameterEquations equations{Matrix(std::ssize(items), NParm), Array<double>(items.size())};
  for (Index i = 0; i < std::ssize(items); ++i) {
    Scanner scan(items[i]);
    scan.accept("con=");
    printf1("Con: ");
    const Fault fault = read_equation(scan, equations.ConR.row(i), equations.ConD[i]);
    if (fault == Fault::none) continue;
    return fail("\nError: %s\n%s", items[i],
                fault == Fault::parameter_index ? "Error in parameter index.\n" : "");
  }
  return equations;
}

}  // namespace zub
