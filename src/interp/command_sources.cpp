#include "interp/command_sources.h"

#include "base/messages.h"
#include "base/scanner.h"
#include "interp/interpreter_state.h"

namespace zub {
namespace {

/// A command may go on only while this much of the buffer is free.
constexpr Index buffer_reserve = 200;

bool has_room_for_a_line(const std::string& text) {
  return interpreter.CmdBufL - std::ssize(text) >= buffer_reserve;
}
bool fits(const std::string& text) { return std::ssize(text) < interpreter.CmdBufL; }

/// Follows the quotes of one line. Either of " and ` opens a stretch in which the other is ordinary.
class Quotes {
 public:
  /// Whether `c` opens or closes a stretch.
  bool toggled_by(char c) {
    if (open_ ? c != open_ : c != '"' && c != '`') return false;
    open_ = open_ ? 0 : c;
    return true;
  }
  bool inside() const { return open_ != 0; }

 private:
  char open_ = 0;
};

/// Follows the braces of one command, between which a ';' does not end it.
class Braces {
 public:
  void pass(char c) { depth_ += (c == '{') - (c == '}'); }
  bool inside() const { return depth_ > 0; }

 private:
  Index depth_ = 0;
};

std::string_view before_carriage_return(std::string_view line) { return line.substr(0, line.find('\r')); }

/// Adds a line of a command file to `text`; true when it ends the command.
bool append_file_line(std::string_view line, std::string& text, Braces& braces) {
  Quotes quotes;
  bool keep_blanks = false;
  for (Scanner scan(before_carriage_return(line)); !scan.at_end();) {
    const char c = scan.take(1).front();
    if (quotes.toggled_by(c)) continue;
    if (!quotes.inside()) {
      if (c == '#') break;
      if (c == ';' && !braces.inside()) return true;
      if (is_blank(c) && !keep_blanks) continue;
    }
    braces.pass(c);
    text += c;
    if (text == "help") {
      keep_blanks = true;
      scan.accept('=');
    }
  }
  return false;
}

/// A typed line without its blanks and quotes. A request for help keeps its blanks.
std::string get_sline(std::string_view line) {
  std::string kept;
  Quotes quotes;
  for (const char c : before_carriage_return(line)) {
    if (quotes.toggled_by(c)) continue;
    if (!is_blank(c) || quotes.inside() || kept.starts_with("help")) kept += c;
  }
  return kept;
}

/// Adds a typed line to `text`; true when it ends the command.
bool append_typed_line(std::string_view line, std::string& text, Braces& braces) {
  for (const char c : get_sline(line)) {
    if (c == ';' && !braces.inside()) return true;
    braces.pass(c);
    text += c;
  }
  return false;
}

}  // namespace

SourceState get_ncmd(InputFile& file, std::string& text) {
  text.clear();
  Braces braces;
  while (const auto line = file.read_line()) {
    const bool ended = append_file_line(*line, text, braces);
    if (ended ? !fits(text) : !has_room_for_a_line(text)) {
      p_err(Message::command_too_long, 2);
      return SourceState::incomplete;
    }
    if (ended && !text.empty()) return SourceState::command;
  }
  return text.empty() && !file.failed() ? SourceState::exhausted : SourceState::incomplete;
}

std::optional<std::string> read_from_prompt() {
  std::string text;
  Braces braces;
  while (true) {
    standard_output().write(": ");
    standard_output().flush();
    const auto line = standard_input().read_line();
    if (!line) return std::nullopt;
    const bool ended = append_typed_line(*line, text, braces);
    if (ended ? !fits(text) : !has_room_for_a_line(text)) {
      p_err(Message::command_too_long);
      text.clear();
      braces = {};
    } else if (ended && !text.empty()) {
      return text;
    }
  }
}

}  // namespace zub
