/*
 * Keeps one choice of method and error goals for the whole program and sends every finite
 * integration to the method chosen. `ni_gen` builds on `integrate`, and the printing functions
 * read the same state.
 */
#include "numeric/integration/settings.h"

#include "base/output.h"

namespace zub {
namespace {

struct IntegrationState {
  IntegrationSettings settings;
  bool NINTMUsed = false;  ///< an expression has been integrated over a finite interval
} state;

int method_number() { return static_cast<int>(state.settings.NINTMETH); }

}  // namespace

const IntegrationSettings& integration_settings() { return state.settings; }
void set_integration_settings(const IntegrationSettings& settings) { state.settings = settings; }

std::optional<Quadrature> integrate(const Integrand& f, double a, double b) {
  // A copy, bound in the order in which the fields are declared: the relative goal comes before
  // the absolute one, while `qng` takes them the other way round.
  const auto [method, relative, absolute] = state.settings;
  switch (method) {
    case IntegrationMethod::qng: return qng(f, a, b, absolute, relative);
    case IntegrationMethod::qsub: return qsub(f, a, b, relative);
    case IntegrationMethod::sniff: return qsniff(f, a, b, relative);
    case IntegrationMethod::qtrap: return qtrap(f, a, b, relative);
    case IntegrationMethod::qsimp: return qsimp(f, a, b, relative);
  }
  // Reached only when the setting holds a number that belongs to no enumerator.
  return std::nullopt;
}

std::optional<double> ni_gen(const Integrand& f, double a, double b) {
  const auto integral = integrate(f, a, b);
  // The caller cannot tell a failed integrand from a missed goal; `integrate` keeps the two apart.
  if (!integral || !integral->converged) return std::nullopt;
  return integral->value;
}

void print_integration_settings() {
  printf1("Numerical integration with method %d. Relative error: %lg (%lg).\n", method_number(),
          state.settings.NINTRERR, state.settings.NINTAERR);
}

void prn_int() {
  constexpr const char* names[] = {"QNG", "QSUB", "SNIFF", "QTRAP", "QSIMP"};
  // The methods count from 1 and the names from 0, so method 2 prints `names[1]`, QSUB.
  printf1("Method %d (%s).\n", method_number(), names[method_number() - 1]);
  printf1("Relative error: %12.5e\n", state.settings.NINTRERR);
}

void set_integration_used(bool used) { state.NINTMUsed = used; }

void ni_info() {
  if (state.NINTMUsed) print_integration_settings();
}

}  // namespace zub
