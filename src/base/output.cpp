/*
 * Carries everything the program prints to standard output or standard error, and decides by one
 * output level what is shown. Results go through `results`, which swaps in a writer that discards
 * them when the level hides them. The standard output writer remembers its last byte and whether
 * every write succeeded; both are known only after a flush, so the functions that ask for them
 * flush first. Standard error flushes standard output before it writes, which keeps the two in
 * order.
 */
#include "base/output.h"

#include <unistd.h>

#include <array>
#include <ctime>

#include "base/memory.h"

namespace zub {
namespace {

OutputLevel SILENTFlg = OutputLevel::normal;  ///< the output level

class StandardOutput final : public Writer {
 public:
  // Somebody who watches a terminal wants to see a long command get on.
  StandardOutput() : Writer(isatty(STDOUT_FILENO) ? 1 : large_buffer) {}
  // The flush has to happen in this class: once the base destructor runs, a virtual call no longer
  // reaches this `deliver`, and buffered bytes would be lost.
  ~StandardOutput() override { flush(); }

  bool intact = true;
  char last = '\n';  ///< the last byte delivered, or '\n' when its line counts as ended

 private:
  void deliver(std::string_view bytes) override {
    // The write stands before `&&` so that it is still tried after an earlier failure, while
    // `intact`, once false, stays false.
    intact = write_all(STDOUT_FILENO, bytes) && intact;
    if (!bytes.empty()) last = bytes.back();
  }
};

class StandardError final : public Writer {
 public:
  StandardError() : Writer(1) {}

 private:
  void deliver(std::string_view bytes) override {
    standard_output().flush();  // keeps the order when both go to one place
    static_cast<void>(write_all(STDERR_FILENO, bytes));
  }
};

class Nowhere final : public Writer {
  void deliver(std::string_view) override {}
};

StandardOutput& the_standard_output() {
  static StandardOutput writer;
  return writer;
}

}  // namespace

OutputLevel output_level() { return SILENTFlg; }
void set_output_level(OutputLevel level) { SILENTFlg = level; }
bool shows_results() { return SILENTFlg != OutputLevel::progress_only && SILENTFlg != OutputLevel::nothing; }
bool shows_trace() { return SILENTFlg == OutputLevel::trace; }
// Compares by the order of the enumerators, so the place of a new level in `OutputLevel` decides
// whether it shows progress.
bool shows_progress() { return SILENTFlg <= OutputLevel::progress_only; }

Writer& standard_output() { return the_standard_output(); }

void begin_message_line() {
  if (!shows_results()) return;
  StandardOutput& out = the_standard_output();
  out.flush();  // messages are few, and this tells the last byte
  if (out.last != '\n') out.newline();
}

// The user's Enter has ended the prompt's line on the screen, but that byte never passed through
// the writer. The flush comes first, as delivering the prompt would set `last` again.
void prompt_answered() {
  the_standard_output().flush();
  the_standard_output().last = '\n';
}

Writer& results() {
  static Nowhere nowhere;
  return shows_results() ? standard_output() : nowhere;
}

Writer& standard_error() {
  static StandardError writer;
  return writer;
}

bool standard_output_arrived() {
  standard_output().flush();
  return the_standard_output().intact;
}

void newline() { results().newline(); }
void prnchar(char c, Index count) { results().repeat(c, count); }
void print_rule(Index count, char c) { results().rule(c, count); }
void prn_mem() { printf1("Current memory: %d bytes.\n", memory_account().MemReq); }

void print_title(std::string_view title) {
  printf1("%s ", title);
  prn_mem();
}

std::string prn1_time() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == -1 || !localtime_r(&now, &local)) return {};
  std::array<char, 64> text;
  // `strftime` returns the number of characters written, or 0 if they do not fit, so a failure
  // gives an empty string, which `prn_time` does not print.
  return {text.data(), std::strftime(text.data(), text.size(), "%a %b %e %H:%M:%S %Y", &local)};
}

void prn_time(Writer& out) {
  if (const std::string time = prn1_time(); !time.empty()) out.print("%s\n", time);
}

void show_progress(std::string_view label, Index count, bool final) {
  if (!shows_progress()) return;
  static const bool on_terminal = isatty(STDERR_FILENO) == 1;
  if (on_terminal) {
    // The carriage return puts the cursor back at the line's start, so the next count overwrites
    // this one, and only the final count ends the line. Away from a terminal just the final count
    // is written.
    printfe("%s: %7d     \r%s", label, count, final ? "\n" : "");
  } else if (final) {
    printfe("%s: %7d\n", label, count);
  }
}

void prn_message(Index records, bool final, Progress direction) {
  // Lets through each multiple of `PrnDfCnt`, and the final count whatever it is.
  if (!final && records % PrnDfCnt != 0) return;
  show_progress(direction == Progress::reading ? "Read records" : "Records written", records, final);
}

}  // namespace zub
