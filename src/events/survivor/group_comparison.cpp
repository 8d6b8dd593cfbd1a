/*
 * Compares the survivor functions of groups by four rank tests for each transition. csf_stat gives
 * each case one group number, builds the cohorts of an origin from it, and passes the scores of
 * each transition to the protocol, if there is one, and to the printed table.
 */
#include "events/survivor/group_comparison.h"

#include "base/output.h"
#include "events/episodes/groups.h"
#include "events/survivor/rank_tests.h"
#include "numeric/distributions.h"

namespace zub::events {
namespace {

// The position of a name is the index of its test in RankScores. The longest name has 22
// characters, just the width of its column.
constexpr std::array<std::string_view, rank_test_count> test_names{
    "Log-Rank (Savage)", "Wilcoxon (Breslow)", "Wilcoxon (Tarone-Ware)", "Wilcoxon (Prentice)"};

/// For each case the number of its first group; 0 when it is in none.
Array<int> first_groups(const std::vector<Group>& groups) {
  Array<int> numbers(data_matrix.NOC);
  // Going backwards lets an earlier group overwrite a later one: a case in groups 1 and 3 first
  // gets 3, then 1.
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    for (Index i = 0; i < std::ssize(numbers); ++i) {
      if (group->contains(i)) numbers[i] = group->number;
    }
  }
  return numbers;
}

void write_scores(Writer& protocol, const NumberFormat& format, const Transition& transition,
                  const RankScores& tests) {
  protocol.print("SN %d Transition: %d,%d\n", transition.sn, transition.org, transition.des);
  for (int m = 0; m < rank_test_count; ++m) {
    protocol.print("\nTest statistic %d\n U: ", m + 1);
    protocol.numbers(format, tests[m].U);
    for (Index i = 0; i < tests[m].V.rows(); ++i) {
      protocol.write("\n V: ");
      protocol.numbers(format, tests[m].V.row(i));
    }
    protocol.newline();
  }
  protocol.newline();
}

void print_tests(const Transition& transition, const RankScores& tests) {
  newline();
  // A row is 65 characters wide as well: 57 up to the degrees of freedom and 8 for the
  // significance or its star.
  prnchar('-', 65);
  for (int m = 0; m < rank_test_count; ++m) {
    const auto [statistic, df] = score_test(tests[m]);
    printf1("\n%2d  %3d %3d    %-22s%14.4lf %4d ", transition.sn, transition.org, transition.des,
            test_names[m], statistic, df);
    // Without degrees of freedom, or with a statistic that is 0 or NaN, no significance is
    // computed.
    if (df > 0 && statistic > 0) {
      printf1("%8.4lf", cdchif(statistic, df));
    } else {
      printf1("       *");
    }
  }
}

}  // namespace

void csf_stat(const EpisodeData& data, std::span<const SortedCases> origins, const ParameterStore& pm) {
  const std::vector<Group> groups = groups_of(pm.PM1VIdx);
  const Array<int> first_group = first_groups(groups);

  printf1("\nSN  Org Des   Test Statistic                 T-Stat   DF   Signif");
  // The cohorts depend on the origin only: the transitions out of one, which follow each other, share them.
  std::vector<Cohort> cohorts;
  // No origin has the number -1, so the first transition builds its cohorts. Transitions in mixed
  // order would still get the right ones, only at the cost of building them again.
  int cohorts_origin = -1;
  for (const Transition& transition : data.table.transitions) {
    if (transition.origin != cohorts_origin) {
      // The entries of origins are found by the transition's origin number, so they must be in the
      // order of the origins in the table.
      cohorts = Cohort::of_groups(data.episodes, origins[transition.origin], first_group, std::ssize(groups));
      cohorts_origin = transition.origin;
    }
    const RankScores tests = rank_scores(cohorts, transition.des, case_weights.WSum);
    if (pm.PMProtFd) write_scores(*pm.PMProtFd, pm.PMPFmt, transition, tests);
    print_tests(transition, tests);
  }
  newline();
}

}  // namespace zub::events
