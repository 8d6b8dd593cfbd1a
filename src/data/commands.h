#pragma once

// The commands that build, change, write and delete the data matrix.

#include "command/command.h"

namespace zub {

Status new_var(Command& command);  ///< nvar: creates variables
Status recode(Command& command);   ///< gives variables new values
Status ndvar(Command& command);    ///< creates dummy variables

Status tsel(Command& command);    ///< selects cases
Status cwt(Command& command);     ///< defines case weights
Status dblock(Command& command);  ///< divides the cases into blocks
Status repsel(Command& command);  ///< replicates blocks

Status pdata(Command& command);   ///< writes a text file
Status wr_sys(Command& command);  ///< wsys: writes a system file
Status rd_sys(Command& command);  ///< rsys: reads a system file

Status clear(Command& command);    ///< deletes variables or the whole data matrix
Status clearnl(Command& command);  ///< deletes namelists

/// Deletes the data matrix and all that depends on it without a word, at the end of the program.
void clear_a();

}  // namespace zub
