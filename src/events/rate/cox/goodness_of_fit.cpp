/*
 * Tests whether one set of coefficients fits all periods. For each transition the score and
 * information at the estimates are summed by period over the strata; each period with events then
 * adds its score statistic and degrees of freedom, and the total loses as many degrees as there
 * are coefficients. One period whose matrix lacks full rank leaves the transition without a
 * statistic.
 */
#include "events/rate/cox/goodness_of_fit.h"

#include <algorithm>

#include "base/output.h"
#include "events/episodes/periods.h"
#include "events/survivor/rank_tests.h"
#include "numeric/distributions.h"
#include "numeric/linalg/vectors.h"

namespace zub::events {
namespace {

/// The events of one period, in all strata.
struct PeriodSums {
  Index events = 0;
  Scores scores;  ///< the information matrix has its lower triangle only
};

struct FitTest {
  double TCStat = 0;      ///< the statistic
  Index TCDf = 0;         ///< its degrees of freedom
  bool singular = false;  ///< the information of some period is, so there is no statistic
};

std::vector<PeriodSums> sum_by_period(std::span<CoxStratum> strata, std::span<const double> coefficients,
                                      std::span<const double> starts) {
  const Index dimension = std::ssize(coefficients);
  std::vector<PeriodSums> periods(
      starts.size(), {0, {Array<double>(dimension), Matrix(dimension, dimension), Array<double>(dimension)}});
  for (CoxStratum& stratum : strata) {
    stratum.walk(coefficients, Moments::second, [&](const EventTime& events) {
      // Looked up for each event time, so it does not matter whether the walk goes backwards or
      // forwards.
      PeriodSums& period = periods[period_of(starts, events.time)];
      period.events += events.count;
      daxpy(1, events.score, period.scores.U);
      for (Index k = 0; k < dimension; ++k) {
        for (Index l = 0; l <= k; ++l) period.scores.V(k, l) += events.information(k, l);
        // The diagonal of V is a difference of larger sums, whose size goes to score_test along
        // with it.
        period.scores.Vsums[k] += events.information_size(k);
      }
    });
  }
  return periods;
}

/// Adds the term of one period to the test.
void ts_cox(FitTest& test, const PeriodSums& period, Index number, const Protocol& protocol) {
  protocol.print("\nTime period: %d\nUncensored episodes: %d\n", number, period.events);
  protocol.prvec("TCU vector", period.scores.U);
  protocol.prmat("TCV matrix", period.scores.V);
  // A period without events has zero score and information. Returning here keeps it from counting
  // as singular and from adding degrees of freedom.
  if (period.events == 0) return;

  const Index dimension = std::ssize(period.scores.U);
  const auto [statistic, rank] = score_test(period.scores);
  // Added even when the matrix is singular, so the table can show degrees of freedom without a
  // statistic.
  test.TCDf += dimension;
  protocol.print("Rank of V: %d\n", rank);
  if (rank == dimension) {
    test.TCStat += statistic;
    protocol.print("TStat added: %8.4lf\n", statistic);
  } else {
    test.singular = true;
    protocol.print("TStat not calculated\n");
  }
}

void print_test(const Transition& transition, const FitTest& test) {
  const bool calculated = !test.singular && test.TCStat > 0;
  printf1("%2d %4d %4d ", transition.sn, transition.org, transition.des);
  if (calculated) {
    printf1("%12.4lf ", test.TCStat);
  } else {
    printf1("         --- ");
  }
  printf1("%5d ", test.TCDf);
  // Events in a single period can leave a statistic with 0 degrees of freedom, which is printed
  // without a significance.
  if (calculated && test.TCDf > 0) {
    printf1("%8.4lf\n", cdchif(test.TCStat, test.TCDf));
  } else {
    printf1("     ---\n");
  }
}

}  // namespace

void test_cox(CoxLikelihood& likelihood, std::span<const double> estimates, const Protocol& protocol) {
  const RateSetup& setup = likelihood.setup();
  printf1("\nGlobal Goodness-of-fit.\n\nSN  Org  Des        TStat    DF   Signif\n");
  print_rule(40);
  for (Index i = 0; i < setup.data.table.NTran1(); ++i) {
    const Transition& transition = setup.data.table.transitions[i];
    const ParameterRange range = setup.layout.transitions[i].all;
    protocol.print("\nCox Model Goodness-of-fit Statistic.\nSN=%d  Org=%d  Des=%d  Dim=%d\n", transition.sn,
                   transition.org, transition.des, range.count);

    const auto periods = sum_by_period(likelihood.strata(i), range.of(estimates), setup.model.periods);
    FitTest test;
    for (Index p = 0; p < std::ssize(periods); ++p) ts_cox(test, periods[p], p + 1, protocol);
    // With 2 coefficients and events in 3 periods this leaves 6 - 2 = 4. With no events at all the
    // maximum gives 0 instead of -2.
    test.TCDf = std::max<Index>(test.TCDf - range.count, 0);  // the estimates have used some up
    print_test(transition, test);
  }
  newline();
}

}  // namespace zub::events
