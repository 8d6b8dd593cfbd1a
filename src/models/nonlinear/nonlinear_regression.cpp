// nlreg: a model y = f(x; b) fitted by ordinary least squares or by orthogonal distance regression.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "base/constants.h"
#include "base/output.h"
#include "command/opening.h"
#include "command/protocol.h"
#include "command/start_values.h"
#include "data/description.h"
#include "estimate/coefficient_columns.h"
#include "models/coefficient_table.h"
#include "models/commands.h"
#include "models/model_variables.h"
#include "models/nonlinear/regression_models.h"
#include "store/cases.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// What the command was asked to fit.
struct NonlinearProblem {
  // The order of its variables fixes everything that follows: list.x(h) fills column h of x, and
  // the tables and files name their columns from the same list.
  ModelVariableList list;
  const UserFunction* function = nullptr;  ///< null for the linear predictor
  OdrType ODRTyp = OdrType::ordinary_least_squares;
  bool ODRAd = true;  ///< analytic derivatives
  Intercept intercept = Intercept::yes;
  Index np = 0;              ///< parameters
  Index ODRMXIt = 50;        ///< iteration limit
  double TOLSG = 1e-8;       ///< tolerance of the sum of squares
  double TOLSP = 1e-10;      ///< tolerance of the parameters
  int ndigit = 0;            ///< good digits of the model's values; 0: estimate them
  int PMMXCYC = 20;          ///< further fits for censored responses
  double TOLP = 1e-4;        ///< the tolerance of the change of y that the cycles report; they do not test it
  Array<double> y;           ///< the responses; censored ones are replaced by fitted values
  Array<double> observed_y;  ///< the responses as the data have them
  Matrix x;                  ///< the explanatory variables, a row for each case
  Array<double> weights;     ///< the case weights; empty without
  Array<bool> censored;      ///< empty without yw=
  Array<double> start;       ///< the start values of the parameters

  // Both sizes come from the shape of x, so they hold only once read_problem has built it; until
  // then read_problem takes the number of cases from the data matrix.
  Index n() const { return x.rows(); }
  Index m() const { return x.cols(); }
  bool orthogonal() const { return ODRTyp == OdrType::orthogonal_distance; }
};

// Without a function the linear predictor is used. The returned model keeps a reference to
// *problem.function, which itself lies in the ParameterStore, so the store must outlive the model.
std::unique_ptr<OdrModel> model_of(const NonlinearProblem& problem) {
  if (!problem.function) {
    return std::make_unique<LinearPredictor>(problem.intercept == Intercept::yes, problem.ODRAd);
  }
  Array<VariableId> explanatory;
  // The order must be that of the columns of x, since UserFunctionModel ties explanatory[j] to
  // column j. With least squares the list stays empty, and that tells the model to read the data
  // matrix instead of x.
  if (problem.orthogonal()) {
    for (int h = 0; h < problem.list.NPX; ++h) explanatory.push_back(problem.list.x(h));
  }
  return std::make_unique<UserFunctionModel>(*problem.function, explanatory, problem.n(), problem.ODRAd);
}

/// Writes the protocol of prot= and the progress lines on standard error.
class NlregObserver : public OdrObserver {
 public:
  // The protocol is held by reference and must live as long as the observer; fit_and_report
  // declares it first for that reason.
  NlregObserver(const Protocol& protocol, bool orthogonal) : protocol_(protocol), orthogonal_(orthogonal) {}

  // fit_model sets it before each fit, because the fit itself knows nothing of cycles.
  Index ORDCyc = 0;  ///< the censoring cycle, from 0

  void started(const OdrStartReport& report) override {
    protocol_.prval("Factor for trust region radius", report.taufac);
    protocol_.prval("Initial weighted sum of epsilon", report.weighted_eps);
    protocol_.prvec("Parameter scale factors", report.parameter_scale);
    // The lines about delta go through the iterations level of the protocol, and exist only where
    // x has errors too, that is in orthogonal distance regression.
    const Protocol detailed = protocol_.from(ProtocolLevel::iterations);
    if (orthogonal_ && report.delta_scale) {
      detailed.prval("Initial weighted sum of delta", report.weighted_delta);
      detailed.prmat("Delta scale factors", *report.delta_scale);
    }
  }

  void accuracy(int digits, double eta, bool found) override {
    if (!found) {
      protocol_.print("\nCannot evaluate function accuracy.\n");
      return;
    }
    protocol_.print("\nNumber of good digits: %d\n", digits);
    protocol_.print("Accuracy: %lg\n", eta);
  }

  void iterated(const OdrIterationReport& report) override {
    // Progress lines and protocol are independent of each other: the one depends on
    // shows_progress(), the other is written through protocol_.
    if (shows_progress()) {
      // The heading is printed once, in the first cycle; the lines of later cycles continue the
      // same table and are told apart by their first column.
      if (ORDCyc == 0 && !header_shown_) {
        printfe("\nCycle  Iter    Norm of Errors      Parameter Change    FCall\n");
        header_shown_ = true;
      }
      printfe("%4d %5d  %20.13e %20.13e %6d (%d)\n", ORDCyc, report.ODRNIt, report.norm, 0.0, report.ODRNF,
              report.ODRNFJ);
    }
    protocol_.print("\nIteration: %d\n", report.ODRNIt);
    protocol_.print("Current number of function calls: %d (%d)\n\n", report.ODRNF, report.ODRNFJ);
    protocol_.prvec("Parameter", report.b);
    protocol_.prval("Reciprocal condition number", report.rcond);
    protocol_.prval("Norm of errors", report.norm);
  }

  // Gives only the kind of convergence. Failures of every sort fall under the default here, and
  // report_result later names the reason on the normal output.
  void ended(OdrResult result) override {
    protocol_.print("\nEnd of iterations.\n");
    switch (result) {
      case OdrResult::exceeded_iterations: protocol_.print("Exceeded max number of iterations.\n"); break;
      case OdrResult::squared_convergence: protocol_.print("Squared convergence.\n"); break;
      case OdrResult::parameter_convergence: protocol_.print("Parameter convergence.\n"); break;
      case OdrResult::both_convergences: protocol_.print("Squared and parameter convergence.\n"); break;
      default: protocol_.print("No convergence.\n"); break;
    }
  }

 private:
  const Protocol& protocol_;
  bool orthogonal_;
  bool header_shown_ = false;
};

/// Prints what the fit will be, and reads the data.
std::optional<NonlinearProblem> read_problem(const ParameterStore& pm) {
  NonlinearProblem problem;
  if (pm.PMNW != 1) return fail("Error: nlreg command requires cross-section data (nw=1).\n");
  std::optional<ModelVariableList> list = check_nvar(pm, false);
  if (!list) return std::nullopt;
  if (std::ssize(list->PMVIdx) < 2) return fail("Error: need at least two variables.\n");
  // The list is moved out of the optional, so from here on only problem.list may be used.
  problem.list = std::move(*list);
  // Zero is accepted and means a single fit without any further cycle; a negative number keeps the
  // default of 20.
  if (pm.PMMXCYC >= 0) problem.PMMXCYC = pm.PMMXCYC;
  problem.TOLP = pm.TOLP.value_or(problem.TOLP);

  // Any value of PMOPT but 1 chooses orthogonal distance regression, so the default in the struct
  // does not decide the type.
  problem.ODRTyp = pm.PMOPT == 1 ? OdrType::ordinary_least_squares : OdrType::orthogonal_distance;
  problem.function = pm.function ? &*pm.function : nullptr;
  problem.intercept = pm.PMNI == 1 ? Intercept::no : Intercept::yes;
  // Orthogonal distance regression also needs derivatives by x, which
  // UserFunctionModel::derivatives does not deliver. A user-defined function therefore falls back
  // to numerical derivatives there, whatever PMDOPT says; the linear predictor has both kinds and
  // may stay analytic.
  problem.ODRAd = pm.PMDOPT != 1 && !(problem.function && problem.orthogonal());

  printf1("\nType: %s", problem.orthogonal() ? "orthogonal distance regression.\n"
                                             : "ordinary least squares regression.\n");
  if (problem.function) {
    printf1("Function: user-defined.\n");
  } else {
    printf1("Function: linear predictor [%s intercept].\n",
            problem.intercept == Intercept::no ? "without" : "including");
  }
  printf1("Derivatives: %s", problem.ODRAd ? "analytical.\n\n" : "numerical approximation.\n\n");
  prn_nwvar(problem.list, false);

  // Each argument of a user-defined function is a parameter; otherwise there is one coefficient
  // for each explanatory variable and perhaps the intercept. The number must be settled here, as
  // get_dsv needs it to supply the start values.
  problem.np =
      problem.function ? problem.function->FNArgN() : coefficient_count(problem.list, problem.intercept);
  if (problem.np <= 0) return fail("Error: no parameters.\n");
  if (problem.function && problem.function->con) return fail(Message::bad_function);
  // Without episode data the episode operators would read 0 for every case.
  if (problem.function && problem.function->ntype3 > 0) return fail(Message::episode_variables_refused);

  problem.ODRMXIt = pm.MxIter.value_or(50);
  problem.TOLSG = pm.TOLSG.value_or(1e-8);
  problem.TOLSP = pm.TOLSP.value_or(1e-10);
  // Any number outside 2 to 15 lets the fit estimate the digits; so does one too large for an int.
  problem.ndigit = pm.PMNDIGFlg && std::abs(pm.PMNDIGIT) < 100 ? static_cast<int>(pm.PMNDIGIT) : 0;
  const Index n = data_matrix.NOC;
  printf1("Number of parameters:            %d\n", problem.np);
  printf1("Number of cases:                 %d\n", n);
  printf1("Max number of iterations:        %d\n", problem.ODRMXIt);
  printf1("Tolerance squared convergence:   %lg\n", problem.TOLSG);
  printf1("Tolerance parameter convergence: %lg\n\n", problem.TOLSP);
  if (pm.selection.SVEFlg()) p_warn(Warning::selection_ignored);
  // Has to come before the columns are used: a weight that is NaN would pass the test for negative
  // weights below, since NaN < 0 is false, and would then spoil their sum and their roots.
  if (failed(refuse_nonfinite(problem.list, {case_weights.WIVar, pm.PMYWVar}))) return std::nullopt;

  problem.y = get_column(problem.list.y());
  // Copied before anything changes y, because nlreg_cen overwrites the censored entries while
  // nlreg_res has to write the data as they were read.
  problem.observed_y = problem.y;
  problem.x = Matrix(n, problem.list.NPX);
  Array<double> column(n);
  for (int h = 0; h < problem.list.NPX; ++h) {
    // One buffer of n values serves all variables; set_column puts its content into x before the
    // next variable is read.
    read_column(problem.list.x(h), 0, column);
    problem.x.set_column(h, column);
  }
  if (case_weights.WIVar) {
    problem.weights = get_weights();
    for (Index i = 0; i < n; ++i) {
      // fit_model takes the root of each weight, which a negative one does not have. Zero is
      // allowed and removes the influence of the error of that case.
      if (problem.weights[i] < 0) return fail("Error: found negative weight in case %d.\n", i + 1);
    }
  }
  if (pm.PMYWVar) {
    const Array<double> indicator = get_column(*pm.PMYWVar);
    problem.censored.resize(n);
    // An indicator of 0 marks a censored response; any other value marks an observed one. The
    // array stays empty without the variable, and fit_model takes an empty array to mean that no
    // cycles are wanted.
    for (Index i = 0; i < n; ++i) problem.censored[i] = indicator[i] == 0;
  }
  if (case_weights.WIVar) {
    printf1("Using weights defined by: %s\n", variable(*case_weights.WIVar).VName);
    double sum = 0;
    for (const double w : problem.weights) sum += w;
    if (sum < EPSI1) return fail("Error: sum of weights is almost zero.\n");
  }

  std::optional<StartValues> start = get_dsv(pm, problem.np);
  if (!start) return std::nullopt;
  problem.start = std::move(start->values);
  if (problem.function && failed(prn_fsval(*problem.function, {problem.start}))) return std::nullopt;
  return problem;
}

/// `nlreg_prot`: the head of the protocol.
void nlreg_prot(const ParameterStore& pm, const Protocol& protocol, const NonlinearProblem& problem) {
  // The test comes first because the next line dereferences PMProtFd to get the name of the file.
  if (!protocol) return;
  printf1("Protocol will be written to: %s\n", pm.PMProtFd->name());
  protocol.print("Protocol: nonlinear regression.\n");
  protocol.print(problem.orthogonal() ? Format<>("Orthogonal distance regression.\n")
                                      : Format<>("Ordinary least squares regression.\n"));
  protocol.print("Number of model parameters: %d\n", problem.np);
  protocol.print("\nStarting values.\n");
  protocol.line(problem.start);
  protocol.print("\n\n");
}

/// `nlreg_cen`: replaces each censored response by its fitted value, and returns the largest relative
/// change max |f_i - y_i| / max(1, f_i) of all responses before the replacement.
double nlreg_cen(NonlinearProblem& problem, const OdrFit& fit) {
  // With y = 2 and f = 5 a case contributes 3 / 5 = 0.6; with y = 0.2 and f = 0.5 the divisor is 1
  // and it contributes 0.3. The divisor is thus never below 1, which avoids a division by a tiny
  // fitted value.
  double largest = 0;
  for (Index i = 0; i < problem.n(); ++i) {
    const double f = fit.fitted[i];
    largest = std::max(largest, std::abs(f - problem.y[i]) / std::max(1.0, f));
  }
  // Runs after the comparison, for a replaced response equals its fitted value and would show no
  // change. Observed responses are left alone. The caller must have made sure that fit.fitted
  // holds a value for each case.
  for (Index i = 0; i < problem.n(); ++i) {
    if (problem.censored[i]) problem.y[i] = fit.fitted[i];
  }
  return largest;
}

/// Fits the model, again and again with censored responses.
OdrFit fit_model(NonlinearProblem& problem, NlregObserver& observer) {
  std::unique_ptr<OdrModel> model = model_of(problem);
  Array<double> roots;  // each error is multiplied by the root of its case's weight before it is squared
  // A weight of 4 gives the root 2, so an error of 3 enters as (2 * 3)^2 = 36 = 4 * 3^2. Without
  // weights the array stays empty.
  for (const double w : problem.weights) roots.push_back(std::sqrt(w));

  const bool censoring = !problem.censored.empty();
  if (censoring) {
    const Index count = std::count(problem.censored.begin(), problem.censored.end(), true);
    printf1("Number of censored observations: %d [%lg pct]\n", count,
            100.0 * static_cast<double>(count) / static_cast<double>(problem.n()));
    printf1("Will perform up to %d cycles to adjust for censored cases.\n", problem.PMMXCYC);
    printf1("Tolerance for y-convergence: %lg\n\n", problem.TOLP);
  }

  // Holds the start values of the next fit: those of the user for the first, then the estimates of
  // the cycle before.
  Array<double> b = problem.start;
  OdrFit fit;
  // Cycle 0 is the fit to the responses as read, and up to PMMXCYC more follow, so the default of
  // 20 allows 21 fits. Without censoring the loop runs once. No test of the change ends it early;
  // only a fit that fails does.
  for (Index cycle = 0; cycle <= (censoring ? problem.PMMXCYC : 0); ++cycle) {
    observer.ORDCyc = cycle;
    // Set up anew in every cycle, so that the fit works with the responses that nlreg_cen has just
    // replaced.
    const OdrProblem odr{.x = problem.x,
                         .y = problem.y,
                         .ODRTyp = problem.ODRTyp,
                         .weights = roots,
                         .ndigit = problem.ndigit,
                         .sstol = problem.TOLSG,
                         .partol = problem.TOLSP,
                         .ODRMXIt = problem.ODRMXIt};
    fit = doddrv(odr, *model, b, &observer);
    if (!censoring) break;
    printf1("Cycle%3d : ", cycle);
    // nlreg_cen reads a fitted value for every case, so the loop must stop before it when there
    // are none. The failed fit is what the function then returns, not the last good one, and
    // report_result judges the command by it.
    if (!converged(fit.result) || fit.fitted.empty()) {
      printf1("cannot find solution.\n");
      break;
    }
    const double change = nlreg_cen(problem, fit);
    // In cycle 0 the change measures the distance from the data and not from an earlier cycle, so
    // it is not shown.
    if (cycle > 0) printf1("%17.10lf", change);
    newline();
    // Starting from the last estimates is sensible because only the censored responses differ from
    // one cycle to the next.
    b = fit.b;
  }
  return fit;
}

/// The table of a user-defined function's parameters.
void nlreg_coeff(const ParameterStore& pm, const NonlinearProblem& problem, const OdrFit& fit) {
  // The linear predictor has a variable behind each coefficient, so it uses the table common to
  // models with a variable list; what follows is for named parameters.
  if (!problem.function) {
    prn1_coeff(pm, problem.list, fit.b, fit.standard_errors, problem.intercept, fit.ODRDf,
               Dispersion::standard_errors);
    newline();
    return;
  }
  const UserFunction& function = *problem.function;
  const NumberFormat& format = pm.PMTFmt;
  // The column must hold the longest parameter name, but also its heading: "Parameter" has 9
  // characters, so the padding in the heading cannot become negative.
  const Index name_width = std::max<Index>(9, function.FNMLen());
  printf1("\nIdx  Parameter ");
  prnchar(' ', name_width - 9);
  print_coefficient_headings(format, "Value", "Value/E");
  newline();
  // The literal stands for the fixed 7 characters of each row printed below: 3 for the index and
  // twice 2 blanks. With names of up to 12 characters the rule covers 19 characters plus the
  // numeric columns.
  print_rule(std::ssize(std::string_view("Idx    ")) + name_width + coefficient_columns_width(format));
  for (Index k = 0; k < function.FNArgN(); ++k) {
    const std::string& name = function.FNArgDef[k];
    printf1("%3d  %s  ", k + 1, name);
    prnchar(' ', name_width - std::ssize(name));
    // Standard errors mean something only with degrees of freedom left. Otherwise the estimate is
    // printed with an empty optional in place of the error.
    if (!fit.standard_errors.empty() && fit.ODRDf > 0) {
      print_coefficient_columns(format, fit.b[k], fit.standard_errors[k], fit.ODRDf);
    } else {
      print_coefficient_columns(format, fit.b[k], std::nullopt);
    }
    newline();
  }
  newline();
  if (pm.PMPPFd) {
    for (Index k = 0; k < function.FNArgN(); ++k) {
      pm.PMPPFd->number(format, fit.b[k]);
      // The file is stricter than the table and also leaves out a standard error of 0. A line
      // therefore holds one or two numbers, and whatever reads the file must be ready for both.
      if (!fit.standard_errors.empty() && fit.ODRDf > 0 && fit.standard_errors[k] > 0) {
        pm.PMPPFd->number(format, fit.standard_errors[k]);
      }
      pm.PMPPFd->newline();
    }
    if (failed(pm.PMPPFd->check())) return;
    printf1("Parameter estimates written to: %s\n", pm.PMPPFd->name());
  }
}

/// `nlreg_pcov`: the covariance matrix of the parameters.
Status nlreg_pcov(const ParameterStore& pm, const Matrix& covariance) {
  // Dereferences the file without a test, so the caller must have checked that one was asked for.
  // Each row of the matrix becomes one line.
  OutputFile& out = *pm.PMCovFd;
  for (Index i = 0; i < covariance.rows(); ++i) {
    out.numbers(pm.PMMFmt, covariance.row(i));
    out.newline();
  }
  if (failed(out.check())) return Status::failed;
  p_wmsg(Written::covariance_matrix, out.name());
  return Status::ok;
}

/// `nlreg_res`: data and estimates, case by case, and with dzub= their description.
void nlreg_res(const ParameterStore& pm, const NonlinearProblem& problem, const OdrFit& fit,
               const NumberFormat& format) {
  constexpr double missing = -9.999;
  // A fit may lack some of its results as a whole. An empty array then yields the mark for missing
  // values in every case, so each record keeps the same number of columns and still agrees with
  // the description.
  const auto value = [](std::span<const double> values, Index i) {
    return values.empty() ? missing : values[i];
  };
  OutputFile& out = *pm.PMResFd;
  const NumberFormat& mformat = pm.PMMFmt;
  for (Index i = 0; i < problem.n(); ++i) {
    out.print("%6d ", i + 1);
    // Writes observed_y and not y, whose censored entries have been replaced by fitted values.
    out.number(mformat, problem.observed_y[i]);
    out.number(mformat, value(fit.fitted, i));
    out.number(mformat, value(fit.eps, i));
    // In orthogonal distance regression each variable is followed directly by its adjusted value x
    // + delta. With two variables and weights a record has 1 + 3 + 4 + 1 = 9 columns, against 7
    // with least squares.
    for (Index j = 0; j < problem.m(); ++j) {
      out.number(mformat, problem.x(i, j));
      if (problem.orthogonal())
        out.number(mformat, fit.x_plus_delta.empty() ? missing : fit.x_plus_delta(i, j));
    }
    if (!problem.weights.empty()) out.number(mformat, problem.weights[i]);
    out.newline();
  }
  // The description refers to this file by name and number of records, so it is written only after
  // the data have gone out without an error.
  if (failed(out.check())) return;
  p_wmsg(Written::estimated_values, out.name());
  if (!pm.PMZUBFd) return;

  DescriptionWriter d(*pm.PMZUBFd, out.name(), problem.n(), "nlreg");
  d.set_style(ColumnStyle::two_places);
  const int name_length = variable_table.VNameLen;
  // Matches the case number, which the records above write six characters wide. From here on the
  // columns must be described in exactly the order in which the loop writes them; a change to one
  // side needs the same change on the other.
  d.column(padded_name("Case", name_length) + "[6.0]");
  const auto described = [&](std::string_view name, std::string_view comment) {
    d.column(padded_name(name, name_length) + formatted("[%d.%d]", format.width, format.decimals), comment);
  };
  const std::string& response = variable(problem.list.y()).VName;
  described(response, "");
  described("E" + response, "estimated");
  described("EPS", "");
  for (int h = 0; h < problem.list.NPX; ++h) {
    const std::string& name = variable(problem.list.x(h)).VName;
    described(name, "");
    if (problem.orthogonal()) described("E" + name, "estimated");
  }
  // Weights are filled only if WIVar is set, so testing them also covers the dereference of WIVar.
  if (!problem.weights.empty()) described(variable(*case_weights.WIVar).VName, "");
  d.finish();
}

/// Says how the fit ended; false when it delivers no estimates.
bool report_result(const NonlinearProblem& problem, const OdrFit& fit) {
  // The two numbers of function calls are the counters that the progress lines show for each
  // iteration as well.
  printf1("Convergence %sreached. Number of iterations: %d. Function calls: %d (%d)\n",
          converged(fit.result) ? "" : "not ", fit.ODRNIt, fit.ODRNF, fit.ODRNFJ);
  switch (fit.result) {
    case OdrResult::squared_convergence: printf1("Type: squared convergence.\n"); break;
    case OdrResult::parameter_convergence: printf1("Type: parameter convergence.\n"); break;
    case OdrResult::both_convergences: printf1("Type: squared and parameter convergence.\n"); break;
    case OdrResult::exceeded_iterations: printf1("Problem: exceeded max number of iterations.\n"); break;
    case OdrResult::negative_weight: printf1("Problem: found negative weights.\n"); break;
    case OdrResult::cannot_evaluate: printf1("Problem: cannot evaluate function.\n"); break;
    case OdrResult::cannot_find_accuracy: printf1("Problem: cannot determine function accuracy.\n"); break;
    case OdrResult::step_search_failed: printf1("Problem: step size search failed.\n"); break;
    case OdrResult::cannot_evaluate_later:
      printf1("Problem: cannot evaluate function or derivatives.\n");
      break;
    default: printf1("Problem: not specified (%d).\n", static_cast<int>(fit.result)); break;
  }
  // Having estimates and having converged are separate questions: a fit that passes here without
  // convergence still gets its coefficient table, but not the statistics below.
  if (!has_estimates(fit.result)) return false;
  if (converged(fit.result)) {
    printf1("\nRank deficiency: %d\n", fit.ODRRDef);
    // The statistics are shown only when no rank is lost; with a deficiency only its size is
    // printed.
    if (fit.ODRRDef == 0) {
      printf1("Degrees of freedom: %d\n", fit.ODRDf);
      printf1("Sum of squared epsilon: %lg\n", fit.ODRWEps);
      if (problem.orthogonal()) printf1("Sum of squared delta: %lg\n", fit.ODRWDel);
      printf1("Variance of residuals: %lg\n", fit.ODRRVar);
    }
  }
  return true;
}

// Runs the steps in their necessary order: read and check, open the protocol, fit, report, then
// write the files. fit_model changes problem.y on the way, so later steps must not take it for the
// data.
Status fit_and_report(const ParameterStore& pm) {
  const NumberFormat format = pm.PMFmt.or_default(10, 4);

  std::optional<NonlinearProblem> problem = read_problem(pm);
  if (!problem) return Status::failed;
  const Protocol protocol(pm);
  nlreg_prot(pm, protocol, *problem);
  NlregObserver observer(protocol, problem->orthogonal());
  const OdrFit fit = fit_model(*problem, observer);

  // Without estimates the command ends here, before the table and the result files.
  if (!report_result(*problem, fit)) return Status::failed;
  nlreg_coeff(pm, *problem, fit);
  if (pm.PMCovFd && fit.covariance) {
    if (failed(nlreg_pcov(pm, *fit.covariance))) return Status::failed;
  } else {
    // Reached both when no file was asked for and when the fit has no covariance matrix; skip() is
    // therefore called on the handle itself and not on an open file.
    pm.PMCovFd.skip();
  }
  if (pm.PMResFd) {
    nlreg_res(pm, *problem, fit, format);
  } else {
    pm.PMZUBFd.skip();  // it describes the file of pres=
  }
  return Status::ok;
}

}  // namespace

// Hands the common frame of the commands its title and settings, with fit_and_report as the
// handler. Sel::handler_warns goes together with read_problem, which itself warns that a case
// selection is ignored.
Status nlreg(Command& command) {
  return run_on_data(
      command, {"Nonlinear regression.", Need::optional, Rhs::function, Echo::word_only, Sel::handler_warns},
      fit_and_report);
}

}  // namespace zub
