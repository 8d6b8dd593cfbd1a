#pragma once

// Integration over a finite interval by the method that the user has chosen with niset.

#include <optional>

#include "numeric/integration/methods.h"

namespace zub {

enum class IntegrationMethod { qng = 1, qsub, sniff, qtrap, qsimp };

struct IntegrationSettings {
  IntegrationMethod NINTMETH = IntegrationMethod::qng;
  double NINTRERR = 1e-4;  ///< the relative error goal
  double NINTAERR = 1e-4;  ///< the absolute error goal, which only QNG uses
};

/// The settings in force. They last for the whole run.
const IntegrationSettings& integration_settings();
void set_integration_settings(const IntegrationSettings& settings);

/// Integrates with the settings in force; nothing when the integrand fails.
std::optional<Quadrature> integrate(const Integrand& f, double a, double b);

/// The value of `integrate`; also nothing when the error goal was not reached.
std::optional<double> ni_gen(const Integrand& f, double a, double b);

/// Prints the settings in one line.
void print_integration_settings();

/// Prints the method, with its name, and the relative error goal on two lines.
void prn_int();

/// The evaluator sets this mark when it meets the operator int; whoever wants to know clears it beforehand.
void set_integration_used(bool used);

/// Prints the settings if the mark is set.
void ni_info();

}  // namespace zub
