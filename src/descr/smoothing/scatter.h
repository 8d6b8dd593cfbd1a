#pragma once

// What npreg and scplot share: the points, and the curves that both can lay through them.

#include <initializer_list>
#include <optional>
#include <span>

#include "command/parameters.h"
#include "numeric/smoothing/midmeans.h"

namespace zub::descr {

using Scatter = CaseSelection::Pairs;

/// Points with equal x keep their order.
void sort_by_x(Scatter& scatter);

/// Announces and computes the lowess curve that sig= and ns= ask for.
Array<double> lowess_curve(const ParameterStore& pm, const Scatter& sorted, double delta);

/// The size of the windows of running midmeans, from r=; fails with a message when there are too few points.
std::optional<int> midmean_window(const ParameterStore& pm, const Scatter& scatter);

/// Writes a line for each point to the file of df=, if there is one, and reports that: the point's number, x,
/// y and its entries in the `curves`.
void write_curves(const ParameterStore& pm, const Scatter& scatter,
                  std::initializer_list<std::span<const double>> curves);

void write_midmeans(const ParameterStore& pm, const Scatter& scatter, const RunningMidmeans& midmeans);

}  // namespace zub::descr
