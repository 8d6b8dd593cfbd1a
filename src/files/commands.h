#pragma once

// The commands that read and write the files of other programs, those of the data archive, and those that
// work on text files directly, without the data matrix.

#include "command/command.h"

namespace zub {

Status arcd(Command& command);   ///< opens, lists or turns off the data archive
Status arcc(Command& command);   ///< checks the files of the data archive
Status arcvc(Command& command);  ///< checks a variable description file
Status arcv(Command& command);   ///< writes an nvar command for the variables of the archive

Status rd_spss(Command& command);   ///< rspss: reads an SPSS portable file
Status rd_spss1(Command& command);  ///< rspss1: reads an SPSS system file
Status wr_spss(Command& command);   ///< wspss: writes an SPSS portable file
Status wr_spss1(Command& command);  ///< wspss1: writes an SPSS system file

Status dm_ccnt(Command& command);    ///< ccnt: how often each byte value occurs in a file
Status dm_lcnt(Command& command);    ///< lcnt: how often each record length occurs
Status dm_dump(Command& command);    ///< dump: a file in hexadecimal
Status dm_dsplit(Command& command);  ///< dsplit: cuts a file into parts of a fixed size
Status esort(Command& command);      ///< sorts the records of a text file on column keys
Status eskip(Command& command);      ///< removes columns from the records of a text file
Status eselect(Command& command);    ///< keeps the records whose key occurs in a key file
Status emerge(Command& command);     ///< appends to each record the matching records of merge files
Status ejoin(Command& command);      ///< joins two files of episodes on a common time axis

Status rd_stata(Command& command);  ///< rstata: reads a Stata file
Status wr_stata(Command& command);  ///< wstata: writes one

}  // namespace zub
