// wspss1: the current cases as an SPSS system file.

#include "files/commands.h"
#include "files/spss/export.h"
#include "files/spss/names.h"
#include "files/spss/system_writer.h"
#include "store/data_access.h"

namespace zub {
namespace {

// Elements go out case by case, and within a case in the order of `ids`, the list that the
// dictionary was written from, so data and variable records stay in step.
void write_cases(SystemWriter& out, const VariableList& ids, std::span<const int> cases) {
  for (Index i = 0; i < std::ssize(cases); ++i) {
    for (const VariableId id : ids) {
      const Index width = string_width(variable(id).VSLen);
      if (width == 0) {
        out.value(get_data(id, cases[i]));
        continue;
      }
      const std::string_view text = get_str(id, cases[i]);
      for (Index element = 0; element < string_elements(width); ++element) {
        // Width 20 takes three elements, at offsets 0, 8 and 16. With a text of 5 characters the
        // later offsets are cut to 5 and give empty views; substr would throw for a start beyond
        // the end.
        out.text(text.substr(std::min<std::size_t>(8 * element, text.size())));
      }
    }
    count_progress(i + 1, Progress::writing);
  }
  out.finish();
  prn_message(std::ssize(cases), true, Progress::writing);
}

}  // namespace

Status wr_spss1(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  if (!pm) return Status::failed;
  const std::optional<SpssExport> chosen = choose_export(*pm, "sav");
  if (!chosen) return Status::failed;

  // The constructor writes the case count ahead of the data, so it is taken from the same list
  // that write_cases goes through.
  SystemWriter out(*chosen->file, chosen->ids, spss_names(chosen->ids, NameCase::kept),
                   std::ssize(chosen->order));
  if (shows_progress()) printfe("Writing: %s\n", chosen->file->name());
  write_cases(out, chosen->ids, chosen->order);
  return finish_export(*chosen);
}

}  // namespace zub
