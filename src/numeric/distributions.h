#pragma once

// The normal, chi-square, F and t distributions.

#include <cstdint>
#include <optional>

namespace zub {

/// The standard normal density, through `rexp`.
double dnf(double x);

/// The standard normal distribution function (Algorithm AS 66), held within [`EPSI1`, 1) so that it and its
/// complement have logarithms. Beyond 7.7 it is 1 - `EPSI1`.
double cdnf(double x);

/// The same to full precision and without bounds. The upper tail is `cdnf1(-x)`.
double cdnf1(double x);

/// ln `cdnf1(x)`, also far in the lower tail, where the probability underflows.
double log_cdnf1(double x);

/// The normal hazard, density over upper tail (the reciprocal of Mills's ratio); 0 below -22.9.
double cdnm(double x);

/// The standard normal quantile, roughly (Algorithm AS 111); not a number unless 0 < p < 1.
double cdnif(double p);

/// The same to full precision.
double cdnif1(double p);

/// The chi-square distribution function; -1 for x < 0 or df < 1.
double cdchif(double x, std::int64_t df);

/// The F distribution function; 0 for x <= 0, not a number unless both degrees of freedom are at least 1.
double cdff(double x, std::int64_t df1, std::int64_t df2);

/// P(T <= |t|) for Student's t, so at least 1/2 whatever the sign of t; not a number for df < 1.
double cdtf(double t, std::int64_t df);

/// P(T <= t) for Student's t, accurate in the lower tail too; not a number for df < 1.
double student_distribution(double t, std::int64_t df);

/// P(X <= h, Y <= k) for standard normal variables with correlation `r`, held within [`EPSI`, 1 - `EPSI`];
/// nothing unless h and k are finite and |r| <= 1.
std::optional<double> bivn(double h, double k, double r);

}  // namespace zub
