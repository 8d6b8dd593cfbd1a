/*
 * Carries out the commands that report on the program's shared state or change it. The handlers
 * read their arguments from the command's text, print what they find and answer with a status; the
 * figures come from global tables, not from anything kept here. silent, ierr and nlist change
 * state that later commands depend on. nlist finishes all its checks before it adds a list, so a
 * refused one leaves the table as it was.
 */
#include "interp/general_commands.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "base/constants.h"
#include "expr/compiler.h"
#include "interp/interpreter_state.h"
#include "store/cases.h"
#include "store/namelists.h"
#include "store/variable_list.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

void print_namelists() {
  if (NNL() == 0) return;
  printf1("\nNamelist%s\n", NNL() > 1 ? "s" : "");
  std::size_t width = 0;
  for (const NameList& list : namelists()) width = std::max(width, list.NLName.size());
  for (const NameList& list : namelists()) {
    if (list.is_defined()) printf1("%-*s = %s\n", width, list.NLName, joined_names(list.NLVIdx));
  }
}

/// The members in the text of nlist, `definition`, whose list begins at `scan`.
std::optional<VariableList> read_members(Scanner scan, std::string_view definition) {
  std::string_view text = scan.take_until(")");
  if (scan.at_end()) return fail("Error: %s\nSyntax error.\n", definition);
  // Both views end where the command ends, so taking off the length of the rest cuts `definition`
  // just before the ')': for nlist(A=X,Y) it goes from "A=X,Y)" to "A=X,Y", which the message
  // below quotes.
  definition.remove_suffix(scan.rest().size());
  if (text.ends_with(',')) text.remove_suffix(1);

  Scanner members(text);
  const auto list = get_nvi(members);
  if (list && !list->bracketed.empty()) return fail(Message::brackets_in_list);
  if (!list || list->empty() || !members.at_end()) {
    printf1("Error: %s\n", definition);
    p_err(Message::bad_variable_list);
    name_undefined_variable(text);
    return std::nullopt;
  }
  return list->plain;
}

}  // namespace

Status shell_escape(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  // The child process writes to the terminal on its own, so output still buffered here would
  // otherwise appear after that of the shell.
  standard_output().flush();
  if (std::system(std::string(command.arguments()).c_str()) != 0) {
    // A nonzero result is only noted: the status stays ok, so a failing shell command does not end
    // the command sources.
    printf1("Note: shell returned error.\n");
  } else {
    printf1("\n> end of shell execution.\n");
  }
  return Status::ok;
}

Status set_silent(Command& command) {
  const auto level = Scanner(command.arguments().substr(1)).integer();
  if (level) {
    set_output_level(std::clamp(static_cast<OutputLevel>(*level), OutputLevel::trace, OutputLevel::nothing));
    return Status::ok;
  }
  // Without a readable integer after the first character, the level stays as it is and is shown
  // instead.
  const Status status = show_silent(command);
  print_rule();
  return status;
}

Status show_silent(Command&) {
  printf1("Current value of silent: %d\n", static_cast<int>(output_level()));
  return Status::ok;
}

Status ierr(Command&) {
  interpreter.IERRFlg = true;
  return Status::ok;
}

Status mem_use(Command&) {
  printf1("Currently requested memory: %d (%d) bytes.\n", memory_account().MemReq, memory_account().MxMReq);
  return Status::ok;
}

Status prntime(Command&) {
  printf1("Current time: ");
  prn_time(results());
  return Status::ok;
}

Status prn_txt(Command& command) {
  const auto text = Scanner(command.arguments()).group();
  if (!text) return fail(Message::syntax);
  // The text is passed as an argument, not as the format, so a '%' in it is printed as it stands.
  printf1("%s\n", *text);
  return Status::ok;
}

Status z_parse(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const ParseResult parsed =
      v_parse(command.arguments().substr(1), {.intervals = Intervals::allowed, .MatExprFlg = true});
  if (parsed.ok()) {
    parse(parsed.code);
    printf1("Dimension: %d x %d\n", parsed.code.MatExprRow, parsed.code.MatExprCol);
  } else {
    printf1("Syntax error (%d).\n", parsed.number());
    parsed.explain();
  }
  // A syntax error is a result of this command, not a failure of it, so the command sources go on
  // after one.
  return Status::ok;
}

Status data(Command&) {
  if (!data_matrix.DMDef) {
    printf1("No data matrix defined.\n");
    return Status::ok;
  }
  printf1("Number of cases in data matrix: %d\n", data_matrix.NOCDM);
  if (data_matrix.mapping == CaseMapping::selection) {
    printf1("Selected with tsel command: %d\n", data_matrix.NOC);
  }
  printf1("Number of variables: %d\n", variable_table.NVAR());
  printf1("Number of namelists: %d\n", NNL());
  return Status::ok;
}

Status data1(Command& command) {
  const Status status = data(command);
  // data() answers ok even without a data matrix, so its status can't tell whether there is
  // anything to list.
  if (data_matrix.DMDef) {
    newline();
    prn_var(variable_table.order);
    print_namelists();
  }
  return status;
}

Status machp(Command& command) {
  using Limits = std::numeric_limits<double>;
  static_assert(Limits::is_iec559 && Limits::round_style == std::round_to_nearest,
                "the texts below, like the numerical methods, are for IEEE arithmetic");
  if (!command.check_cmd(Echo::full)) return Status::failed;
  printf1("Some parameters of the current machine:\n");
  printf1("Base of the machine: %d\n", Limits::radix);
  printf1("Largest integer: %d\n", INTMAX);
  printf1("Rounding seems proper\n");
  printf1("Seems to be: IEEE 'round to nearest' style\n");
  printf1("Bits used for the mantissa: %d\n", Limits::digits);
  printf1("Machine epsilon: %20.15e\n", EPSI);
  printf1("Machine epsilon (rounded): %20.15e\n", EPSI * Limits::radix / 2);
  printf1("Not a twos-complement machine, with gradual underflow.\n");
  printf1("Seems to be the IEEE standard.\n");
  // The library counts exponents for a mantissa from 0.5 up to 1: with a 64-bit double this prints
  // -1021, while the smallest normalized number is 2 to the power -1022.
  printf1("Minimum exponent before underflow: %d\n", Limits::min_exponent);
  printf1("Smallest normalized number: %20.15e\n", Limits::min());
  printf1("Maximum exponent before overflow: %d\n", Limits::max_exponent);
  printf1("Largest normalized number: %20.15e\n", DBLMAX);
  printf1("Safe minimum: %20.15e\n", DBLMIN);
  return Status::ok;
}

Status nlist(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  Scanner scan(command.arguments());
  const bool has_list = scan.accept('(');
  const std::string_view definition = scan.rest();
  const std::string_view name = scan.name();
  if (!has_list || name.empty() || name.size() > max_name_length) {
    return fail("Error: no valid name for namelist.\n");
  }
  if (!scan.accept('=')) return fail("Error: %s\nSyntax error.\n", definition);
  // Variables and namelists share one set of names, and a second nlist can't redefine an existing
  // list.
  if (get_vidx(name) || nl_check(name)) return fail("Error: name already used.\n");
  if (namelists_full()) return fail("Error: exceeded max number of namelists.\n");
  const auto members = read_members(scan, definition);
  if (!members) return Status::failed;

  // The list is echoed before the type check, so a refusal because of string variables follows the
  // members it concerns. Nothing is stored until add_namelist.
  printf1("New namelist: %s = %s\n", name, joined_names(*members));
  if (contains_type(*members, VariableType::string)) {
    return fail("Error: cannot use string variables in name lists.\n");
  }
  add_namelist({std::string(name), *members});
  return Status::ok;
}

}  // namespace zub
