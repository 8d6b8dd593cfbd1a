// gdf: distribution functions, survivor functions and expected values of right-censored data.

#include <algorithm>

#include "descr/censored/joint.h"
#include "descr/censored/marginal.h"
#include "descr/censored/sample.h"
#include "descr/commands.h"
#include "descr/common.h"

namespace zub {
namespace {

using namespace censored;

/// How the distribution is estimated (opt=).
enum class Estimation { marginal = 1, self_consistency = 2, local_kaplan_meier = 3 };

// Prints the heading for a run. The joint methods are numbered from 1 in the output, so opt=2
// appears as method 1 and opt=3 as method 2.
void gdf_pmet(Estimation estimation, Report report) {
  switch (estimation) {
    case Estimation::marginal: printf1("Marginal calculation:"); break;
    case Estimation::self_consistency: printf1("Joint calculation (method 1):"); break;
    case Estimation::local_kaplan_meier: printf1("Joint calculation (method 2):"); break;
  }
  switch (report) {
    case Report::distribution: printf1(" distribution functions.\n\n"); break;
    case Report::survivor: printf1(" survivor functions.\n\n"); break;
    case Report::expected: printf1(" expected values.\n\n"); break;
  }
}

/// One dimension's observations, in case order.
struct DimensionData {
  // The two arrays run in parallel: exact[i] tells whether values[i] was observed exactly (1) or
  // is right-censored (0).
  Array<double> values;
  Array<char> exact;
};

DimensionData observations_of(const CensoredSample& sample, Index d) {
  DimensionData data;
  // Without groups the whole sample is one dimension, and its cases are already in order.
  if (!sample.GDFGRP) {
    data.values = sample.yl;
    data.exact.resize(sample.cases());
    for (Index i = 0; i < sample.cases(); ++i) data.exact[i] = sample.GDFYTyp[i] != Observation::censored;
    return data;
  }
  Array<int> cases;
  for (Index i = 0; i < std::ssize(sample.order); ++i) {
    if (sample.dim_of[i] == d) cases.push_back(sample.order[i]);
  }
  // The sample lists its cases by group, so those picked for dimension d are put back into case
  // order before their values are read.
  std::ranges::sort(cases);
  for (const int c : cases) {
    data.values.push_back(sample.yl[c]);
    data.exact.push_back(sample.GDFYTyp[c] != Observation::censored);
  }
  return data;
}

/// `gdf_marg`: each dimension by itself; returns the records written.
Index gdf_marg(const CensoredSample& sample, Report report, Writer& out, const NumberFormat& format) {
  Index records = 0;
  for (Index d = 0; d < sample.GDFNDim(); ++d) {
    const int level = sample.GDFDim[d];
    const DimensionData data = observations_of(sample, d);
    // One censored case is enough to need the Kaplan-Meier estimate. Without any, the simple
    // empirical distribution does, and the flags are not used.
    const bool censoring = sample.GDFDCen[d] > 0;
    if (censoring) {
      printf1("Dimension %3d: Kaplan-Meier.\n", level);
    } else {
      printf1("Dimension %3d: EDF with exact data.\n", level);
    }
    if (report == Report::expected) {
      // An exact observation is its own expected value, so a dimension without censoring repeats
      // its data in the last column.
      const Array<double> expected =
          censoring ? km_expected_values(data.values, data.exact) : Array<double>(data.values);
      for (Index i = 0; i < std::ssize(expected); ++i) {
        out.print("%4d ", level);
        out.number(format, data.values[i]);
        // The status column shows 1 for exact and 0 for censored.
        out.print("%2d ", censoring ? int{data.exact[i]} : 1);
        out.number(format, expected[i]);
        out.newline();
      }
      records += std::ssize(expected);
      // Expected values give a record for each observation, whereas the functions below give one
      // for each point that the estimator returns.
      continue;
    }
    const Array<FunctionPoint> points =
        censoring ? gdf_edf2(data.values, data.exact, report) : gdf_edf1(data.values, report);
    for (const auto& [value, probability] : points) {
      out.print("%4d ", level);
      out.numbers(format, std::array{value, probability});
      out.newline();
    }
    records += std::ssize(points);
  }
  return records;
}

Status estimate_distributions(const ParameterStore& pm) {
  if (pm.PMYH) return fail("Error: yh parameter cannot be used with gdf command.\n");
  // Both options are limited before the casts, so that a number out of range runs as the nearest
  // valid one instead of becoming an unknown enumerator.
  const auto estimation = static_cast<Estimation>(std::clamp(pm.PMOPT, 1, 3));
  const auto report = static_cast<Report>(std::clamp(pm.PMPRNO, 0, 2));
  JointOptions options = joint_options(pm);
  // The limit of iterations is set here because joint_options leaves it alone. Unlike in the
  // regression 0 is allowed: the self-consistency method then reports its initial distribution
  // unchanged.
  options.mxit = std::max(pm.MxIter.value_or(20), 0);
  newline();

  std::optional<CensoredSample> sample = gdf_dcheck(pm);
  // The or keeps gdf_gcheck from being called without a sample.
  if (!sample || failed(gdf_gcheck(pm, *sample))) return Status::failed;
  // The command is registered with a required output file, and the file is used here without a
  // further test.
  Writer& out = *pm.PMFd;
  Index records = 0;
  gdf_pmet(estimation, report);
  if (estimation == Estimation::marginal) {
    records = gdf_marg(*sample, report, out, options.format);
  } else {
    // Only the joint methods need units across dimensions; the marginal one also works on an
    // ungrouped sample.
    if (!sample->GDFGRP) return fail("Error: grp parameter required.\n");
    const std::optional<Index> written =
        gdf_joint(*sample,
                  estimation == Estimation::self_consistency ? JointMethod::self_consistency
                                                             : JointMethod::local_kaplan_meier,
                  report, options, out);
    if (!written) return Status::failed;
    records = *written;
  }
  if (records > 0) {
    newline();
    descr::report_records(records, *pm.PMFd);
  }
  return Status::ok;
}

}  // namespace

Status gdf(Command& command) {
  return descr::run_on_data(command, {"General distribution functions.", Need::required, Rhs::output_file},
                            estimate_distributions);
}

}  // namespace zub
