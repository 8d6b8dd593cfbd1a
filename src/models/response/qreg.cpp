// qreg: quantal response models, estimated by maximum likelihood.

#include <cmath>

#include "base/output.h"
#include "command/command.h"
#include "estimate/estimation.h"
#include "models/commands.h"
#include "models/response/tables.h"
#include "numeric/guarded.h"
#include "store/cases.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace models;

/// The most categories of the multivariate probit and the most waves of the simultaneous probit: the
/// dimensions of the normal integral.
constexpr int max_categories = 20;
constexpr int max_waves = 20;

/// Prints the model's name; nothing for an unknown number.
std::optional<QuantalModel> prn_qrmod(int m) {
  static constexpr const char* names[] = {
      "binary logit",      "binary probit",       "ordinal logit",     "ordinal probit",
      "multinomial logit", "multivariate probit", "conditional logit", "simultaneous binary probit"};
  printf1("Model: ");
  // The range test has to come before both the index into the names and the cast to the
  // enumeration.
  if (m < 1 || m > 8) return fail("%d -- not defined.\n", m);
  printf1("%s.\n", names[m - 1]);
  return static_cast<QuantalModel>(m);
}

/// The checks that need only the parameters.
Status check_parameters(const ParameterStore& pm) {
  // The number is still unchecked here: one outside 1 to 8 passes all of these tests and is
  // refused later by prn_qrmod.
  const int m = pm.PMM;
  if ((m == 5 || m == 6) && pm.PMNQ <= 0) {
    return fail("Error: multinomial logit and probit models needs nq parameter.\n");
  }
  if ((m == 7 || m == 8) && pm.PMNW <= 1) return fail("Error: this model needs at least two waves.\n");
  if (m == 6 && pm.PMNQ > max_categories)
    return fail("Error: max number of categories is %d.\n", max_categories);
  if (m == 8 && pm.PMNW > max_waves) return fail("Error: max number of waves is %d.\n", max_waves);
  return Status::ok;
}

/// Whether the model has an intercept; nothing when it has no parameters at all.
std::optional<bool> choose_intercept(const ParameterStore& pm, QuantalModel model,
                                     const ModelVariableList& list) {
  // In an ordinal model a constant would shift all thresholds alike, and in the conditional logit
  // it cancels within each case, so neither could estimate one.
  const bool none = pm.PMNI != 0 || is_ordinal(model) || model == QuantalModel::conditional_logit;
  if (none) {
    printf1("Model without intercept.\n");
  } else if (list.NPX + list.NPZ == 0) {
    printf1("Model without independent variables.\n");
  }
  // The thresholds of an ordinal model are not counted here, so such a model needs at least one
  // independent variable. A binary model without any passes on its intercept alone.
  if (list.NPX + (none ? 0 : 1) + list.NPZ == 0) return fail("Error: no model parameters.\n");
  return !none;
}

/// `qr_check`: the number of categories that the model needs.
Status check_categories(QuantalModel model, Index G) {
  if ((is_binary(model) || sums_over_cases(model)) && G != 2) {
    return fail("Error: model requires two categories in dependent variable.\n");
  }
  // With two categories a single threshold would remain, which is the intercept of the binary
  // model.
  if (is_ordinal(model) && G <= 2) {
    return fail("Error: model requires three or more categories in dependent variable.\n");
  }
  // The limit on nq in check_parameters does not cover this: without z-variables, set_up does not
  // compare nq with the number of categories found in the data.
  if (model == QuantalModel::multivariate_probit && G > max_categories) {
    return fail("Error: max number of categories is %d.\n", max_categories);
  }
  return Status::ok;
}

/// The settings of the normal integral, brought into range and reported.
IntegrationChoice integration_choice(const ParameterStore& pm) {
  IntegrationChoice choice{pm.PMNHP, pm.PMEPS};
  // Afterwards nhp lies in 2 to 10 or 12 to 20: 0 becomes 2, 25 becomes 20 and 11 becomes 10. That
  // agrees with print_integration_choice, which shows eps only above 11.
  if (choice.nhp <= 1) choice.nhp = 2;
  if (choice.nhp > 20) choice.nhp = 20;
  if (choice.nhp == 11) choice.nhp = 10;
  // An option outside 1 to 3 falls back to the correlation form, and the report then shows the
  // number of the form in use, not the one given.
  choice.form =
      pm.PMOPT >= 1 && pm.PMOPT <= 3 ? static_cast<CorrelationForm>(pm.PMOPT) : CorrelationForm::correlation;
  return choice;
}

void print_integration_choice(const IntegrationChoice& choice) {
  printf1("Control of integration (nhp): %d", choice.nhp);
  if (choice.nhp > 11) printf1(" [eps=%lg]", choice.eps);
  printf1("\nType of parameterization: %d\n", static_cast<int>(choice.form));
}

/// `qr_sval`: the thresholds of the ordinal models start at the logits of P(Y >= category k); all else at 0.
void qr_sval(const ResponseData& data, const ResponseCategories& categories, std::span<double> Par) {
  if (!is_ordinal(data.model)) return;
  double N = 0;
  for (const double f : categories.PYFreq) N += f;
  double F = 0;
  for (Index k = 1; k < data.G; ++k) {
    // F is the weight of the categories below k, so (N - F) / F is the odds of category k or
    // higher. Frequencies 20, 30 and 50 give ln(80/20) = 1.39 for the first threshold and
    // ln(50/50) = 0 for the second; they fall with k, as the ordinal likelihood needs for positive
    // probabilities.
    F += categories.PYFreq[k - 1];
    // Categories of weight 0 at either end would make the logit infinite; their threshold keeps
    // the value it came with.
    if (F > 0 && F < N) Par[k - 1] = rlog((N - F) / F);
  }
}

/// The options of the engine for this model.
EstimationOptions estimation_options(const ParameterStore& pm, QuantalModel model) {
  EstimationOptions options = set_mldef(pm);
  if (has_correlations(model)) {
    // No derivatives: the tensor method on values, with the covariances from its numerical Hessian.
    options.TSDERIV = EvaluationLevel::value;
    // A minimiser chosen by the user survives only if is_ces accepts it, whereas the covariance
    // type is replaced in any case.
    if (!is_ces(options.MINA)) options.MINA = Minimiser::tensor_model;
    options.CCTyp = CovarianceType::hessian;
  }
  return options;
}

// What set_up hands to qreg. The integration settings inside data are not filled in yet; qreg adds
// them.
struct QuantalSetup {
  QuantalModel model;
  ModelVariableList list;
  AvailableData available;
  ResponseCategories categories;
  ResponseData data;
};

// Tests of the parameters come first, then the passes over the data, each relying on the one
// before: the categories are sought only among the cases that pdmc_init kept. A refusal at any
// step ends the command.
std::optional<QuantalSetup> set_up(const ParameterStore& pm) {
  newline();
  if (failed(check_parameters(pm))) return std::nullopt;
  std::optional<ModelVariableList> list = check_nvar(pm, true);
  if (!list) return std::nullopt;
  const std::optional<QuantalModel> model = prn_qrmod(pm.PMM);
  if (!model) return std::nullopt;
  newline();
  prn_nwvar(*list, true);
  if (!pm.PMZIdx.empty() && !has_multinomial_layout(*model))
    return fail("Error: z variables only with m=5 or m=6.\n");
  const std::optional<bool> intercept = choose_intercept(pm, *model, *list);
  if (!intercept) return std::nullopt;

  AvailableData available = pdmc_init(*list, pm.PMPMin);
  if (available.NCV <= 1) return fail("Error: insufficient number of cases.\n");
  // An infinite response counts as valid in pdmc_init, where the test is y >= 0, so it has to be
  // caught before qr_depcat turns the values into categories. A response that is not a number
  // fails that test and counts as missing.
  if (failed(refuse_nonfinite_observations(*list, available))) return std::nullopt;
  newline();
  std::optional<ResponseCategories> categories =
      qr_depcat(*list, available, pm.PMMaxCatFlg ? pm.PMMaxCat : 100);
  if (!categories) return std::nullopt;
  // gather_observations reads a z-variable for each category index below G, while the list holds
  // nq of them. With nq = 3 and four categories it would ask for a fourth that was not given.
  if (list->NPZ > 0 && categories->G() != pm.PMNQ)
    return fail("Error: nq=%d inconsistent with data.\n", pm.PMNQ);
  if (case_weights.WIVar) {
    prn_cwt();
    newline();
  }
  if (failed(check_categories(*model, categories->G()))) return std::nullopt;

  // The observations must be gathered before the return statement, which moves away the list, the
  // availability and the categories that they are built from.
  ResponseData data = gather_observations(*model, *list, *intercept, available, *categories);
  return QuantalSetup{*model, std::move(*list), std::move(available), std::move(*categories),
                      std::move(data)};
}

/// Runs the engine, and prints the table of estimates among its reports.
std::optional<Estimates> estimate(const ParameterStore& pm, QuantalSetup& setup,
                                  ResponseLikelihood& likelihood) {
  const ModelSteps steps{
      .after_options =
          [&](EstimationOptions&) {
            if (has_correlations(setup.model)) print_integration_choice(setup.data.integration);
          },
      .default_start = [&](std::span<double> Par) { qr_sval(setup.data, setup.categories, Par); },
      .check_free_parameters =
          [&](Index NParm1) {
            // Cases are compared here, not observations: with several waves a case counts once,
            // however many valid waves it has.
            if (setup.available.NCV >= NParm1) return Status::ok;
            return Status(fail("Error: insufficient number of cases for %d parameters.\n", NParm1));
          },
      .print_table =
          [&](const Estimates& estimates) {
            if (setup.model == QuantalModel::conditional_logit) {
              printf1("Number of cases used for likelihood: %d\n\n", likelihood.NFLUsed());
            }
            prn_qcoeff({setup.list, setup.categories, setup.data, estimates}, pm.PMTFmt);
          },
  };
  return run_estimation(pm, likelihood, estimation_options(pm, setup.model), steps);
}

/// Separated data have no finite estimates: the engine stops somewhere along the way to infinity.
void warn_of_separation(const ResponseData& data, const Estimates& estimates) {
  const Index certain = certain_predictions(data, estimates.Par);
  if (certain == 0) return;
  printf1(
      "Warning: observations fitted with a probability of almost 1: %d. Where the regressors\n"
      "separate the categories, the estimates and their errors are not finite.\n\n",
      certain);
}

}  // namespace

Status qreg(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Quantal response models.");
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);
  const ParameterStore* pm = command.parm(Rhs::variables, Need::required);
  if (!pm) return Status::failed;
  std::optional<QuantalSetup> setup = set_up(*pm);
  if (!setup) return Status::failed;
  // This has to precede both make_likelihood, which receives the data, and estimate, whose
  // after_options step prints these settings.
  setup->data.integration = integration_choice(*pm);

  const std::unique_ptr<ResponseLikelihood> likelihood = make_likelihood(setup->data);
  const std::optional<Estimates> estimates = estimate(*pm, *setup, *likelihood);
  if (!estimates) return Status::failed;

  if (is_binary(setup->model)) warn_of_separation(setup->data, *estimates);
  const QuantalResult result{setup->list, setup->categories, setup->data, *estimates};
  if (pm->PMF1d) {
    qr_pdata(result, *pm, pm->PMFmt.or_default(10, 4));
  } else {
    pm->PMZUBFd.skip();  // it describes the file of df=
  }
  // Residuals need three things at once: a single wave, a binary model and the value 1 among the
  // requested results.
  if (setup->list.PMNW == 1 && is_binary(setup->model) &&
      std::find(pm->PMRes.begin(), pm->PMRes.end(), 1) != pm->PMRes.end()) {
    qr_resid(result, pm->PMTFmt);
  }
  if (has_correlations(setup->model) && pm->PMPPFd) qr_corr(result, *pm);
  return Status::ok;
}

}  // namespace zub
