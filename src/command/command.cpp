/*
 * Turns the text of one command into a filled parameter store and winds the command up afterwards.
 * `parm` makes a store, reads the parenthesised list into it item by item and passes what is left
 * to `read_right_side`, where the `Rhs` kind chooses the reader and the member to fill. The list
 * has to come first, because an item such as ap=1 decides how an output file on the right-hand
 * side is opened. After an error the half-filled store stays in `stores_` until `p_clean`.
 */
#include "command/command.h"

#include "command/keywords.h"
#include "command/parameter_values.h"
#include "expr/operators/random.h"
#include "store/variables.h"

namespace zub {
namespace {

using parameter::syntax_error;

Status read_parameter_list(Scanner& scan, ParameterStore& pm, CommandFiles& files) {
  // A text without '(' has an empty list, which is no error. In the loop a comma is skipped if
  // there is one. At the end of the text no keyword matches, so a list that is never closed fails
  // instead of running on.
  if (!scan.accept('(')) return Status::ok;
  while (!scan.accept(')')) {
    if (failed(parameter::read_item(scan, pm, files))) return Status::failed;
    scan.accept(',');
  }
  return Status::ok;
}

bool read_two_numbers(Scanner& scan, ParameterStore& pm) {
  const auto a = scan.real();
  const auto b = a && scan.accept(',') ? scan.real() : std::nullopt;
  if (!b) return false;
  pm.PMRHSA = *a;
  pm.PMRHSB = *b;
  return true;
}

bool read_range(Scanner& scan, ParameterStore& pm) {
  const auto range = parameter::read_range(scan);
  if (!range) return false;
  pm.PMRHSA = range->from;
  pm.PMRHSD = range->step;
  pm.PMRHSB = range->to;
  return true;
}

/// Numbers with commas between them, each of which may be a range a(d)b that stands for its values.
bool read_numbers(Scanner& scan, ParameterStore& pm) {
  if (!parameter::read_points(scan, parameter::PointList::values, pm.PMRHSX)) return false;
  // A comma left in the unread text refuses the whole list, even if the numbers before it were
  // read.
  return scan.rest().find(',') == std::string_view::npos;
}

Status read_function(std::string_view text, Intervals intervals, ParameterStore& pm) {
  pm.function = get_func(text, intervals);
  return pm.function ? Status::ok : Status::failed;
}

Status read_expression(std::string_view text, ParameterStore& pm) {
  ParseResult parsed = v_parse(text);
  if (!parsed.ok()) {
    printf1("Syntax error (%d) in right-hand side expression.\n", parsed.number());
    parsed.explain();
    return Status::failed;
  }
  pm.expression = std::move(parsed.code);
  return Status::ok;
}

/// Reads the right-hand side, which begins with the '=' at `start`.
Status read_right_side(const Scanner& start, Rhs kind, ParameterStore& pm, CommandFiles& files) {
  // `start` is never moved, so the message shows the right-hand side from its '=' on, however far
  // `scan` got.
  const auto syntax_is = [&](bool valid) -> Status { return valid ? Status::ok : syntax_error(start); };
  Scanner scan = start;
  if (!scan.accept('=') || scan.at_end()) return syntax_error(start);
  const std::string_view text = scan.rest();
  switch (kind) {
    // Goes to the syntax error below the switch: a command that takes no right-hand side refuses
    // one.
    case Rhs::none: break;
    case Rhs::output_file:
      if (text.size() > parameter::max_file_name) break;
      pm.PMFd.file = files.open_output(text, pm.PMAP != 0 ? WriteMode::append : WriteMode::replace);
      return pm.PMFd ? Status::ok : Status::failed;
    case Rhs::input_file:
      if (text.size() > parameter::max_file_name) break;
      pm.PMFdInput = files.open_input(text);
      return pm.PMFdInput ? Status::ok : Status::failed;
    case Rhs::integer: {
      const auto value = scan.integer();
      pm.PMRHSI = value.value_or(0);
      return syntax_is(value.has_value());
    }
    case Rhs::variables: return parameter::get_var(scan, pm) ? syntax_is(scan.at_end()) : Status::failed;
    case Rhs::two_numbers: return syntax_is(read_two_numbers(scan, pm));
    case Rhs::range: return syntax_is(read_range(scan, pm));
    case Rhs::numbers: return syntax_is(read_numbers(scan, pm));
    case Rhs::string: pm.PMRHSTR = text; return Status::ok;
    case Rhs::function: return read_function(text, Intervals::refused, pm);
    case Rhs::interval_function: return read_function(text, Intervals::allowed, pm);
    case Rhs::expression: return read_expression(text, pm);
  }
  return syntax_error(start);
}

}  // namespace

bool Command::extend_word(std::string_view suffix) {
  if (!arguments().starts_with(suffix)) return false;
  // `arguments()` begins at `word_length_`, so it shrinks by the same step: with evalf2(x) and a
  // length of 5 it goes from 2(x) to (x).
  word_length_ += suffix.size();
  return true;
}

bool Command::check_cmd(Echo echo) const {
  Scanner scan(text_);
  const std::string_view word = scan.take_until("(=");
  const bool has_list = scan.peek() == '(';
  const bool list_is_open = has_list && !scan.group();
  const std::string_view rest = scan.rest();
  // Behind the list there may be nothing, or '=' with at least one character: =2 passes, a lone
  // '=' does not.
  const bool well_formed = !list_is_open && (rest.empty() || (rest.size() > 1 && rest[0] == '='));

  if (echo == Echo::full) {
    printf1("%s\n", text_);
  } else if (list_is_open) {
    printf1("%s(...\n", word);
  } else {
    printf1("%s%s%s\n", word, has_list ? "(...)" : "",
            echo == Echo::word_only && rest.starts_with('=') ? "=..." : rest);
  }
  if (!well_formed) p_err(Message::syntax);
  return well_formed;
}

const ParameterStore* Command::parm(std::string_view text, Rhs kind, Need need, Sel sel) {
  ParameterStore& pm = *stores_.emplace_back(std::make_unique<ParameterStore>());
  Scanner scan(text);
  if (failed(read_parameter_list(scan, pm, files_))) return nullptr;
  // Any text behind the list counts, even without '='; `read_right_side` then refuses it.
  pm.PMRHSFlg = !scan.at_end();
  if (pm.PMRHSFlg) {
    if (failed(read_right_side(scan, kind, pm, files_))) return nullptr;
  } else if (need == Need::required) {
    printf1("Error: need right-hand side of command.\n");
    return nullptr;
  }
  // Otherwise the results would look as if they were those of the selected cases.
  if (sel == Sel::ignored && pm.selection.SVEFlg()) p_warn(Warning::selection_ignored);
  return &pm;
}

Status Command::decline() {
  declined_ = true;
  return Status::ok;
}

Status Command::p_clean(Status status) {
  report_unfit_values();
  // The stores go before the files, since they hold bare pointers to what `p_fclose` destroys.
  stores_.clear();
  rdmn_free();
  return files_.p_fclose(status);
}

}  // namespace zub
