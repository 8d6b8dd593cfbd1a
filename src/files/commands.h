#pragma once

// The commands that read and write the files of other programs.

#include "command/command.h"

namespace zub {

Status rd_spss(Command& command);   ///< rspss: reads an SPSS portable file
Status rd_spss1(Command& command);  ///< rspss1: reads an SPSS system file
Status wr_spss(Command& command);   ///< wspss: writes an SPSS portable file
Status wr_spss1(Command& command);  ///< wspss1: writes an SPSS system file

}  // namespace zub
