// epdat: the episode pieces as a data file.

#include "command/command.h"
#include "data/description.h"
#include "events/commands.h"
#include "events/episodes/splitting.h"
#include "store/data_access.h"

namespace zub {
namespace {

using namespace events;

// The order and widths of the fields must agree with the columns that `edzub` describes, or the
// records are read back wrongly. The number of splits stands before the split number.
void write_record(Writer& out, std::int64_t id, const EpisodeSplit& piece, const NumberFormat& time_format,
                  const VariableList& appended) {
  out.print("%6d %3d %3d %3d %3d %3d ", id, piece.sn, piece.nsplit, piece.split, piece.org, piece.des);
  out.number(time_format, piece.ts);
  out.number(time_format, piece.tf);
  for (const VariableId extra : appended)
    out.number(variable(extra).record_format(), get_data(extra, piece.current_case));
  out.newline();
}

/// Writes the nvar command that reads the records back.
void edzub(const ParameterStore& pm, const NumberFormat& time_format, Index records) {
  // The columns have to be named in the order in which `write_record` writes them, with the
  // appended variables last.
  DescriptionWriter description(*pm.PMZUBFd, pm.PMFd->name(), records);
  description.column("ID   [6.0]", "id number");
  description.column("SN   [3.0]", "spell number");
  description.column("NSPL [3.0]", "number of splits");
  description.column("SPL  [3.0]", "split number");
  description.column("ORG  [3.0]", "origin state");
  description.column("DES  [3.0]", "destination state");
  description.column("TS   " + format_part(time_format), "starting time");
  description.column("TF   " + format_part(time_format), "ending time");
  for (const VariableId id : pm.PMVIdx) {
    description.column(variable(id).VName + " " + format_part(variable(id).VPFmt));
  }
  description.finish();
}

}  // namespace

Status epdat(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  if (!EDAvail()) return ignored(Message::no_episode_data);
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  // The data are fetched, and perhaps rebuilt, only if the parameters were accepted. One null test
  // then covers both failures.
  const EpisodeData* data = pm ? current_episodes() : nullptr;
  if (!data) return Status::failed;
  if (shows_progress()) printfe("Writing episode data to: %s\n", pm->PMFd->name());

  const NumberFormat time_format = pm->PMFmt.or_default(6, 2);
  Identifiers identifiers(data->definition);
  Index failed_ids = 0;
  EpisodeSplitter splitter(*data);
  while (const auto piece = splitter.get_spell()) {
    const std::optional<std::int64_t> id = identifiers.get_id(piece->current_case);
    // A failed identifier does not stop the output. The record gets the case number, counted from
    // 1, in its place, and a warning at the end gives the number of such records.
    if (!id) ++failed_ids;
    write_record(*pm->PMFd, id.value_or(piece->current_case + 1), *piece, time_format, pm->PMVIdx);
    // Tested after writing, when `NSplits` includes the current piece: a limit of 3 ends the loop
    // right after the third record. The limit counts pieces, not cases.
    if (pm->PMNOCFlg && splitter.NSplits() == pm->PMNOC) break;
  }
  // Write errors are looked for before success is reported or a description is made.
  if (failed(pm->PMFd->check())) return Status::failed;

  printf1("Episode data: %d records written to: %s\n", splitter.NSplits(), pm->PMFd->name());
  // Comes last because the description states the final number of records.
  if (pm->PMZUBFd) edzub(*pm, time_format, splitter.NSplits());
  if (failed_ids > 0) printf1("Warning: %d errors in evaluating ID variable (ignored).\n", failed_ids);
  return Status::ok;
}

}  // namespace zub
