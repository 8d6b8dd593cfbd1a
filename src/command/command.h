#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/status.h"
#include "command/command_files.h"
#include "command/parameters.h"

namespace zub {

/// How much of a command `check_cmd` echoes.
enum class Echo {
  short_form = 0,  ///< word(...)=right-hand side
  full = 1,
  word_only = 2,  ///< word(...)=...
};

/// The kinds of right-hand side, with the members of the parameter store that receive them.
enum class Rhs {
  none,
  output_file,        ///< `PMFd`; appended to with ap=1
  input_file,         ///< `PMFdInput`
  integer,            ///< `PMRHSI`
  variables,          ///< `PMVIdx` and `PMZIdx`
  two_numbers,        ///< a,b in `PMRHSA` and `PMRHSB`
  range,              ///< a(d)b in `PMRHSA`, `PMRHSD` and `PMRHSB`
  numbers,            ///< `PMRHSX`
  string,             ///< `PMRHSTR`
  function,           ///< `function`
  interval_function,  ///< `function`, which may hold interval terms
  expression,         ///< `expression`
};

/// Whether a command must have a right-hand side.
enum class Need { optional, required };

/// What a command does with the case selection of sel=.
enum class Sel {
  ignored,        ///< every case takes part, and `parm` warns that sel= is ignored
  applied,        ///< only the selected cases take part
  handler_warns,  ///< every case takes part, and the handler warns where its header lists the options
};

/// The running command: word(parameter list)=right-hand side. It owns its text, its parameters and its
/// files. The dispatcher makes one for each command, hands it to the handler and finishes it afterwards.
class Command {
 public:
  /// The command word is the first `word_length` characters of `text`.
  Command(std::string text, std::size_t word_length) : text_(std::move(text)), word_length_(word_length) {}

  /// The whole command, without the blanks, quotes and ';' that its source removed.
  std::string_view text() const { return text_; }

  /// The text behind the command word.
  std::string_view arguments() const { return text().substr(word_length_); }

  /// If `suffix` follows the word, as the 2 does in evalf2, makes it part of the word.
  bool extend_word(std::string_view suffix);

  /// Echoes the command and checks its shape; false after "Syntax error.".
  [[nodiscard]] bool check_cmd(Echo echo) const;

  /// Parses the parameter list and the right-hand side, and opens the files that they name. Null after an
  /// error; otherwise valid until the command is finished.
  [[nodiscard]] const ParameterStore* parm(Rhs kind, Need need, Sel sel = Sel::ignored) {
    return parm(arguments(), kind, need, sel);
  }

  /// The same for any text of the shape (list)=right-hand side, into a store of its own.
  [[nodiscard]] const ParameterStore* parm(std::string_view text, Rhs kind, Need need,
                                           Sel sel = Sel::ignored);

  /// For the files that a handler opens itself; they are treated like those of the parameters.
  CommandFiles& files() { return files_; }

  /// The answer of a handler that serves a family of words, such as all that begin with m, to a word that
  /// it does not know. The dispatcher then tries the macros.
  Status decline();
  bool declined() const { return declined_; }

  /// Finishes a command whose handler returned `status`: closes the files and frees the parameters. A failed
  /// write turns a success into a failure.
  Status p_clean(Status status);

 private:
  std::string text_;
  std::size_t word_length_;
  bool declined_ = false;
  CommandFiles files_;
  std::vector<std::unique_ptr<ParameterStore>> stores_;
};

/// The type of every command's entry point.
using Handler = Status (*)(Command&);

}  // namespace zub
