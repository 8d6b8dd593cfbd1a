#pragma once

// The data archive: a zoo archive whose members are logical files, data files and one variable
// description file, as an archive description file lists them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/status.h"
#include "files/zoo/directory.h"

namespace zub {

enum class LogicalFileType { data = 1, variables = 2 };

/// A logical file, as the archive description file gives it.
struct LogicalFile {
  int ZAFNum;                         ///< its number, not negative and unique
  std::string ZAFNam;                 ///< the name of its member
  LogicalFileType ZAFTyp;             ///< data, or the description of the variables
  int ZAFRLen;                        ///< bytes of a record; 0 when records are lines
  int ZAFNRec;                        ///< number of records
  int ZAFNVar;                        ///< number of variables, only listed
  std::optional<zoo::Member> member;  ///< its offset, packing method and size (`ZAZOfs`, `ZAZTyp`, `ZAZSiz`)
};

/// The logical files, in the order of the description file.
using ArchiveFileTable = std::vector<LogicalFile>;

struct DataArchive {
  bool ARCDef = false;  ///< an archive is defined
  std::string ZADNam;   ///< the name of the archive description file
  std::string ZOONam;   ///< the name of the zoo archive
  std::unique_ptr<InputFile> ZOOFd;
  ArchiveFileTable files;
  Index VFN = 0;       ///< the variable description file among them
  int FDefLen = 0;     ///< the length of the longest name, for columns
  int ZABLen = 20000;  ///< the longest record: at least 20000, and the longest record length
};

namespace detail {
inline DataArchive data_archive;
}

inline const DataArchive& data_archive = detail::data_archive;

/// Opens the archive that the description file describes, in place of the current one, and prints its
/// files. After a failure none is defined. Closing it also withdraws it from nvar.
Status open_archive(const std::string& description_file);

/// Closes the archive; nothing when none is defined.
void arcd_off();

/// The table of the logical files.
void print_file_table();

/// The index of the logical file with this number.
std::optional<Index> file_with_number(int number);

}  // namespace zub
