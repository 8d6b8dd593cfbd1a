#pragma once

// Running graph commands on a graph that a test writes out. Unless a test names a source, its numbers were
// worked by hand.

#include "support/scratch.h"

namespace zub::test {

/// A folder with an edge list, whose rows are separated by ';' in the test.
class GraphScript : public Scratch {
 public:
  /// `options` are those of gdd. The list has the variables I, J, V and, if it has a fourth column, W.
  GraphScript(std::string options, std::string rows, bool two_graphs = false);

  /// Defines the graph and runs `commands`.
  Outcome run(const std::string& commands) const { return Scratch::run(definition_ + commands); }

  /// The records that a command writes to the file out.
  Rows records(const std::string& command) const;

 private:
  std::string definition_;
};

/// A command, without its right-hand side, and its records, separated by ';'.
struct RecordCase {
  std::string command;
  std::string records;
};

void expect_records(const GraphScript& script, const std::vector<RecordCase>& cases);

/// Numbers in rows that are separated by ';'.
Rows rows_of(std::string text);

}  // namespace zub::test
