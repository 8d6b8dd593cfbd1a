/*
 * Opens and owns the files of one command and settles what becomes of them at its end. Callers get
 * bare pointers to the entries of `inputs_` and `outputs_`, which hold until `release` or
 * `p_fclose` drops the entry. Each opening first compares the new path with files already held, so
 * a clash is found before the file is opened again.
 */
#include "command/command_files.h"

#include <algorithm>

#include "base/messages.h"

namespace zub {
namespace {

std::nullptr_t cannot_open(std::string_view path) {
  static_cast<void>(ps_err(path));
  return nullptr;
}

}  // namespace

bool CommandFiles::holds(std::string_view path) const {
  const std::string name(path);
  const auto names_it = [&](const auto& file) { return same_file(file->name(), name); };
  return std::any_of(inputs_.begin(), inputs_.end(), names_it) ||
         std::any_of(outputs_.begin(), outputs_.end(), names_it);
}

OutputFile* CommandFiles::open_output(std::string_view path, WriteMode mode) {
  // Two outputs of one file would write over each other, and only the last would be found there.
  if (holds(path)) return cannot_open(path);
  auto file = OutputFile::open(path, mode);
  return file ? outputs_.emplace_back(std::move(file)).get() : cannot_open(path);
}

void CommandFiles::release(const OutputFile* file) {
  std::erase_if(outputs_, [&](const auto& output) { return output.get() == file; });
}

void CommandFiles::abandon_outputs() {
  for (const auto& output : outputs_) output->abandon();
}

InputFile* CommandFiles::open_input(std::string_view path) {
  // Inputs are not compared here, so one file may be read twice at once, as by if1= and if2=.
  for (const auto& output : outputs_) {
    if (same_file(output->name(), std::string(path))) return cannot_open(output->name());
  }
  auto file = InputFile::open(path);
  return file ? inputs_.emplace_back(std::move(file)).get() : cannot_open(path);
}

Status CommandFiles::p_fclose(Status status) {
  for (const auto& input : inputs_) {
    // Once the status is a failure, no further unreadable input is reported.
    if (input->failed() && !failed(status)) status = fail(Message::unreadable_input_file);
  }
  // There is no early return, because the outputs behind one that failed must be closed too.
  for (const auto& output : outputs_) {
    if (failed(output->close())) status = Status::failed;
  }
  inputs_.clear();
  outputs_.clear();
  return status;
}

}  // namespace zub
