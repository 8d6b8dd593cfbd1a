#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zub {

/// What the program's arguments say.
struct RunOptions {
  bool IERRFlg = false;                    ///< ierr: go on after a failing command
  bool I_Flag = false;                     ///< i: read commands from standard input after the arguments
  int MaxNV = 2000;                        ///< maxnv=: most variables
  int MaxMat = 200;                        ///< maxmat=: most matrices
  int CmdBufL = 20000;                     ///< cblen=: room for one command
  int MaxSTD = 20;                         ///< maxstd=: depth of the derivative stack
  std::vector<std::string_view> commands;  ///< the other arguments
};

/// Tells options from commands. Gives nothing, after a message, when an option is out of range.
std::optional<RunOptions> read_options(std::span<char*> arguments);

}  // namespace zub
