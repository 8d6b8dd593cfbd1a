/*
 * Classifies cases as exact, interval or right-censored, groups them into units, and supplies the
 * weight arithmetic for sorted values. gdf_dcheck has to run first, since it creates the sample
 * whose kinds and counts gdf_gcheck then reads and extends. yl and GDFYTyp stay in case order
 * while dim_of and GDFPtr refer to positions in order, so a kind is looked up through order[i].
 * The two weight functions at the end do not use the sample: they take arrays already in sorted
 * order, and the weights from the first can be fed to the second.
 */
#include "descr/censored/sample.h"

#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "base/constants.h"
#include "base/messages.h"
#include "base/output.h"
#include "command/finite_values.h"
#include "store/data_access.h"

namespace zub::censored {

std::optional<CensoredSample> gdf_dcheck(const ParameterStore& pm) {
  if (!pm.PMYL) return fail("Error: yl parameter is required.\n");
  printf1("yl: %s", variable(*pm.PMYL).VName);
  if (pm.PMYH) printf1("  yh: %s", variable(*pm.PMYH).VName);
  if (pm.PMCEN) printf1("  cen: %s", variable(*pm.PMCEN).VName);
  newline();

  CensoredSample sample;
  sample.yl = get_column(*pm.PMYL);
  const Index n = sample.cases();
  sample.GDFYTyp.assign(n, Observation::exact);
  const Array<double> yh = pm.PMYH ? get_column(*pm.PMYH) : Array<double>();
  const Array<double> cen = pm.PMCEN ? get_column(*pm.PMCEN) : Array<double>();
  // This has to precede the classification: a NaN in yh would fail both comparisons below and
  // leave the case marked exact.
  if (failed(refuse_nonfinite(*pm.PMYL, sample.yl)) || (pm.PMYH && failed(refuse_nonfinite(*pm.PMYH, yh))) ||
      (pm.PMCEN && failed(refuse_nonfinite(*pm.PMCEN, cen)))) {
    return std::nullopt;
  }
  for (Index i = 0; i < n; ++i) {
    Observation& kind = sample.GDFYTyp[i];
    if (!yh.empty()) {
      if (yh[i] > sample.yl[i]) {
        kind = Observation::interval;
      } else if (yh[i] < sample.yl[i]) {
        return fail("Error: no valid interval in case %d.\n", i + 1);
      }
    }
    // An interval takes precedence, so cen is consulted just for cases still exact. A value within
    // EPSI1 of 0 means censored, and any other leaves the case exact.
    if (!cen.empty() && kind == Observation::exact && std::abs(cen[i]) <= EPSI1) kind = Observation::censored;
    switch (kind) {
      case Observation::exact: ++sample.GDFNEX; break;
      case Observation::interval: ++sample.GDFNINT; break;
      case Observation::censored: ++sample.GDFNCEN; break;
    }
  }
  return sample;
}

namespace {

/// Without grp=: every case a unit of the one dimension 1.
void ungrouped(CensoredSample& sample) {
  const Index n = sample.cases();
  sample.GDFNU = n;
  sample.GDFDim = {1};
  sample.GDFDCnt = {n};
  sample.GDFDInt = {sample.GDFNINT};
  sample.GDFDCen = {sample.GDFNCEN};
  MarginalPattern pattern{{0}, n, 1, {}};
  for (const Observation kind : sample.GDFYTyp) {
    // The pattern takes the highest type among its units, here single cases: 1 for exact, 2 for
    // interval, 3 for censored. Type 4 cannot arise without grp=, because it needs both kinds in
    // one unit.
    pattern.GDFMTyp =
        std::max(pattern.GDFMTyp, 1 + (kind == Observation::interval) + 2 * (kind == Observation::censored));
  }
  sample.patterns.push_back(std::move(pattern));
}

// Takes the first grp= variable as the unit and the second as the level. One pass over the sorted
// cases assigns dimensions, and a second one cuts the order into runs of equal unit values and
// files each run under its pattern.
Status grouped(const ParameterStore& pm, CensoredSample& sample) {
  if (failed(refuse_nonfinite(std::span(pm.PM1VIdx).first(1)))) return Status::failed;
  const std::optional<Order> order = vsort(pm.PM1VIdx);
  if (!order) return Status::failed;
  sample.order = *order;
  const Index n = sample.cases();
  const Array<double> unit_values = get_column(pm.PM1VIdx[0], sample.order);
  const Array<double> level_values = get_column(pm.PM1VIdx[1], sample.order);
  Array<int> levels(n);
  for (Index i = 0; i < n; ++i) {
    const double level = std::trunc(level_values[i]);
    // The negated comparison also rejects NaN, and the upper bound rejects infinity and keeps the
    // cast to int defined. Fractions are cut off beforehand, so 2.7 counts as level 2 while 0.9
    // becomes 0 and is refused.
    if (!(level >= 1) || level > std::numeric_limits<int>::max()) {
      return fail("Error: level variables must be positive integers.\n");
    }
    levels[i] = static_cast<int>(level);
  }
  sample.GDFDim = levels;
  // Sorting has to come before std::unique, which removes adjacent duplicates only, and the binary
  // search below relies on it too. Levels 7, 1, 3, 1 become 1, 3, 7, so level 7 gets dimension
  // index 2.
  std::ranges::sort(sample.GDFDim);
  sample.GDFDim.erase(std::unique(sample.GDFDim.begin(), sample.GDFDim.end()), sample.GDFDim.end());
  const Index dims = sample.GDFNDim();
  sample.GDFDCnt.assign(dims, 0);
  sample.GDFDInt.assign(dims, 0);
  sample.GDFDCen.assign(dims, 0);
  sample.dim_of.resize(n);
  for (Index i = 0; i < n; ++i) {
    const int d =
        static_cast<int>(std::ranges::lower_bound(sample.GDFDim, levels[i]) - sample.GDFDim.begin());
    sample.dim_of[i] = d;
    ++sample.GDFDCnt[d];
    const Observation kind = sample.GDFYTyp[sample.order[i]];
    sample.GDFDInt[d] += kind == Observation::interval;
    sample.GDFDCen[d] += kind == Observation::censored;
  }

  std::map<std::vector<int>, int> pattern_numbers;
  for (Index first = 0; first < n;) {
    Index end = first + 1;
    while (end < n && unit_values[end] == unit_values[first]) ++end;
    std::vector<int> dims_of_unit;
    int type = 1;
    bool interval = false, right = false;
    for (Index i = first; i < end; ++i) {
      // Comparing neighbours is enough to find a repeated dimension, because cases of a unit are
      // sorted by level and truncation keeps that order.
      if (i > first && levels[i] == levels[i - 1]) {
        return fail(
            "Error in unit %lg. Observations in the same unit\nmust belong to different dimensions.\n",
            unit_values[first]);
      }
      dims_of_unit.push_back(sample.dim_of[i]);
      const Observation kind = sample.GDFYTyp[sample.order[i]];
      interval |= kind == Observation::interval;
      right |= kind == Observation::censored;
    }
    type += interval + 2 * right;
    // The ascending dimension list is the key, so units with the same set of dimensions share a
    // pattern. A new key gets the current pattern count as its number, which is the index that the
    // push_back below then fills.
    const auto [place, is_new] = pattern_numbers.try_emplace(dims_of_unit, std::ssize(sample.patterns));
    if (is_new) sample.patterns.push_back({Array<int>(dims_of_unit.begin(), dims_of_unit.end()), 0, 1, {}});
    // The reference is taken after the push_back, which may move the array's elements.
    MarginalPattern& pattern = sample.patterns[place->second];
    const Index unit = sample.GDFNU++;
    ++pattern.GDFMUCnt;
    pattern.GDFMTyp = std::max(pattern.GDFMTyp, type);
    pattern.units.push_back(unit);
    // Both arrays grow by one entry per unit, in step with GDFNU, so the unit number indexes them
    // directly.
    sample.GDFPtr.push_back(first);
    sample.GDFULen.push_back(static_cast<int>(end - first));
    first = end;
  }
  return Status::ok;
}

void print_summary(const CensoredSample& sample) {
  printf1("Number of cases: %d\n", sample.cases());
  printf1("Number of units: %d\n", sample.GDFNU);
  printf1("Number of dimensions (level 1): %d\n", sample.GDFNDim());
  printf1("Number of exact cases: %d\n", sample.GDFNEX);
  printf1("Number of interval censored cases: %d\n", sample.GDFNINT);
  printf1("Number of right censored cases: %d\n", sample.GDFNCEN);
  if (sample.GDFGRP) {
    printf1("Number of marginal patterns: %d\n\n", std::ssize(sample.patterns));
    printf1("Pattern  type     units  dimensions\n");
    for (Index m = 0; m < std::ssize(sample.patterns); ++m) {
      const MarginalPattern& pattern = sample.patterns[m];
      printf1("%5d  %5d %10d  ", m + 1, pattern.GDFMTyp, pattern.GDFMUCnt);
      for (const int d : pattern.dims) printf1("%2d ", sample.GDFDim[d]);
      newline();
    }
    newline();
    printf1("Dimension  level-1  observations  i-censored  r-censored\n");
    for (Index d = 0; d < sample.GDFNDim(); ++d) {
      printf1("%6d     %5d    %12d  %10d  %10d\n", d + 1, sample.GDFDim[d], sample.GDFDCnt[d],
              sample.GDFDInt[d], sample.GDFDCen[d]);
    }
  }
  newline();
}

}  // namespace

// Expects a sample fresh from gdf_dcheck: grouping appends to the unit arrays and patterns and
// counts GDFNU upwards, so repeating it would add to the earlier result. On failure the sample may
// be partly filled.
Status gdf_gcheck(const ParameterStore& pm, CensoredSample& sample) {
  sample.GDFGRP = !pm.PM1VIdx.empty();
  if (!sample.GDFGRP) {
    ungrouped(sample);
  } else {
    if (pm.PM1VIdx.size() < 2) return fail("Error: grp parameter requires at least two variables.\n");
    if (failed(grouped(pm, sample))) return Status::failed;
  }
  print_summary(sample);
  return Status::ok;
}

Array<double> redistribute_to_the_right(std::span<const char> censored) {
  const Index n = std::ssize(censored);
  Array<double> weights(n);
  // What every later position has received so far: one running increment in place of a pass over the
  // later positions for each censored one.
  double received = 0;
  for (Index i = 0; i < n; ++i) {
    // With four values of which the second is censored, that one holds 0.25 and adds 0.125 to what
    // the two later ones receive, giving the weights 0.25, 0, 0.375, 0.375. The total stays 1, up
    // to rounding.
    const double held = 1.0 / static_cast<double>(n) + received;
    // The last value keeps its weight even if censored, since nobody is left to take it; the test
    // also prevents a division by zero.
    if (censored[i] && i + 1 < n) {
      received += held / static_cast<double>(n - 1 - i);
      weights[i] = 0;
    } else {
      weights[i] = held;
    }
  }
  return weights;
}

TailSums tail_sums(std::span<const double> weights, std::span<const double> values) {
  const Index n = std::ssize(weights);
  TailSums sums{Array<double>(n), Array<double>(n)};
  double wy = 0, w = 0;
  for (Index i = n - 1; i >= 0; --i) {
    // The sums are stored before the position's own share is added, so they exclude it and are 0
    // at the last position.
    sums.weighted_values[i] = wy;
    sums.weights[i] = w;
    wy += weights[i] * values[i];
    w += weights[i];
  }
  return sums;
}

}  // namespace zub::censored
