#pragma once

#include <string>

#include "support/scratch.h"

namespace zub::test {

/// A folder with one small data file.
class Table : public Scratch {
 public:
  /// `variables` defines the variables, as in "X=c1, Y=c2".
  Table(const std::string& variables, std::string_view records)
      : definition_("nvar(dfile=table.txt, " + variables + ");\n") {
    write("table.txt", records);
  }

  /// Reads the data and runs `commands`.
  Outcome with(const std::string& commands) const { return run(definition_ + commands); }

 private:
  std::string definition_;
};

}  // namespace zub::test
