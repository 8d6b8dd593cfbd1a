/*
 * Answers help requests from a text file that is searched for at the first request and then kept
 * open. Its key lines become an index of normalised keys and file positions, and a request,
 * normalised the same way, is matched against those keys. A single match is read from the file at
 * its position and paged to the screen, while several are listed as keys. File, index and last
 * request live in one static object, because the positions hold only for the file that is open.
 */
#include "interp/help.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "interp/interpreter_state.h"

namespace zub {
namespace {

constexpr std::string_view help_file_name = "zub.hlp";
constexpr Index max_keys = 2000;
constexpr std::size_t max_remembered_request = 80;
constexpr Index screen_lines = 23;

// The help file: a line beginning "##" holds a key, other lines beginning '#' are comments, and the rest is
// the text that belongs to the keys before it.

struct Key {
  std::string HlpKey;   ///< normalised
  std::int64_t HlpPtr;  ///< where its line begins
};

struct HelpIndex {
  std::unique_ptr<InputFile> FdHlp;  ///< the help file; null until the first request
  std::vector<Key> keys;
  std::string HlpLKey;  ///< the last request
};

HelpIndex help_index;

/// Lower case, with single blanks between the words and none around them.
std::string hlp_norm(std::string_view text) {
  std::string normal;
  // Cutting at '\r' lets files with CRLF line ends give the same keys: "  Mat  Inv \r" becomes
  // "mat inv".
  for (const char c : text.substr(0, text.find('\r'))) {
    if (c == ' ' && (normal.empty() || normal.back() == ' ')) continue;
    normal += is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (normal.ends_with(' ')) normal.pop_back();
  return normal;
}

/// The help file beside the running program, which the build and the installation put there.
std::unique_ptr<InputFile> open_beside_program() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return nullptr;
  return InputFile::open((program.parent_path() / help_file_name).string());
}

/// Looks in the current folder, along the PATH, then in the folder of the program.
std::unique_ptr<InputFile> find_help_file() {
  auto file = InputFile::open(help_file_name);
  const char* path = std::getenv("PATH");
  for (Scanner folders(path ? path : ""); !file && !folders.at_end(); folders.take(1)) {
    file = InputFile::open(formatted("%s/%s", folders.take_until(":"), help_file_name));
  }
  return file ? std::move(file) : open_beside_program();
}

std::vector<Key> read_keys(InputFile& file) {
  std::vector<Key> keys;
  // `position` is where the line now being read begins, so it moves on only after the body, also
  // on continue.
  for (std::int64_t position = 0; const auto line = file.read_line(); position = file.tell()) {
    if (!line->starts_with("##")) continue;
    if (std::ssize(keys) == max_keys) {
      printf1("Warning: exceeded max number of doc key words (%d).\n", max_keys);
      break;
    }
    if (std::string key = hlp_norm(line->substr(2)); !key.empty()) keys.push_back({std::move(key), position});
  }
  return keys;
}

Status init_hlp() {
  help_index.FdHlp = find_help_file();
  if (!help_index.FdHlp) return fail("Error: can't find help file: %s.\n", help_file_name);
  help_index.keys = read_keys(*help_index.FdHlp);
  printf1("Initialization of help, found %d key words.\n", help_index.keys.size());
  return Status::ok;
}

std::vector<Key> keys_matching(std::string_view pattern) {
  std::vector<Key> matches;
  for (const Key& key : help_index.keys) {
    if (s_match(pattern, key.HlpKey)) matches.push_back(key);
  }
  return matches;
}

std::vector<std::string> read_entry(const Key& key) {
  std::vector<std::string> lines;
  if (!help_index.FdHlp->seek(key.HlpPtr)) return lines;
  while (const auto line = help_index.FdHlp->read_line()) {
    // Key lines that come before any text are skipped, which lets several keys in a row share one
    // entry; the first key line after text ends it.
    if (line->starts_with("##") && !lines.empty()) break;
    if (line->starts_with('#')) continue;
    const std::string_view text = line->substr(0, line->find_last_not_of(" \r") + 1);
    lines.emplace_back(text.empty() ? " " : text);
  }
  return lines;
}

// The pager.

enum class Answer { next_line, next_screen, back, quit };

// A pause takes a line from the standard input that also feeds the prompt, so with redirected
// input it would swallow a command.
bool somebody_is_reading() { return shows_results() && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

/// Waits for an answer at the end of a line; the echo of the terminal ends that line.
Answer hlp_inp() {
  standard_output().put(' ');
  standard_output().flush();
  const auto line = standard_input().read_line();
  if (!line) return Answer::next_screen;
  if (line->empty()) return Answer::next_line;
  return line->front() == '-' ? Answer::back : line->front() == 'q' ? Answer::quit : Answer::next_screen;
}

void prn_keys(const std::vector<Key>& keys) {
  constexpr Index line_width = 78;
  Index width = 0;
  for (const Key& key : keys) width = std::max(width, std::ssize(key.HlpKey) + 2);
  // With a longest key of 18 characters the width is 20, which gives 3 keys per line; a key wider
  // than the line still gets one.
  const Index per_line = std::max<Index>(line_width / width, 1);

  Index lines_left = screen_lines;
  for (Index count = 1; count <= std::ssize(keys); ++count) {
    printf1("%-*s", width, keys[count - 1].HlpKey);
    if (count % per_line == 0 && --lines_left == 0 && somebody_is_reading()) {
      const Answer answer = hlp_inp();
      if (answer == Answer::quit) return;
      lines_left = answer == Answer::next_line ? 1 : screen_lines;
    } else if (count % per_line == 0 || count == std::ssize(keys)) {
      newline();
    }
  }
}

void page_through(const std::vector<std::string>& lines) {
  constexpr int text_width = 74;
  if (lines.empty()) return;
  print_rule();
  Index lines_left = screen_lines;
  for (Index shown = 0; shown < std::ssize(lines);) {
    const std::string& line = lines[shown++];
    const bool ends_long_entry = shown == std::ssize(lines) && shown >= screen_lines;
    if ((--lines_left > 0 && !ends_long_entry) || !somebody_is_reading()) {
      printf1("%s\n", line);
      continue;
    }
    printf1("%-*s", text_width, line);
    switch (hlp_inp()) {
      case Answer::quit: return;
      case Answer::next_line: lines_left = 1; break;
      case Answer::next_screen: lines_left = screen_lines + 1; break;
      case Answer::back:
        shown = std::max<Index>(shown - 2 * screen_lines - 1, 0);
        lines_left = screen_lines;
        print_rule();
    }
  }
}

}  // namespace

bool s_match(std::string_view pattern, std::string_view key) {
  // matched[j]: the pattern so far matches the first j characters of the key.
  std::vector<bool> matched(key.size() + 1);
  matched[0] = true;
  for (const char c : pattern) {
    if (c == '*') {
      // From the shortest prefix matched so far, '*' reaches all longer ones; without any such
      // prefix nothing is filled.
      std::fill(std::find(matched.begin(), matched.end(), true), matched.end(), true);
      continue;
    }
    // Runs downward because matched[j - 1] must still hold the result for the pattern without `c`.
    // For "m?t*" and "matrix" the matched lengths go 1, 2, 3, then 3 to 6, so the whole key
    // matches.
    for (std::size_t j = key.size(); j > 0; --j) matched[j] = matched[j - 1] && (c == '?' || c == key[j - 1]);
    matched[0] = false;
  }
  return matched.back();
}

// The last request is forgotten too, so a '.' after this asks for "help".
void close_help() { help_index = {}; }

Status help(Command& command) {
  if (!help_index.FdHlp && failed(init_hlp())) return Status::failed;
  command.extend_word("=");
  std::string request = hlp_norm(command.arguments());
  if (request.starts_with('.')) request = help_index.HlpLKey;
  if (request.empty()) {
    request = "help";
  } else {
    help_index.HlpLKey = request.substr(0, max_remembered_request);
  }

  std::vector<Key> matches = keys_matching(request);
  // The request as typed comes first so that a key which begins another can be reached: with keys
  // "mat" and "matrix", "mat" opens its own entry, while "matr" succeeds only through the added
  // '*'.
  if (matches.empty()) matches = keys_matching(request += '*');
  if (matches.empty()) {
    printf1("No matching entry for: %s\n", request);
  } else if (matches.size() > 1) {
    prn_keys(matches);
  } else {
    page_through(read_entry(matches.front()));
  }
  return Status::ok;
}

}  // namespace zub
