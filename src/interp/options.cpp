#include "interp/options.h"

#include "base/conversion.h"
#include "base/messages.h"
#include "base/scanner.h"

namespace zub {
namespace {

constexpr int max_table_size = 32000;
constexpr int min_command_buffer = 1000;

/// The integer in an argument that begins with `keyword`.
std::optional<int> value_of(std::string_view argument, std::string_view keyword) {
  Scanner scan(argument);
  if (!scan.accept(keyword)) return std::nullopt;
  scan.skip_b();
  const auto value = Scanner(scan.skip_int()).real();
  if (!value) return std::nullopt;
  return saturated_int(*value);
}

bool is_table_size(int size) { return size >= 1 && size <= max_table_size; }

}  // namespace

std::optional<RunOptions> read_options(std::span<char*> arguments) {
  RunOptions options;
  for (const std::string_view argument : arguments) {
    if (argument == "ierr") {
      options.IERRFlg = true;
    } else if (argument == "i") {
      options.I_Flag = true;
    } else if (const auto variables = value_of(argument, "maxnv=")) {
      if (!is_table_size(*variables)) return fail("Error: range of maxnv is 1 ... 32000.\n");
      options.MaxNV = *variables;
    } else if (const auto matrices = value_of(argument, "maxmat=")) {
      if (!is_table_size(*matrices)) return fail("Error: range of maxmat is 1 ... 32000.\n");
      options.MaxMat = *matrices;
    } else if (const auto length = value_of(argument, "cblen=")) {
      options.CmdBufL = *length >= min_command_buffer ? *length : RunOptions().CmdBufL;
    } else if (const auto depth = value_of(argument, "maxstd="); depth && *depth >= 1) {
      options.MaxSTD = *depth;
    } else {
      options.commands.push_back(argument);
    }
  }
  return options;
}

}  // namespace zub
