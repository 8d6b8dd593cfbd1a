#include "interp/macros.h"

#include <algorithm>
#include <bitset>
#include <string>
#include <vector>

#include "expr/compiler.h"
#include "interp/conditions.h"
#include "interp/loops.h"
#include "store/matrices.h"

namespace zub {
namespace {

constexpr Index max_macros = 100;
constexpr int max_arguments = 100;
constexpr int max_active_calls = 1000;

struct Macro {
  std::string MacroName;  ///< name
  std::string MacroDef;   ///< body
  int MacroNP;            ///< number of arguments

  Index bytes() const { return std::ssize(MacroName) + std::ssize(MacroDef) + 2; }
};

using MacroArgs = std::vector<std::string_view>;  ///< the arguments of one call

std::vector<Macro> macros;

/// The macros whose calls are being expanded while they are passed over, outermost first.
std::vector<std::string> passed_over;

/// Keeps a macro in `passed_over` while it lives.
class PassingOver {
 public:
  explicit PassingOver(std::string_view name) { passed_over.emplace_back(name); }
  PassingOver(const PassingOver&) = delete;
  PassingOver& operator=(const PassingOver&) = delete;
  ~PassingOver() { passed_over.pop_back(); }
};

const Macro* check_macro(std::string_view name) {
  const auto found =
      std::find_if(macros.begin(), macros.end(), [&](const Macro& m) { return m.MacroName == name; });
  return found == macros.end() ? nullptr : &*found;
}

/// Reports a fault with the beginning of the command.
Failure prn_merr(std::string_view heading, std::string_view text) {
  constexpr int shown = 30;
  return fail("%s%.*s%s\n", heading, shown, text, text.size() > shown ? " ...\n" : "");
}

constexpr std::string_view definition_fault = "Error in macro definition: ";

/// Reads the number behind a '$'. One too long for an integer comes back as 0, which is out of range too.
std::optional<int> read_reference(Scanner& scan) {
  if (!is_digit(scan.peek())) return std::nullopt;
  return Scanner(scan.skip_int()).integer().value_or(0);
}

/// The highest argument that `body` refers to; all below it must occur too.
std::optional<int> count_arguments(std::string_view body, std::string_view definition) {
  std::bitset<max_arguments + 1> used;
  int highest = 0;
  for (Scanner scan(body); scan.take_until("$"), scan.accept('$');) {
    const auto k = read_reference(scan);
    if (!k) continue;
    if (*k < 1 || *k > max_arguments) {
      static_cast<void>(prn_merr(definition_fault, definition));
      return fail("Range of arguments is: $1 - $%d\n", max_arguments);
    }
    used.set(*k);
    highest = std::max(highest, *k);
  }
  if (static_cast<int>(used.count()) == highest) return highest;
  static_cast<void>(prn_merr(definition_fault, definition));
  return fail("Argument numbers should be contiguous.\n");
}

void split_arguments(std::string_view list, MacroArgs& arguments) {
  for (Scanner scan(list); !scan.at_end(); scan.take(1)) arguments.push_back(scan.skip_nc());
}

/// The arguments behind the name: those of the right-hand side, then those in parentheses.
std::optional<MacroArgs> read_arguments(Scanner scan, std::string_view call) {
  const auto in_parentheses = scan.peek() == '(' ? scan.group() : "";
  if (!in_parentheses) return prn_merr("Syntax error: ", call);
  MacroArgs arguments;
  if (scan.accept('=')) split_arguments(scan.rest(), arguments);
  split_arguments(*in_parentheses, arguments);
  if (std::ssize(arguments) > max_arguments) {
    return fail("Error: exceeded maximal number of macro arguments.\n");
  }
  return arguments;
}

/// One command of a body with the arguments put in, except between backquotes.
std::optional<std::string> expand(std::string_view command, const MacroArgs& arguments) {
  std::string expanded;
  bool literal = false;
  for (Scanner scan(command); !scan.at_end();) {
    const char c = scan.take(1).front();
    if (c == '`') {
      literal = !literal;
    } else if (const auto k = c == '$' && !literal ? read_reference(scan) : std::nullopt) {
      if (*k <= std::ssize(arguments)) expanded += arguments[*k - 1];
    } else {
      expanded += c;
    }
    if (std::ssize(expanded) > interpreter.CmdBufL - 10) return fail(Message::command_too_long);
  }
  return expanded;
}

Execution show(std::string_view command) {
  printf1("> %s\n", command);
  return Execution::ok;
}

Execution run_body(std::string_view body, const MacroArgs& arguments, Executor execute) {
  for (Scanner scan(body); !scan.at_end(); scan.take(1)) {
    const std::string_view command = scan.take_until(";");
    if (command.empty()) continue;
    const auto expanded = expand(command, arguments);
    const Execution result = expanded ? execute(*expanded) : Execution::failed;
    if (result == Execution::ok) continue;
    // A failure cuts off the rest of the body, and with it the end word of a loop that it had refused.
    // Such a loop cannot stay open for the commands typed next.
    if (result == Execution::failed && scan.rest().find_first_not_of(';') != std::string_view::npos) {
      rep_free();
    }
    return result;
  }
  return Execution::ok;
}

Execution call_macro(const Macro& macro, const MacroArgs& arguments, Executor execute) {
  const int conditions = open_conditions();
  const Execution result = run_body(macro.MacroDef, arguments, execute);
  if (result != Execution::ok) {
    close_conditions(conditions);
  } else if (shows_trace()) {
    printf1("End of macro: %s\nNew execution level: %d\n", macro.MacroName, MacroExLevel() - 1);
    print_rule();
  }
  return result;
}

}  // namespace

Status new_macro(Command& command) {
  if (!command.check_cmd(Echo::word_only)) return Status::failed;
  print_title("New macro definition.");
  if (std::ssize(macros) == max_macros) return fail("Error: exceeded max number of macro definitions.\n");

  Scanner scan(command.arguments());
  const std::string_view name = scan.accept('(') ? scan.skip_nc() : "";
  if (name.empty() || !scan.accept(")=") || scan.peek() != '{')
    return prn_merr(definition_fault, command.text());
  if (check_macro(name)) return fail("Error: macro name %s already used.\n", name);
  const std::string_view body = scan.group().value_or("");
  if (body.empty()) return prn_merr(definition_fault, command.text());
  const auto arguments = count_arguments(body, command.text());
  if (!arguments) return Status::failed;

  macros.push_back({std::string(name), std::string(body), *arguments});
  memrq(macros.back().bytes(), 1);
  printf1("Added new macro: %s\n", name);
  return Status::ok;
}

Status mlist(Command&) {
  constexpr int shown = 50;
  printf1("Currently defined macros: %s\n", macros.empty() ? "none" : "");
  std::size_t MacroNLen = 0;  // the longest name
  for (const Macro& macro : macros) MacroNLen = std::max(MacroNLen, macro.MacroName.size());
  int number = 0;
  for (const Macro& macro : macros) {
    const std::string heading =
        macro.MacroName + (macro.MacroNP > 0 ? formatted("($%d)", macro.MacroNP) : "");
    printf1("%3d  %-*s [%.*s%s]\n", ++number, MacroNLen + 5, heading, shown, macro.MacroDef,
            macro.MacroDef.size() > shown ? " ..." : "");
  }
  return Status::ok;
}

Status mclear(Command&) {
  const Index count = std::ssize(macros);
  clear_macros();
  if (count > 0) print_title(formatted("Deleted %d macro definition(s).", count));
  return Status::ok;
}

Status alloc_local(Command& command) {
  std::string_view names = command.arguments().substr(1);
  printf2("local(%s [macro level %d]\n", names, MacroExLevel());
  while (names.ends_with(')')) names.remove_suffix(1);
  declare_local(names);
  return Status::ok;
}

Execution exec_macro(std::string_view text, Executor execute) {
  Scanner scan(text);
  const bool show_only = scan.accept("expand:") || scan.accept("expand=");
  const std::string_view call = scan.rest();
  const Macro* found = check_macro(scan.take_until("(="));
  if (!found) return Execution::unknown;
  if (MacroExLevel() == max_active_calls) {
    standard_output().print("Error: exceeded maximal level of macros.\n");
    return Execution::fatal;
  }

  const Macro macro = *found;  // the body may delete the original
  const MacroScope scope(static_cast<int>(found - macros.data()));
  printf2("Macro: %s\nExecution level: %d\n", call, MacroExLevel());
  if (shows_trace()) print_rule();
  const auto arguments = read_arguments(scan, call);
  if (!arguments) {
    explain_operator_signs(call);
    return Execution::failed;
  }
  if (std::ssize(*arguments) > macro.MacroNP) {
    printf1("Warning: macro %s has %d argument(s).\n", macro.MacroName, macro.MacroNP);
  }
  if (!show_only) return call_macro(macro, *arguments, execute);

  printf1("Expansion of macro: %s\n", call);
  const Execution result = run_body(macro.MacroDef, *arguments, show);
  if (result == Execution::ok) print_rule();
  return result;
}

Execution pass_over_macro(std::string_view text, Executor execute) {
  if (text.starts_with("expand:") || text.starts_with("expand=")) return Execution::ok;
  // A macro that calls itself would be expanded without end, as the conditions that end its calls are
  // passed over too. Its body is being looked through already.
  const std::string_view name = Scanner(text).take_until("(=");
  if (std::find(passed_over.begin(), passed_over.end(), name) != passed_over.end()) return Execution::ok;
  const PassingOver passing(name);
  const Execution result = exec_macro(text, execute);
  return result == Execution::unknown ? Execution::ok : result;
}

void clear_macros() {
  for (const Macro& macro : macros) memrq(-macro.bytes(), 1);
  macros.clear();
}

}  // namespace zub
