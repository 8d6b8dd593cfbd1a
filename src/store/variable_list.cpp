/*
 * Turns the text of a variable list into slot numbers with a small reader that moves the caller's
 * scanner and sorts the entries by whether they stand in parentheses. The stricter entry points
 * build on one another: one adds messages for a faulty or empty list, the next also refuses
 * parentheses. Names are looked up as variables first, so a variable hides a namelist of the same
 * name.
 */
#include "store/variable_list.h"

#include <algorithm>
#include <utility>

#include "base/messages.h"
#include "store/namelists.h"

namespace zub {
namespace {

/// The variable, or the members of the namelist, of this name; none when it is unknown.
VariableList variables_named(std::string_view name) {
  if (const auto id = get_vidx(name)) return {*id};
  if (const auto slot = nl_check(name)) return namelists()[*slot].NLVIdx;
  return {};
}

class ListReader {
 public:
  explicit ListReader(Scanner& scan) : scan_(scan) {}

  std::optional<ParsedList> read() {
    Scanner behind_last_entry = scan_;
    do {
      // The exchange happens once a parenthesis has been read and yields the former state, so a
      // second one inside an open one, as in `(A,(B`, makes the list faulty.
      if (scan_.accept('(') && std::exchange(in_brackets_, true)) return std::nullopt;
      if (!check_vname(scan_.peek())) break;
      if (!read_entry()) return std::nullopt;
      behind_last_entry = scan_;
    } while (scan_.accept(','));
    // Gives back a comma or opening parenthesis that no name followed, so that the caller finds it
    // as the next text.
    scan_ = behind_last_entry;
    return list_;
  }

 private:
  /// A name or a range.
  bool read_entry() {
    const VariableList start = variables_named(scan_.name());
    if (start.empty()) return false;
    append(start);
    close_brackets();
    if (!scan_.accept(",,")) return true;

    const VariableList end = variables_named(scan_.name());
    if (end.empty()) return false;
    const VariableList range = variables_between(start.back(), end.front());
    // The range includes both ends, which are appended separately, so just its inside is added:
    // for `A,,D` with A,B,C,D defined in this order, B and C. If D was defined before A, the range
    // is empty and the result is A,D.
    if (range.size() > 2) append(std::span(range).subspan(1, range.size() - 2));
    append(end);
    close_brackets();
    // The end of one range cannot start another: `A,,B,,C` is faulty.
    return !scan_.rest().starts_with(",,");
  }

  void append(std::span<const VariableId> entries) {
    VariableList& target = in_brackets_ ? list_.bracketed : list_.plain;
    target.insert(target.end(), entries.begin(), entries.end());
  }

  // A `)` is left unread when no parenthesis of the list is open, since it may belong to the
  // surrounding command.
  void close_brackets() { in_brackets_ = in_brackets_ && !scan_.accept(')'); }

  Scanner& scan_;
  ParsedList list_;
  bool in_brackets_ = false;
};

}  // namespace

std::optional<ParsedList> get_nvi(Scanner& scan) { return ListReader(scan).read(); }

std::optional<ParsedList> get_nvia(Scanner& scan) {
  // Kept before the reading moves the scanner, because the search for the unknown name starts over
  // from the beginning of the list.
  const std::string_view text = scan.rest();
  std::optional<ParsedList> list = get_nvi(scan);
  if (list && !list->empty()) return list;
  static_cast<void>(fail("Syntax error or undefined variables.\n"));
  name_undefined_variable(text);
  return std::nullopt;
}

void name_undefined_variable(std::string_view list) {
  Scanner scan(list);
  while (true) {
    scan.take_while([](char c) { return c == '(' || c == ')' || c == ','; });
    const std::string_view name = scan.name();
    if (name.empty()) return;
    if (variables_named(name).empty()) return printf1("Undefined variable: %s.\n", name);
    if (std::string_view("(),").find(scan.peek()) == std::string_view::npos) return;
  }
}

std::optional<VariableList> read_plain_list(Scanner& scan) {
  std::optional<ParsedList> list = get_nvia(scan);
  if (!list) return std::nullopt;
  if (!list->bracketed.empty()) return fail(Message::brackets_in_list);
  return std::move(list->plain);
}

VariableList variables_between(VariableId first, VariableId last) {
  const VariableList& order = variable_table.order;
  const auto from = std::find(order.begin(), order.end(), first);
  // Searching from `first` onwards is what makes the result empty when `last` was defined earlier.
  const auto to = std::find(from, order.end(), last);
  return to == order.end() ? VariableList() : VariableList(from, to + 1);
}

}  // namespace zub
