#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/status.h"

namespace zub {

/// The files that one command has opened. They stay open until the command is finished.
class CommandFiles {
 public:
  /// These print "Error: can't open: name" and give null when they fail. They also fail when a file would be
  /// both read and written, since it would be lost before it is read, and when it would be written twice.
  OutputFile* open_output(std::string_view path, WriteMode mode = WriteMode::replace);
  InputFile* open_input(std::string_view path);

  /// Whether one of the files of the command, read or written, is the one at `path`.
  bool holds(std::string_view path) const;

  /// Gives up an output that nothing has been written to, such as one that a later parameter of the same
  /// kind replaces: the file stays as it was found.
  void release(const OutputFile* file);

  /// Closes the files of a command that ended with `status`: what it wrote takes the place of the old
  /// files, and a file that it wrote nothing to stays as it was. A failed read or write is reported and
  /// turns a success into a failure.
  Status p_fclose(Status status);

  /// Throws away the files of a command that was stopped in the middle, which may not be complete: the
  /// old ones stay. Files that are appended to keep what was written.
  void abandon_outputs();

 private:
  std::vector<std::unique_ptr<OutputFile>> outputs_;
  std::vector<std::unique_ptr<InputFile>> inputs_;
};

}  // namespace zub
