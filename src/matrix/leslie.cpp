// spmod: the stable age distribution and the growth factor of a Leslie model, by power iteration.

#include <cmath>
#include <numeric>

#include "command/finite_values.h"

#include "matrix/commands.h"
#include "numeric/linalg/vectors.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// One element for each age class.
struct LeslieModel {
  Array<double> fertility;
  Array<double> survival;  ///< into the next class

  /// The population one period after `x`.
  Array<double> project(std::span<const double> x) const {
    // The first class receives the births of all classes. With fertility (0, 2), survival 0.5 into
    // the second class and x = (0.4, 0.6), the result is (1.2, 0.2).
    Array<double> next = {ddot(fertility, x)};
    // The last class has no next one, so its survival value is not read and its members drop out.
    for (Index i = 0; i + 1 < std::ssize(x); ++i) next.push_back(survival[i] * x[i]);
    return next;
  }
};

struct IterationSettings {
  int mxit;
  double tolf;  ///< for the change of the growth factor
  NumberFormat format;
  Writer* protocol;  ///< may be null
};

struct StationarySolution {
  int iterations;
  double growth;
  double last_change;  ///< the largest, among the elements of the vector
  Array<double> shares;
};

/// `x` scaled to the sum 1, if its sum is positive.
Array<double> enorm(Array<double> x) {
  // A sum that is 0, negative or NaN leaves x as it is, so there is no division by zero.
  const double sum = std::accumulate(x.begin(), x.end(), 0.0);
  if (sum > 0) {
    for (double& value : x) value /= sum;
  }
  return x;
}

/// The factor that brings `x` nearest to `y`; 0 when x is 0.
double r_alph(std::span<const double> x, std::span<const double> y) {
  const double squares = ddot(x, x);
  return squares > 0 ? ddot(x, y) / squares : 0;
}

void write_iteration(const IterationSettings& settings, Index iteration, std::span<const double> shares,
                     std::optional<double> growth) {
  if (!settings.protocol) return;
  settings.protocol->print("%6d ", iteration);
  settings.protocol->numbers(settings.format, shares);
  if (growth) settings.protocol->number(settings.format, *growth);
  settings.protocol->newline();
}

// Each pass projects the shares, takes the growth factor from the unscaled projection and then
// scales it to the sum 1, which keeps the numbers from growing or vanishing over many passes. `x`
// is a copy, so the caller still has its start vector for the output.
std::optional<StationarySolution> iterate(const LeslieModel& model, Array<double> x,
                                          const IterationSettings& settings) {
  write_iteration(settings, 0, x, std::nullopt);
  double previous_growth = 0;
  for (int done = 0; done < settings.mxit; ++done) {
    const Array<double> projected = model.project(x);
    const double growth = r_alph(x, projected);
    Array<double> y = enorm(projected);
    write_iteration(settings, done + 1, y, growth);
    // The first pass has no earlier factor to compare with, and a growth near 0 would wrongly
    // match the initial 0. Convergence thus takes at least two passes, and mxit = 1 always ends
    // without a solution.
    if (done > 0 && std::abs(growth - previous_growth) <= settings.tolf) {
      // Turns x into x - y for last_change. Only the growth factor decides on convergence, so this
      // difference may still exceed tolf.
      daxpy(-1, y, x);
      return StationarySolution{done + 1, growth, max_norm(x), std::move(y)};
    }
    x = std::move(y);
    previous_growth = growth;
  }
  // Some models cycle for ever. Fertility (0, 2) and survival 0.5 take the shares (0.4, 0.6) to
  // (6/7, 1/7) and back, with growth factors near 1.154 and 0.405 in turn, so the default
  // tolerance is never met.
  return std::nullopt;
}

void write_shares(Writer& out, const NumberFormat& format, std::span<const double> start,
                  std::span<const double> stationary) {
  for (Index i = 0; i < std::ssize(start); ++i) {
    out.print("%4d %s%s\n", i + 1, format(start[i]), format(stationary[i]));
  }
}

}  // namespace

Status spmod(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);
  print_title("Stationary solution of Leslie-matrix.");
  const ParameterStore* pm = command.parm(Rhs::variables, Need::required);
  if (!pm) return Status::failed;
  // Their order counts: fertility, survival, start vector.
  if (pm->PMVIdx.size() != 3) return fail("Error: need three variables.\n");
  if (failed(refuse_nonfinite(pm->PMVIdx))) return Status::failed;

  const IterationSettings settings{.mxit = pm->MxIter.value_or(100),
                                   .tolf = pm->TOLF.value_or(1e-6),
                                   .format = pm->PMFmt.or_default(8, 6),
                                   .protocol = pm->PMProtFd.file};
  printf1("Max number of iterations: %d\nTolerance for convergence: %lg\n\n", settings.mxit, settings.tolf);
  const LeslieModel model{get_column(pm->PMVIdx[0]), get_column(pm->PMVIdx[1])};
  // Scaled like the solution, so that both columns of the output file can be compared as shares.
  const Array<double> start = enorm(get_column(pm->PMVIdx[2]));
  const std::optional<StationarySolution> solution = iterate(model, start, settings);
  if (!solution) return fail("No convergence.\n");

  printf1("Convergence after %d iterations.\n", solution->iterations);
  printf1("Final growth factor: %s\n", settings.format(solution->growth));
  printf1("Max difference in stationary vector: %lg\n", solution->last_change);
  // Reached only after convergence; a run without it writes no shares.
  if (pm->PMF1d) {
    write_shares(*pm->PMF1d, settings.format, start, solution->shares);
    if (failed(pm->PMF1d->check())) return Status::failed;
    printf1("Results written to: %s\n", pm->PMF1d->name());
  }
  if (pm->PMProtFd) {
    if (failed(pm->PMProtFd->check())) return Status::failed;
    printf1("Protocol written to: %s\n", pm->PMProtFd->name());
  }
  return Status::ok;
}

}  // namespace zub
