/*
 * Runs the real program through a shell in a temporary folder and hands back its exit status and
 * all it printed. `run` copies the data files a script names, writes the script and calls `shell`,
 * which does the work for every run and looks for crashes and sanitizer reports. Input and output
 * pass through hidden files in the folder, and their text is read before the folder is removed, so
 * an Outcome outlives its Scratch.
 */
#include "support/scratch.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zub::test {
namespace {

namespace fs = std::filesystem;

// A shell reports a command killed by signal n as status 128 + n, so a segmentation fault gives
// 139.
constexpr int first_signal_status = 128;

/// The closing line of a run gives the memory still in use, which must be what the run began with.
void expect_memory_given_back(const Text& out) {
  // Output without a closing line, as from a program that stopped early, has nothing to compare
  // and passes.
  for (const std::string& line : out.lines()) {
    if (line.find("Max memory used") == std::string::npos) continue;
    EXPECT_EQ(Text(line).number_after("Current memory:"), out.number_after("Current memory:"))
        << "memory was not given back:\n"
        << out.str();
  }
}

}  // namespace

testing::AssertionResult Outcome::succeeded() const {
  if (status == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "exit status " << status << ":\n" << out.str() << err.str();
}

testing::AssertionResult Outcome::failed_with(std::string_view message) const {
  // Error messages are looked for in the standard output. Status 0 or a crash fails here even when
  // the message was printed.
  if (status == 1) return out.contains(message);
  return testing::AssertionFailure() << "exit status " << status << " instead of 1:\n" << out.str();
}

testing::AssertionResult Outcome::failed_on_full_device(std::string_view claim) const {
  // This result is returned as it is, so the report tells which of the two conditions was not met.
  testing::AssertionResult failure = failed_with("Error: can't write: /dev/full");
  if (!failure) return failure;
  return out.lacks(claim);
}

Scratch::Scratch() : folder_(fs::temp_directory_path() / "zub-test-XXXXXX") {
  // mkdtemp puts the final name into the string itself, replacing the X's, so `folder_` is right
  // from here on.
  if (!mkdtemp(folder_.data())) throw std::runtime_error("cannot create " + folder_);
}

Scratch::~Scratch() {
  // With an error code `remove_all` doesn't throw for file system errors, which in a destructor
  // would end the whole test program.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

Outcome Scratch::run(std::string_view script) const {
  for (const auto& entry : fs::directory_iterator(project_path("tests/data"))) {
    const std::string name = entry.path().filename();
    // A name counts wherever it occurs in the script. A file that is already there is kept, so a
    // test can put its own version in place first.
    if (script.find(name) != std::string_view::npos && entry.is_regular_file() && !exists(name)) fetch(name);
  }
  write("script.cf", script);
  Outcome outcome = shell("zub cf=script.cf");
  expect_memory_given_back(outcome.out);
  return outcome;
}

Outcome Scratch::shell(const std::string& command_line, std::string_view input) const {
  write(".stdin", input);
  // The line break before the bracket keeps a comment at the end of the command line from
  // swallowing it. The redirections come after `cd`, so their files lie in the folder.
  const std::string line = "cd '" + folder_ + "' && export PATH='" ZUB_BUILD_DIR "':\"$PATH\" && (" +
                           command_line + "\n) <.stdin >.stdout 2>.stderr";
  const int result = std::system(line.c_str());
  // If the shell itself was killed there is no exit status to read, and 128 stands for that.
  Outcome outcome{WIFEXITED(result) ? WEXITSTATUS(result) : first_signal_status, file(".stdout"),
                  file(".stderr")};
  EXPECT_LT(outcome.status, first_signal_status) << "killed:\n" << outcome.out.str() << outcome.err.str();
  // A sanitizer can report an error and let the program go on to exit with 0, so the status alone
  // is not enough.
  for (const char* report : {"Sanitizer", "runtime error", "CAN'T CONTINUE"})
    EXPECT_TRUE(outcome.err.lacks(report));
  return outcome;
}

void Scratch::write(const std::string& name, std::string_view contents) const {
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a program is started on it.
  std::ofstream(path(name), std::ios::binary) << contents;
}

void Scratch::fetch(const std::string& name) const {
  write(name, read_file(project_path("tests/data/" + name)).str());
}

Text Scratch::file(const std::string& name) const { return read_file(path(name)); }

bool Scratch::exists(const std::string& name) const { return fs::exists(path(name)); }

Outcome run_script(std::string_view script) { return Scratch().run(script); }

std::string project_path(const std::string& relative) { return ZUB_SOURCE_DIR "/" + relative; }

Text read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file fails the test but doesn't stop it; the caller gets an empty text.
  EXPECT_TRUE(in.is_open()) << path << " does not exist";
  std::ostringstream contents;
  contents << in.rdbuf();
  return Text(contents.str());
}

}  // namespace zub::test
