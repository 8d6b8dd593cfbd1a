/*
 * Turns the estimates into a cumulated rate that steps up at each event time, and prints it with
 * the survivor function exp(-rate). For each transition and stratum, the walk over the risk sets
 * gives the steps, a cohort of the same cases gives the counts, and the two are joined row by row.
 * The tables are numbered on through the caller's counter.
 */
#include "events/rate/cox/baseline.h"

#include <array>
#include <cmath>

#include "events/blanks.h"
#include "numeric/linalg/vectors.h"

namespace zub::events {
namespace {

struct BaselineRow : RiskCount {
  double cumulated_rate = 0;
};

/// A row for time 0, which shows the first risk set, and one for each event time. The rate is that of a case
/// with the linear `predictor`.
Array<BaselineRow> baseline(CoxStratum& stratum, const Cohort& cohort, int des,
                            std::span<const double> coefficients, double predictor) {
  // Filled by number, because with fixed covariates the walk visits the latest event time first.
  Array<double> jumps(stratum.event_times());
  stratum.walk(coefficients, Moments::none, [&](const EventTime& events) {
    // A step is the events' weight over the risk sum, times exp(predictor); the logs are
    // subtracted first, so that neither part can overflow alone. With weight 2, a risk sum of 8
    // and predictor 0 it is 0.25.
    jumps[events.number] = events.weight * std::exp(predictor - events.log_risk_sum);
  });

  const Array<RiskCount> counts = cohort.counts(des, cohort.event_times(des));
  Array<BaselineRow> rows{{{.at_risk = counts.empty() ? 0 : counts[0].at_risk}}};
  // There is one row more than counts, so rows[i] is the row just before the new one: steps 0.25
  // and 0.5 give 0, 0.25 and 0.75.
  for (Index i = 0; i < std::ssize(counts); ++i)
    rows.push_back({counts[i], rows[i].cumulated_rate + jumps[i]});
  return rows;
}

/// The head of a table.
void prscox_hd(Writer& out, const Transition& transition, const Group& group, int width) {
  out.print("\n# Transition: SN %d  Org %d  Des %d\n", transition.sn, transition.org, transition.des);
  if (group.indicator) out.print("# Group: %s\n", group.name());
  out.print("\n# ID %sTime %sEvents %sCensored %sRisk Set %sSurv.F. %sCum.Rate\n# ", blanks(width - 4),
            blanks(width - 6), blanks(width - 8), blanks(width - 8), blanks(width - 7), blanks(width - 8));
  out.rule('-', 6 * width + 8);
}

/// A row of a table.
void prscox(Writer& out, const NumberFormat& format, Index table, const BaselineRow& row) {
  out.print("%4d ", table);
  out.numbers(format, std::array{row.time, row.events, row.censored, row.at_risk,
                                 std::exp(-row.cumulated_rate), row.cumulated_rate});
  out.newline();
}

}  // namespace

void write_baseline_tables(Writer& out, const NumberFormat& format, CoxLikelihood& likelihood,
                           std::span<const double> estimates, std::span<const double> x, Index& PRTIdx) {
  const EpisodeData& data = likelihood.setup().data;
  for (Index i = 0; i < data.table.NTran1(); ++i) {
    const Transition& transition = data.table.transitions[i];
    const ParameterRange range = likelihood.setup().layout.transitions[i].all;
    const std::span<const double> coefficients = range.of(estimates);
    // The covariates in x are not centred, which fits because log_risk_sum has the centres added
    // back.
    const double predictor = ddot(coefficients, range.of(x));

    for (const Group& group : likelihood.groups()) {
      CoxStratum& stratum = likelihood.strata(i)[group.number - 1];
      const Cohort cohort(data.episodes, group.among(likelihood.cases(i)));
      prscox_hd(out, transition, group, format.width);
      for (const BaselineRow& row : baseline(stratum, cohort, transition.des, coefficients, predictor)) {
        prscox(out, format, PRTIdx, row);
      }
      ++PRTIdx;
    }
  }
}

}  // namespace zub::events
