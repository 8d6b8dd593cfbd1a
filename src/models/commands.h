#pragma once

// The commands of regression and response models.

#include "command/command.h"

namespace zub {

/// lsreg: linear least squares, with equality and inequality constraints and dummy groups.
Status lsreg(Command& command);

/// l1reg: the regression that minimises the sum of absolute deviations.
Status l1reg(Command& command);

/// glm: generalized linear models by iteratively re-weighted least squares.
Status glm(Command& command);

/// nlreg: a nonlinear model, by ordinary least squares or by orthogonal distance regression.
Status nlreg(Command& command);

/// qreg: logit and probit models of a categorical response, in cross sections and panels.
Status qreg(Command& command);

/// rmod: the Rasch model of items answered 0 or 1.
Status rmod(Command& command);

/// conj: part-worths of a conjoint analysis.
Status conj(Command& command);

}  // namespace zub
