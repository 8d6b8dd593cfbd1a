/*
 * Dispatches the commands that begin with seq to their handlers by the ending of the word.
 */
#include "sequence/commands.h"

#include "sequence/event_counts.h"
#include "sequence/matching/optimal_matching.h"
#include "sequence/matching/pattern_search.h"
#include "sequence/per_case.h"
#include "sequence/per_time.h"
#include "sequence/person_periods.h"
#include "sequence/state_data.h"
#include "sequence/structure_table.h"

namespace zub {

Status z_seq(Command& command) {
  using namespace sequence;
  // What follows "seq", each ending before any shorter one that it begins with.
  static constexpr std::pair<std::string_view, Handler> endings[] = {
      {"def", seqdef}, {"del", seqdel}, {"lg", seqlg}, {"gc", seqgc}, {"sd", seqsd}, {"en", seqen},
      {"tp", seqtp},   {"rd", seqrd},   {"si", seqsi}, {"pe", seqpe}, {"pd", seqpd}, {"evd", seqevd},
      {"ev", seqev},   {"md", seqmd},   {"m", seqm},   {"pm", seqpm}};
  // The first match wins, so the order of the table matters: with "ev" ahead of "evd", the shorter
  // ending could claim seqevd.
  for (const auto& [ending, handler] : endings) {
    if (command.extend_word(ending)) return handler(command);
  }
  // No ending matched: the bare word prints through prnsdi, but with arguments it is declined.
  return command.arguments().empty() ? prnsdi(command) : command.decline();
}

}  // namespace zub
