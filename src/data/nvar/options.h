#pragma once

// The list of an nvar command.

#include <optional>
#include <string>
#include <vector>

#include "command/command.h"
#include "data/input/data_file_source.h"

namespace zub {

/// A pair of match=.
struct MatchKey {
  VariableId MatchVA;  ///< the new variable
  VariableId MatchVB;  ///< the existing one
};

/// A list of keep= or drop=.
struct WrittenList {
  std::string_view text;
  VariableList variables;
};

/// The options for writing the cases to a file instead of a data matrix.
struct DirectWriting {
  std::optional<std::string_view> GDFNPtr;  ///< df=, df1=: the file
  bool GDKFlg = false;                      ///< df1=: only the first case of each block
  std::optional<int> BSIZE;                 ///< bsize=: the most cases of a block
  std::optional<WrittenList> KeepPtr;       ///< keep=
  std::optional<WrittenList> DropPtr;       ///< drop=
  char NVSEPC = ' ';                        ///< sepc=: follows every value
  bool NVL0 = false;                        ///< l0=: numbers get leading zeros
  OutputFile* description = nullptr;        ///< dzub=
  OutputFile* spss_description = nullptr;   ///< dspss=
};

/// The texts are parts of the command.
struct NvarOptions {
  std::optional<int> VTNOC;          ///< noc=: the most records to read
  std::optional<NumberFormat> VFmt;  ///< fmt=: for the variables without a print format

  DataFiles files;
  Separators separators;
  MissingValueCodes codes;
  std::vector<NeededColumn> positions;  ///< ffmt=; none in free format
  bool ARCDICFlg = false;               ///< arcdic

  std::optional<std::string_view> ISelPtr;  ///< isel=: selects records
  std::optional<std::string_view> VSelPtr;  ///< vsel=: selects rows
  std::optional<std::string_view> BSelPtr;  ///< bsel=: selects the cases of a block
  std::optional<std::string_view> BRKPtr;   ///< break=: ends the reading

  std::vector<MatchKey> keys;         ///< match=
  std::optional<VariableId> DBLKVar;  ///< dblock=: the variable whose runs are blocks
  DirectWriting direct;

  bool writes_directly() const { return direct.GDFNPtr.has_value(); }
};

/// Reads the list of the command, defining its variables as they come.
std::optional<NvarOptions> check_nv(Command& command);

}  // namespace zub
