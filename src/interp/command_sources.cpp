#include "interp/command_sources.h"

#include <algorithm>
#include <new>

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

/// Refuses a command with a quote that is open at the end of a line. Quotes do not reach over lines, and
/// such a quote would take the commands that follow into the command.
void refuse_open_quote(std::string_view text) {
  constexpr Index shown = 60;
  static_cast<void>(fail("Error: quote not closed at the end of the line: %.*s%s\n", shown, text,
                         std::ssize(text) > shown ? " ..." : ""));
}

/// The bytes that may still be read for a command: the free space of the buffer, so that no line, however
/// long, fills more memory than the buffer has.
Index free_space(const std::string& text) {
  return std::max<Index>(interpreter.CmdBufL - std::ssize(text), 1);
}

/// The bytes read at a time of what is passed over.
constexpr Index passed_portion = 4096;

/// Passes over what is left of a line of which a part has been read.
void skip_rest_of_line(InputFile& input, const InputFile::LinePart& part) {
  for (auto rest = part; !rest.ends_line;) {
    const auto next = input.read_line_part(passed_portion);
    if (!next) return;
    rest = *next;
  }
}

/// Passes over the rest of a command that is not kept, from `part` on (when there is one), up to the ';' that
/// ends it; false when the input ends first. `Line` follows the quotes of a line, as for a kept command.
template <class Line>
bool pass_rest_of_command(InputFile& input, std::optional<InputFile::LinePart> part, Line& line,
                          Braces& braces) {
  std::string passed;
  while (part || (part = input.read_line_part(passed_portion))) {
    passed.clear();
    if (line.append(part->text, passed, braces)) {
      skip_rest_of_line(input, *part);
      return true;
    }
    if (part->ends_line) line = {};
    part.reset();
  }
  return false;
}

/// The next part of a line for a command of which `text` has been read, with room made for it in `text`.
/// Nothing when the memory runs out; `part` then holds what was read, if anything.
bool read_part_with_room(InputFile& input, std::string& text, std::optional<InputFile::LinePart>& part) {
  part.reset();
  try {
    part = input.read_line_part(free_space(text));
    if (part) text.reserve(text.size() + part->text.size());  // so that no character is half kept
    return true;
  } catch (const std::bad_alloc&) {
    text = std::string();
    p_err(Message::insufficient_memory);
    return false;
  }
}

/// Follows a line of a command file through the parts in which it is read.
class FileLine {
 public:
  /// Adds the characters of `part` to `text`; true when they end the command.
  bool append(std::string_view part, std::string& text, Braces& braces) {
    for (const char c : part) {
      if (over_) break;
      if (c == '=' && drops_equals_) {
        drops_equals_ = false;
        continue;
      }
      drops_equals_ = false;
      over_ = c == '\r' || (c == '#' && !quotes_.inside());
      if (over_ || quotes_.toggled_by(c)) continue;
      if (!quotes_.inside()) {
        if (c == ';' && !braces.inside()) return true;
        if (is_blank(c) && !keep_blanks_) continue;
      }
      braces.pass(c);
      text += c;
      if (text == "help") keep_blanks_ = drops_equals_ = true;
    }
    return false;
  }

  bool in_quotes() const { return quotes_.inside(); }

 private:
  Quotes quotes_;
  bool keep_blanks_ = false;
  bool drops_equals_ = false;  ///< an '=' right behind help goes
  bool over_ = false;          ///< a '\r' or a comment has ended what counts
};

/// Follows a typed line through the parts in which it is read: drops its blanks and quotes, though a
/// request for help keeps its blanks.
class TypedLine {
 public:
  /// Adds the characters of `part` to `text`; true when they end the command.
  bool append(std::string_view part, std::string& text, Braces& braces) {
    for (const char c : part) {
      if (c == '\r') over_ = true;
      if (over_ || quotes_.toggled_by(c)) continue;
      if (is_blank(c) && !quotes_.inside() && !kept_.starts_with("help")) continue;
      if (kept_.size() < 4) kept_ += c;
      if (c == ';' && !braces.inside()) return true;
      braces.pass(c);
      text += c;
    }
    return false;
  }

  bool in_quotes() const { return quotes_.inside(); }

 private:
  Quotes quotes_;
  std::string kept_;   ///< the first characters kept of the line
  bool over_ = false;  ///< a '\r' has ended what counts
};

}  // namespace

SourceState get_ncmd(InputFile& file, std::string& text) {
  text.clear();
  Braces braces;
  FileLine line;
  std::optional<InputFile::LinePart> part;
  while (true) {
    if (!read_part_with_room(file, text, part)) {
      return pass_rest_of_command(file, part, line, braces) ? SourceState::refused : SourceState::incomplete;
    }
    if (!part) break;
    const bool ended = line.append(part->text, text, braces);
    if (!ended && part->ends_line && line.in_quotes()) {
      refuse_open_quote(text);
      return SourceState::refused;
    }
    if (!ended && !part->ends_line && fits(text)) continue;
    if (ended ? !fits(text) : !has_room_for_a_line(text)) {
      p_err(Message::command_too_long, 2);
      return SourceState::incomplete;
    }
    if (ended) skip_rest_of_line(file, *part);
    if (ended && !text.empty()) return SourceState::command;
    line = {};
  }
  if (line.in_quotes()) {  // on the last line, which has no end of line
    refuse_open_quote(text);
    return SourceState::refused;
  }
  return text.empty() && !file.failed() ? SourceState::exhausted : SourceState::incomplete;
}

std::optional<std::string> read_from_prompt() {
  std::string text;
  Braces braces;
  while (true) {
    standard_output().write(": ");
    prompt_answered();
    TypedLine line;
    bool ended = false;
    bool starved = false;  ///< the memory ran out
    std::optional<InputFile::LinePart> part;
    do {
      starved = !read_part_with_room(standard_input(), text, part);
      if (starved) break;
      if (!part) return std::nullopt;
      ended = line.append(part->text, text, braces);
    } while (!ended && !part->ends_line && fits(text));
    // At the prompt a ';' ends the command even between quotes, which then stay open.
    const bool quote_is_open = !starved && (ended || part->ends_line) && line.in_quotes();
    if (quote_is_open) refuse_open_quote(text);
    const bool too_long = !starved && !quote_is_open && (ended ? !fits(text) : !has_room_for_a_line(text));
    if (too_long) p_err(Message::command_too_long);
    if (ended) skip_rest_of_line(standard_input(), *part);
    if (starved || (too_long && !ended)) {
      // The lines that remain of the command are no commands of their own.
      if (!pass_rest_of_command(standard_input(), starved ? part : std::nullopt, line, braces)) {
        return std::nullopt;
      }
    }
    if (starved || too_long || quote_is_open) {
      text.clear();
      braces = {};
    } else if (ended && !text.empty()) {
      return text;
    }
  }
}

}  // namespace zub
