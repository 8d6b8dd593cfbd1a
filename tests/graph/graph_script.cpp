/*
 * Turns the one-line tables of the tests into files and numbers: the constructor writes the edge
 * list and builds the nvar and gdd lines that run puts before the commands, and expect_records
 * compares the file out with the expected rows, to within 1e-4.
 */
#include "graph_script.h"

#include <algorithm>

namespace zub::test {

GraphScript::GraphScript(std::string options, std::string rows, bool two_graphs)
    : definition_(std::string("nvar(dfile=edges, I<8>=c1, J<8>=c2, V<8>=c3") +
                  (two_graphs ? ", W<8>=c4" : "") + ");\ngdd(" + options + ") = I,J,V" +
                  (two_graphs ? ",W" : "") + ";\n") {
  std::replace(rows.begin(), rows.end(), ';', '\n');
  write("edges", rows + "\n");
}

Rows GraphScript::records(const std::string& command) const {
  EXPECT_TRUE(run(command + " = out;").succeeded());
  return file("out").rows();
}

void expect_records(const GraphScript& script, const std::vector<RecordCase>& cases) {
  for (const auto& [command, records] : cases)
    EXPECT_TRUE(near(script.records(command), rows_of(records), 1e-4)) << command;
}

Rows rows_of(std::string text) {
  std::replace(text.begin(), text.end(), ';', '\n');
  return Text(text).rows();
}

}  // namespace zub::test
