// rate: maximum-likelihood estimation of the built-in transition-rate models.

#include <cmath>

#include "base/constants.h"
#include "command/command.h"
#include "estimate/estimation.h"
#include "estimate/reports.h"
#include "events/commands.h"
#include "events/rate/cox/goodness_of_fit.h"
#include "events/rate/parametric/discrete_time.h"
#include "events/rate/parametric/residuals.h"
#include "events/rate/rate_tables.h"
#include "events/rate/result_tables.h"
#include "events/rate/start_values.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace events;

/// Reads the model with its options, and announces it.
std::optional<ModelChoice> choose_model(const ParameterStore& pm, const EpisodeData& data) {
  // A null result means that no model has this number; the user is told, and nothing is estimated.
  const ModelTraits* traits = find_model(pm.PMRHSI);
  if (!traits) return fail("\nModel: %d not defined.\n\n", pm.PMRHSI);
  const ModelChoice model{*traits, pm.PMMIX != 0, pm.PMDEG, pm.PMKGam, pm.PMTP};
  prn_rmod(model, pm.PM1VIdx.size());

  // Only models whose time dependence is by periods are checked here. Another model can have time
  // points too, as the Cox model does for its test in `report_extras`, and they pass unchecked.
  // The first point may differ from 0 by at most EPSI.
  if (model.time == TimeDependence::periods) {
    if (model.periods.empty()) return fail(Message::need_time_points);
    if (std::abs(model.periods[0]) > EPSI) return fail(Message::periods_must_begin_at_zero);
    prn_tper(data, model.periods);
  }
  return model;
}

// Builds the setup in steps that each need the result of the one before: model, covariate
// definitions, terms, parameter layout. The first step without a result ends the command's work,
// since `rate` then returns a failure. A model without covariates is no failure: the empty table
// of definitions goes on to the checks.
std::optional<RateSetup> set_up(const ParameterStore& pm, const EpisodeData& data) {
  const std::optional<ModelChoice> model = choose_model(pm, data);
  if (!model) return std::nullopt;
  const std::optional<CovariateDefinitionTable> definitions = get_rvar(pm.covariate_terms, data.table);
  if (!definitions) return std::nullopt;
  if (definitions->empty()) printf1("Model without covariates.\n\n");

  const std::optional<TermSet> terms = check_mod(*model, defined_terms(*definitions), pm.PMNI != 0);
  if (!terms) return std::nullopt;
  std::optional<RateParameterLayout> layout = build_pvec(*model, *terms, data.table.NTran1(), *definitions);
  if (!layout) return std::nullopt;
  return RateSetup{data, *model, *terms, std::move(*layout)};
}

/// Reports the null model, and scales the likelihood by it unless the user has chosen a factor.
void scale_by_null_model(const TransitionTable& table, EstimationOptions& options) {
  const double FMax0 = exp_null(table);
  printf1("Log-likelihood of exponential null model: %lg\n", FMax0);
  // The null model is reported in either case, but a factor that the user has set is kept.
  if (options.DScalFlg) return;
  options.DScal = scaling_factor(FMax0);
  printf1("Changed scaling factor for log-likelihood: %lg\n", options.DScal);
}

/// Runs the engine and prints its reports.
std::optional<Estimates> estimate(const ParameterStore& pm, RateLikelihood& likelihood) {
  const RateSetup& setup = likelihood.setup();
  EstimationOptions options = set_mldef(pm);
  options.CCTyp = CovarianceType::hessian;
  // The steps hold references to `setup`, `pm` and `likelihood`, which is enough because they are
  // used only while `run_estimation` runs and all three outlive that call.
  const ModelSteps steps{
      .after_options = [&](EstimationOptions& chosen) { scale_by_null_model(setup.data.table, chosen); },
      .default_start =
          [&](std::span<double> Par) {
            printf1("Using default starting values.\n");
            ml_rstart(setup, Par);
          },
      .before_constraints = prn_cwt,
      .check_free_parameters =
          [&](Index) {
            // Uses this step as the moment to prepare the likelihood; the number of free
            // parameters is not looked at, and the answer is ok whatever it is.
            likelihood.prepare();
            return Status::ok;
          },
      .print_table = [&](const Estimates& estimates) { prn_rcoeff(setup, estimates, pm.PMTFmt); },
  };
  return run_estimation(pm, likelihood, options, steps);
}

// The Cox model is picked out first, so `DisFlg` decides only between discrete and continuous time
// for the others.
std::unique_ptr<RateLikelihood> likelihood_of(const RateSetup& setup, const ParameterStore& pm) {
  if (setup.model.RMTyp == RateModel::cox)
    return std::make_unique<CoxLikelihood>(setup, groups_of(pm.PM1VIdx));
  if (setup.model.DisFlg()) return std::make_unique<DiscreteTimeLikelihood>(setup);
  return std::make_unique<ContinuousTimeLikelihood>(setup);
}

/// What the user can ask for besides the estimates.
void report_extras(Command& command, const ParameterStore& pm, RateLikelihood& likelihood,
                   std::span<const double> estimates) {
  const RateSetup& setup = likelihood.setup();
  // At most one of the two pointers is set, and for a model in discrete time both are null. The
  // outputs below use them to tell which kind of model they deal with.
  auto* const cox = dynamic_cast<CoxLikelihood*>(&likelihood);
  auto* const continuous = dynamic_cast<ContinuousTimeLikelihood*>(&likelihood);

  if (pm.PMRRFlg) print_relative_risks(setup, estimates, pm.PMTFmt);
  // Residuals need a rate function, so a Cox or discrete-time model goes to the message below, as
  // does a continuous one with a mixture, multiple episodes or more than one transition.
  if (pm.PMResFd && continuous && has_residuals(setup)) {
    prn_resid(*pm.PMResFd, pm.PMMFmt, *continuous, estimates);
  } else if (pm.PMResFd) {
    printf1("Cannot calculate generalized residuals; pres option ignored.\n");
  }
  if (!pm.rate_tables.empty()) {
    // In discrete time neither a rate function nor a Cox likelihood is passed on; a table with a
    // time axis then gets its head and the line "# Calculation not possible." instead of rows.
    prate({setup, estimates, continuous ? &continuous->rate_function() : nullptr, cox}, pm, command.files());
  }
  if (cox && !setup.model.periods.empty()) test_cox(*cox, estimates, Protocol(pm));
}

/// Without convergence the estimates are still delivered, but nothing that rests on them is worked out:
/// says so for each output that was asked for.
void report_unconverged(const ParameterStore& pm, const RateSetup& setup, const Estimates& estimates) {
  // The conditions below repeat those of `report_extras`, so an output added there needs its line
  // here too. The names are joined by commas: with relative risks and rate tables asked for, the
  // warning names "rrisk, prate=".
  prn_delivered(pm, estimates);
  std::string skipped;
  const auto add = [&](bool asked, std::string_view output) {
    if (asked) skipped += formatted("%s%s", skipped.empty() ? "" : ", ", output);
  };
  add(pm.PMRRFlg, "rrisk");
  add(bool(pm.PMResFd), "pres=");
  add(!pm.rate_tables.empty(), "prate=");
  add(setup.model.RMTyp == RateModel::cox && !setup.model.periods.empty(), "tp=");
  if (!skipped.empty()) printf1("Warning: %s not written: convergence not reached.\n", skipped);
}

}  // namespace

// Checks the command, the episode data and the names of the table files before the model is set
// up, so that a file name that cannot be used is refused before a long estimation and not after
// it.
Status rate(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Transition rate models.");
  if (!EDAvail()) return ignored(Message::no_episode_data);
  const ParameterStore* pm = command.parm(Rhs::integer, Need::required);
  // Stays null when the parameters are missing, so the one test below covers both failures.
  const EpisodeData* data = pm ? current_episodes() : nullptr;
  if (!data) return Status::failed;
  if (failed(check_table_files(*pm, command.files()))) return Status::failed;
  const std::optional<RateSetup> setup = set_up(*pm, *data);
  if (!setup) return Status::failed;

  // Declared after `setup` and so destroyed before it, which matters because the likelihood goes
  // on handing out that setup while the reports are written.
  const std::unique_ptr<RateLikelihood> likelihood = likelihood_of(*setup, *pm);
  const std::optional<Estimates> estimates = estimate(*pm, *likelihood);
  if (!estimates) return Status::failed;
  if (is_usable(estimates->LConv)) {
    report_extras(command, *pm, *likelihood, estimates->Par);
  } else {
    report_unconverged(*pm, *setup, *estimates);
  }
  // Also reached without convergence: the estimates were delivered, with a warning for outputs
  // left out, and the command counts as done.
  return Status::ok;
}

}  // namespace zub
