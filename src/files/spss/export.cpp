/*
 * Frames the writing of an SPSS file: choose_export settles its contents beforehand, and
 * finish_export reports on them afterwards. Variables are chosen and checked before the cases, so
 * a string that is too wide ends the command early.
 */
#include "files/spss/export.h"

#include "base/output.h"
#include "data/output/choice.h"
#include "files/spss/limits.h"

namespace zub {

std::optional<SpssExport> choose_export(const ParameterStore& pm, std::string_view kind) {
  OutputFile& file = *pm.PMFd;
  printf1("Writing SPSS %s file: %s\n", kind, file.name());
  std::optional<VariableList> ids = chosen_variables(pm);
  if (!ids || failed(check_string_widths(*ids))) return std::nullopt;
  std::optional<Order> order = chosen_case_order(pm);
  if (!order) return std::nullopt;
  return SpssExport{&file, std::move(*ids), std::move(*order)};
}

Status finish_export(const SpssExport& chosen) {
  OutputFile& file = *chosen.file;
  // Comes before the report, so that no counts are printed for a failed file.
  if (failed(file.check())) return Status::failed;
  printf1("%d records with %d variables written to: %s\n", std::ssize(chosen.order), std::ssize(chosen.ids),
          file.name());
  return Status::ok;
}

}  // namespace zub
