#pragma once

// Running the real program in a test:
//
//   TEST(Dstat, GivesTheMean) {
//     const Outcome run = run_script("nvar(dfile=cars.dat, Speed=c1);\n dstat;");
//     EXPECT_TRUE(run.out.shows({"Speed 15.4000"}));
//   }

#include <string>
#include <string_view>

#include "support/text.h"

namespace zub::test {

/// How a run of the program ended.
struct Outcome {
  int status = 0;
  Text out;
  Text err;

  /// Whether the exit status is 0.
  testing::AssertionResult succeeded() const;

  /// Whether the exit status is 1 and `message` was printed.
  testing::AssertionResult failed_with(std::string_view message) const;

  /// Whether the run failed on a write to /dev/full, saying "Error: can't write: /dev/full", and printed no
  /// line holding `claim`, such as one that names the file as written.
  testing::AssertionResult failed_on_full_device(std::string_view claim = "written to") const;
};

/// A temporary folder to run the program in. A crash, a sanitizer report or memory that is not given back
/// at the end fails the test.
class Scratch {
 public:
  Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch();

  /// Runs `script` as a command file, so one command to a line. Files of tests/data that it names are
  /// copied into the folder first.
  Outcome run(std::string_view script) const;

  /// Runs a shell command line in the folder, with the program on the PATH as `zub`.
  Outcome shell(const std::string& command_line, std::string_view input = {}) const;

  void write(const std::string& name, std::string_view contents) const;

  /// Copies a file of tests/data into the folder.
  void fetch(const std::string& name) const;

  /// A file of the folder. The test fails when it is missing.
  Text file(const std::string& name) const;
  bool exists(const std::string& name) const;
  std::string path(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

/// Runs `script` in a folder of its own.
Outcome run_script(std::string_view script);

/// The full name of a file or folder of the project, such as "tests/data/cars.dat".
std::string project_path(const std::string& relative);

/// The contents of any file. The test fails when it is missing.
Text read_file(const std::string& path);

}  // namespace zub::test
