/*
 * Prints the period counts of rate and its two tables of parameters, the estimates and the
 * relative risks. Both tables of parameters go through the transitions in order and, within each,
 * through the range of parameter numbers that the layout gives. One number k picks the parameter,
 * its estimate and its printed index. RowHeads writes the left part of a row and leaves the line
 * open, so that the caller can append its numbers. Such a row begins with its line break, which is
 * why these tables end with breaks of their own.
 */
#include "events/rate/result_tables.h"

#include <algorithm>
#include <cmath>

#include "base/output.h"
#include "estimate/coefficient_columns.h"
#include "events/blanks.h"
#include "events/episodes/periods.h"
#include "events/episodes/splitting.h"
#include "store/variable_listing.h"

namespace zub::events {
namespace {

/// The left part of both tables of parameters, which says what each row is about.
class RowHeads {
 public:
  explicit RowHeads(const RateSetup& setup)
      : setup_(setup), shows_periods_(setup.model.RMTyp == RateModel::period_specific) {
    // The range covers the parameters of all transitions, so a single labelled covariate gives
    // every row of the table the label column.
    const VariableList covariates = setup.layout.covariates({0, setup.layout.NParm()});
    shows_labels_ = std::any_of(covariates.begin(), covariates.end(),
                                [](VariableId id) { return !variable(id).VLabel.empty(); });
  }

  void print_headings() const {
    printf1("Idx SN Org Des MT %s", shows_periods_ ? " P " : "");
    prn_hvar();
    if (shows_labels_) prn_hlabel();
  }

  /// Begins the rows of a transition with a rule that also covers the `numbers_width` on their right.
  void print_rule(Index numbers_width) const {
    // The width of what parameter_key writes: 3+1+2+1+3+1+3+2+1+1 = 18. The heading "Idx SN Org
    // Des MT " has the same width, so the three must change together.
    constexpr Index key_width = 18;
    newline();
    prnchar('-', key_width + (shows_periods_ ? 3 : 0) + variable_table.VNameLen + 1 + label_width() +
                     numbers_width);
  }

  /// Begins the row of parameter `k`.
  void print(Index transition, Index k) const {
    const RateParameter& parameter = setup_.layout.parameters[k];
    printf1("\n%s", parameter_key(setup_, transition, k));
    // A covariate's name does not tell its period, so this column does. Ranks count from 0: rank 1
    // is shown as period 2.
    if (shows_periods_) printf1("%2d ", parameter.rank + 1);
    printf1("%-*s", variable_table.VNameLen + 1, parameter_name(setup_.model, parameter));
    if (shows_labels_ && parameter.covariate) {
      prn_vlabel(*parameter.covariate);
    } else {
      // Constants and, in a table without labels, all rows come here. In the latter case the width
      // is 0.
      prnchar(' ', label_width());
    }
  }

 private:
  Index label_width() const { return shows_labels_ ? variable_table.VLabelLen + 1 : 0; }

  // Only a reference is kept, so the setup must outlive the row heads.
  const RateSetup& setup_;
  bool shows_periods_;
  bool shows_labels_;
};

}  // namespace

void prn_tper(const EpisodeData& data, std::span<const double> starts) {
  struct Counts {
    Index starting = 0;
    Index ending = 0;
    Index events = 0;
  };
  Array<Counts> periods(starts.size());
  EpisodeSplitter splitter(data);
  while (const auto piece = splitter.get_spell()) {
    // A piece may start in one period and end in a later one: with periods from 0 and 10, a piece
    // from 5 to 15 starts in the first and ends in the second. Case weights are not used here.
    ++periods[period_of(starts, piece->ts)].starting;
    Counts& last = periods[period_of(starts, piece->tf)];
    ++last.ending;
    if (!piece->censored()) ++last.events;
  }

  printf1("    Time period        Starting times  Ending times    Events\n  ");
  // With the two blanks printed before it, the rule reaches column 61, the width of a row:
  // 9+3+9+2+14+2+12+1+9.
  print_rule(59);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    printf1("%9.4lf - ", starts[i]);
    if (i + 1 < starts.size()) {
      printf1("%9.4lf", starts[i + 1]);
    } else {
      // The last period has no upper limit; blanks keep its counts in their columns.
      prnchar(' ', 9);
    }
    printf1("  %14d  %12d %9d\n", periods[i].starting, periods[i].ending, periods[i].events);
  }
  newline();
}

void prn_rcoeff(const RateSetup& setup, const Estimates& estimates, const NumberFormat& format) {
  const RowHeads heads(setup);
  heads.print_headings();
  print_coefficient_headings(format);
  for (Index i = 0; i < setup.data.table.NTran1(); ++i) {
    heads.print_rule(coefficient_columns_width(format));
    const ParameterRange range = setup.layout.transitions[i].all;
    for (Index k = range.first; k < range.end(); ++k) {
      heads.print(i, k);
      print_coefficient_columns(format, estimates.Par[k], estimates.standard_error(k));
    }
  }
  printf1("\n\n");
}

void print_relative_risks(const RateSetup& setup, std::span<const double> estimates,
                          const NumberFormat& format) {
  if (setup.model.relative_risks.empty()) {
    printf1("Estimated relative risks: not available for this model.\n\n");
    return;
  }
  printf1("Estimated relative risks.\n\n");
  const RowHeads heads(setup);
  heads.print_headings();
  // The heading text has 10 characters, so the blanks bring it to the width of a number.
  printf1("%s    R.Risk", blanks(format.width - 10));
  for (Index i = 0; i < setup.data.table.NTran1(); ++i) {
    heads.print_rule(format.width);
    const auto& [range, terms] = setup.layout.transitions[i];
    // The Weibull rate holds a = exp(A) to the power b = exp(B).
    const double power = setup.model.RMTyp == RateModel::weibull ? std::exp(estimates[terms[1].first]) : 1;
    for (Index k = range.first; k < range.end(); ++k) {
      // The test looks at the term alone, so a constant of such a term gets a row too.
      if (!setup.model.relative_risks.has(setup.layout.parameters[k].term)) continue;
      heads.print(i, k);
      results().number(format, std::exp(power * estimates[k]));
    }
  }
  printf1("\n\n");
}

std::string parameter_name(const ModelChoice& model, const RateParameter& parameter) {
  // This test comes first because a covariate goes by its own name, whatever its term or period.
  if (parameter.covariate) return variable(*parameter.covariate).VName;
  const std::string number = std::to_string(parameter.rank + 1);
  if (model.time == TimeDependence::periods) return "Period-" + number;
  if (model.time == TimeDependence::polynomial && parameter.term == Term::B) return "Beta-" + number;
  return "Constant";
}

std::string parameter_key(const RateSetup& setup, Index transition, Index k) {
  const Transition& move = setup.data.table.transitions[transition];
  TextWriter key;
  key.print("%3d %2d %3d %3d  %c ", k + 1, move.sn, move.org, move.des,
            letter(setup.layout.parameters[k].term));
  return key.text();
}

}  // namespace zub::events
