#pragma once

// The commands of descriptive statistics and smoothing.

#include "command/command.h"

namespace zub {

/// dstat: minimum, maximum, mean, standard deviation and sum of each variable.
Status dstat(Command& command);

/// quant: eleven quantiles of each variable.
Status quant(Command& command);

/// cov and corr: the covariance or the correlation matrix.
Status pcov(Command& command);
Status pcorr(Command& command);

/// atab: frequencies and means over classes of a variable.
Status atab(Command& command);

/// ineq: measures of inequality.
Status ineq(Command& command);

/// segr: measures of segregation.
Status segr(Command& command);

/// freq, freq1 and freq2: the joint distribution, one distribution per variable, and the two-way table.
Status freq(Command& command);
Status freq1(Command& command);
Status freq2(Command& command);

/// dma: principal components, factors, dual scaling and correspondence analysis.
Status dma(Command& command);

/// sma and smd: moving averages and running medians.
Status sma(Command& command);
Status smd(Command& command);

/// spl: interpolating and smoothing splines.
Status spl(Command& command);

/// npreg: nonparametric regression.
Status npreg(Command& command);

/// scplot: scatterplots, plain, with sunflowers or with smoothed curves.
Status scplot(Command& command);

/// imean, ivar and igini: the smallest and the largest mean, variance and shares of a total that values
/// within the cases' intervals can have.
Status imean(Command& command);
Status ivar(Command& command);
Status igini(Command& command);

/// idf, iddf and sddf: bounds and estimates of the distribution of a variable given as intervals, as ranges
/// of whole numbers or as sets of values.
Status idf(Command& command);
Status iddf(Command& command);
Status sddf(Command& command);

/// brr: a design for balanced repeated replication.
Status brr(Command& command);

/// gdf: distribution and survivor functions and expected values of right-censored data.
Status gdf(Command& command);

/// lsreg1: least squares with a right-censored dependent variable.
Status lsreg1(Command& command);

/// loglin: log-linear models of a contingency table, with screening.
Status loglin(Command& command);

/// expm: echoes a model description of loglin.
Status e_expm(Command& command);

}  // namespace zub
