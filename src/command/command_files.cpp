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

OutputFile* CommandFiles::open_output(std::string_view path, WriteMode mode) {
  for (const auto& input : inputs_) {
    if (same_file(input->name(), std::string(path))) return cannot_open(path);
  }
  auto file = OutputFile::open(path, mode);
  return file ? outputs_.emplace_back(std::move(file)).get() : cannot_open(path);
}

InputFile* CommandFiles::open_input(std::string_view path) {
  for (const auto& output : outputs_) {
    if (same_file(output->name(), std::string(path))) return cannot_open(output->name());
  }
  auto file = InputFile::open(path);
  return file ? inputs_.emplace_back(std::move(file)).get() : cannot_open(path);
}

bool CommandFiles::written_under_any_name(const OutputFile& file) const {
  return std::any_of(outputs_.begin(), outputs_.end(), [&](const auto& other) {
    return other->written() && same_file(other->name(), file.name());
  });
}

Status CommandFiles::p_fclose(Status status) {
  for (const auto& input : inputs_) {
    if (input->failed() && !failed(status)) status = fail(Message::unreadable_input_file);
  }
  for (const auto& output : outputs_) {
    if (output->written() && failed(output->close())) status = Status::failed;
  }
  for (const auto& output : outputs_) {
    if (!failed(status) && !written_under_any_name(*output)) status = output->close();
  }
  inputs_.clear();
  outputs_.clear();
  return status;
}

}  // namespace zub
