/*
 * Prints the program's opening and closing lines; the version and memory figures go straight to
 * standard output, while prn_time is handed results().
 */
#include "interp/banner.h"

#include "base/constants.h"
#include "base/memory.h"
#include "base/output.h"

namespace zub {

void prn_head() {
  standard_output().print("ZUB. Zubanalysis (%3.1fa). ", VERSION);
  prn_time(results());
}

void prn_end() {
  const MemoryAccount& memory = memory_account();
  standard_output().print("Current memory: %d bytes. Max memory used: %d bytes.\n", memory.MemReq,
                          memory.MxMReq);
  printf1("End of program. ");
  prn_time(results());
}

}  // namespace zub
