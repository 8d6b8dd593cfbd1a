// arcd: opens, lists and turns off the data archive.

#include "base/memory.h"
#include "files/archive/archive.h"
#include "files/archive/archive_source.h"
#include "files/commands.h"

namespace zub {

Status arcd(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const std::string_view argument = command.arguments();
  if (argument.empty()) {
    if (!data_archive.ARCDef) {
      printf1("Data archive not defined.\n");
      return Status::ok;
    }
    printf1("Archive: %s\n", data_archive.ZOONam);
    printf1("Description file: %s\n", data_archive.ZADNam);
    print_file_table();
    return Status::ok;
  }
  // The first character of the arguments is skipped without a look at it, so "=off" yields "off".
  // The check for an empty argument above makes this possible.
  const std::string name(argument.substr(1));
  if (name != "off") {
    if (failed(open_archive(name))) return Status::failed;
    // Must follow open_archive, which clears the search by way of arcd_off. If opening fails, no
    // search is installed and the earlier archive is already closed.
    set_archive_search(search_archive);
    return Status::ok;
  }
  if (!data_archive.ARCDef) {
    printf1("No data archive defined (command ignored).\n");
    return Status::ok;
  }
  // A copy is needed because arcd_off resets the archive, including this name.
  const std::string closed = data_archive.ZOONam;
  arcd_off();
  printf1("Access to data archive %s turned off.\nCurrent memory: %d bytes.\n", closed,
          memory_account().MemReq);
  return Status::ok;
}

}  // namespace zub
