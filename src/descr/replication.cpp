// brr: a design for balanced repeated replication.

#include "base/conversion.h"
#include "descr/commands.h"
#include "numeric/replication_design.h"

namespace zub {
namespace {

/// Shows traces for as long as it lives.
class TraceShown {
 public:
  TraceShown() { set_output_level(OutputLevel::trace); }
  TraceShown(const TraceShown&) = delete;
  TraceShown& operator=(const TraceShown&) = delete;
  ~TraceShown() { set_output_level(before_); }

 private:
  // Initialised before the constructor body runs, so it holds the level from before the switch to
  // trace.
  OutputLevel before_ = output_level();
};

// The guard is destroyed after the result is built, so the whole of brr_gen runs at trace level,
// and the old level returns even if it throws.
std::optional<ReplicationDesign> traced_design(int strata, int secu) {
  const TraceShown shown;
  return brr_gen(strata, secu);
}

}  // namespace

Status brr(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::two_numbers, Need::required);
  if (!pm) return Status::failed;
  const auto design = traced_design(saturated_int(pm->PMRHSA), saturated_int(pm->PMRHSB));
  if (!design) return Status::failed;
  // The output file is optional; without one the command ends here, successfully.
  if (!pm->PMTabFd) return Status::ok;

  for (Index stratum = 0; stratum < design->rows(); ++stratum) {
    for (const int unit : design->row(stratum)) pm->PMTabFd->print("%d ", unit);
    pm->PMTabFd->newline();
  }
  // Checked before the message, so that a failed write is not announced as written.
  if (failed(pm->PMTabFd->check())) return Status::failed;
  printf1("Matrix written to: %s\n", pm->PMTabFd->name());
  return Status::ok;
}

}  // namespace zub
