/*
 * Turns constraint texts into rows of factors with the right-hand side last. p_con passes the
 * items one by one to read_constraint, which fills a shared row buffer while echoing the terms,
 * and appends each finished row to the equalities or the inequalities. The number readers share
 * one position in the text and move it only on success. The first faulty item ends the work with a
 * message and no result.
 */
#include "models/linear/constraints.h"

#include <charconv>
#include <string_view>

#include "base/output.h"

namespace zub {
namespace {

/// Reads a number such as 2, -0.5 or 1e3 and moves `at` past it.
std::optional<double> read_number(std::string_view text, std::size_t& at) {
  double value = 0;
  const char* first = text.data() + at;
  // std::from_chars takes a leading minus but no plus, so without this step a term such as +2*b3
  // would fail.
  if (at < text.size() && text[at] == '+') ++first;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  at = static_cast<std::size_t>(end - text.data());
  return value;
}

/// Reads the digits of a coefficient index and moves `at` past them.
std::optional<int> read_index(std::string_view text, std::size_t& at) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  // The error test must come first: only after a successful read is text[at] sure to exist.
  if (error != std::errc() || text[at] == '-' || text[at] == '+') return std::nullopt;
  at = static_cast<std::size_t>(end - text.data());
  return value;
}

char at_or_end(std::string_view text, std::size_t at) { return at < text.size() ? text[at] : '\0'; }

enum class Parsed { ok, syntax, bad_index };

/// Reads one constraint, "keyword=terms=number", into `row` and echoes it.
Parsed read_constraint(std::string_view text, int minidx, int maxidx, std::span<double> row) {
  const bool equality = text.starts_with("lsecon");
  printf1("%s", equality ? "LSECon: " : "LSICon: ");
  std::size_t at = 6;
  if (at_or_end(text, at) != '=') return Parsed::syntax;
  ++at;
  bool bad_index = false;
  for (bool first = true;; first = false) {
    double factor = 1;
    const char sign = at_or_end(text, at);
    if (sign == '+' && !first) printf1("+ ");
    // A bare sign before b means a factor of 1 or -1; a sign before a number is left to
    // read_number, so -2*b3 gives -2.
    if ((sign == '+' || sign == '-') && at_or_end(text, at + 1) == 'b') {
      factor = sign == '-' ? -1 : 1;
      ++at;
    } else if (sign != 'b') {
      const std::optional<double> number = read_number(text, at);
      if (!number) return Parsed::syntax;
      factor = *number;
      if (at_or_end(text, at) == '*') ++at;
    }
    if (at_or_end(text, at) != 'b') return Parsed::syntax;
    const std::optional<int> index = read_index(text, ++at);
    if (!index) return Parsed::syntax;
    printf1("%lg b%d ", factor, *index);
    if (*index < minidx || *index > maxidx) {
      // Reading goes on, so a syntax error later in the item takes precedence over the bad index.
      bad_index = true;
    } else {
      // With minidx 0 and maxidx 3, lsecon=b1-2*b3=0.5 gives the row 0, 1, 0, -2, 0.5.
      row[*index - minidx] = factor;
    }
    const char next = at_or_end(text, at);
    if (next == '=') break;
    // The sign stays unread: the next round takes it as part of its factor.
    if (next != '+' && next != '-') return Parsed::syntax;
  }
  ++at;
  printf1("= ");
  const std::optional<double> rhs = read_number(text, at);
  if (!rhs || at != text.size()) return Parsed::syntax;
  printf1("%lg ", *rhs);
  newline();
  row.back() = *rhs;
  return bad_index ? Parsed::bad_index : Parsed::ok;
}

}  // namespace

std::optional<LinearConstraints> p_con(std::span<const std::string> items, int minidx, int maxidx) {
  const Index columns = maxidx - minidx + 2;
  Array<double> equalities;
  Array<double> inequalities;
  Array<double> row(columns);
  for (const std::string& item : items) {
    // read_constraint writes only the coefficients it meets, so factors of the preceding item
    // would otherwise remain.
    std::fill(row.begin(), row.end(), 0.0);
    switch (read_constraint(item, minidx, maxidx, row)) {
      case Parsed::syntax: printf1("\nSyntax error.\n"); return std::nullopt;
      case Parsed::bad_index: printf1("\nError in parameter index.\n"); return std::nullopt;
      case Parsed::ok: break;
    }
    Array<double>& rows = item.starts_with("lsecon") ? equalities : inequalities;
    rows.insert(rows.end(), row.begin(), row.end());
  }
  const Index neq = std::ssize(equalities) / columns;
  const Index nineq = std::ssize(inequalities) / columns;
  return LinearConstraints{Matrix(neq, columns, std::move(equalities)),
                           Matrix(nineq, columns, std::move(inequalities))};
}

}  // namespace zub
