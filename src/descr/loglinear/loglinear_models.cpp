// loglin: log-linear models of a contingency table; expm: echoes a model description.

#include <algorithm>
#include <cmath>

#include "descr/commands.h"
#include "descr/common.h"
#include "descr/loglinear/design.h"
#include "descr/loglinear/fitting.h"
#include "descr/loglinear/model_language.h"
#include "descr/loglinear/screening.h"
#include "descr/loglinear/table.h"
#include "numeric/distributions.h"

namespace zub {
namespace {

using namespace loglinear;

/// What a model request asks for (`LoglinModel`).
struct ModelRequest {
  std::string text;                    ///< as written (`PMModS`)
  bool from_file = false;              ///< d:FILE (`LLTyp` -1)
  std::optional<ExpandedModel> model;  ///< a description, expanded; empty for the constant only
  // Stays 0 for the constant-only model. Otherwise it is set while the requests are checked and
  // compared with, or passed to, the code that later makes the design.
  Index columns = 0;                   ///< `LLDCol`

  // Only meaningful when from_file is set, since it skips the "d:" prefix; on an empty text
  // substr(2) would throw std::out_of_range. The view points into `text`, so it must not outlive
  // the request.
  std::string_view file_name() const { return std::string_view(text).substr(2); }
  /// How files name the model: the file name of a design file, "0" for the constant only.
  std::string description() const {
    if (from_file) return std::string(file_name());
    return text.empty() ? "0" : text;
  }
};

/// `ll_mcheck` and `ll_dcol`: every request checked, expanded and its columns counted; the first failure
/// is reported and ends the command.
std::optional<Array<ModelRequest>> check_requests(const ParameterStore& pm, const ContingencyTable& table) {
  printf1("Check of model requests.\n");
  Array<ModelRequest> requests;
  for (const std::string& text : pm.PMModS) {
    ModelRequest request{text};
    // Tested before llmodcheck, which accepts no lower-case letter and would reject "d:" as a
    // syntax error.
    if (text.starts_with("d:")) {
      request.from_file = true;
      auto columns = count_design_file(request.file_name());
      if (const ModelError* error = std::get_if<ModelError>(&columns)) {
        ll_error(*error, text);
        return std::nullopt;
      }
      request.columns = std::get<Index>(columns);
    } else if (const std::optional<ModelError> error = llmodcheck(text, table)) {
      ll_error(*error, text);
      return std::nullopt;
    } else if (!text.empty()) {
      // An empty text reaches none of the branches' bodies: llmodcheck passes it, and `model` and
      // `columns` keep their defaults. That combination is what later marks the constant-only
      // model.
      auto model = expand_model(text);
      if (const ModelError* failure = std::get_if<ModelError>(&model)) {
        ll_error(*failure, text);
        return std::nullopt;
      }
      request.model = std::move(std::get<ExpandedModel>(model));
      // Counting the columns here finds a description that cannot be coded before any model is
      // fitted, and leaves a number that design_of checks the built design against.
      auto columns = design_columns(*request.model, table);
      if (const ModelError* failure = std::get_if<ModelError>(&columns)) {
        ll_error(*failure, text);
        return std::nullopt;
      }
      request.columns = std::get<Index>(columns);
    }
    requests.push_back(std::move(request));
  }
  return requests;
}

// The line is left open, so whatever is printed next has to bring its own line break. With no
// degrees of freedom there is no distribution to refer to, and the probability is left out.
void print_statistic(std::string_view name, double value, Index df) {
  printf1("%s%14.4lf", name, value);
  if (df > 0) printf1("  Prob: %6.4lf", 1 - cdchif(value, df));
}

void print_parameters(const LoglinFit& fit, const Design& design, Index label_width,
                      const NumberFormat& tfmt) {
  const int w = tfmt.width;
  printf1("Idx  Parameter");
  prnchar(' ', label_width - 9);
  prnchar(' ', w - 10);
  printf1("     Coeff");
  prnchar(' ', w - 9);
  printf1("     Error");
  prnchar(' ', w - 9);
  printf1("    T-Stat  Signif\n");
  // The rule is as wide as the heading: 5 for the index, label_width, and 3 * w + 10 for the
  // columns of numbers. With w = 10 and label_width = 10 that is 55 characters.
  prnchar('-', 3 * w + label_width + 15);
  // Row 0 is the constant, which has a label but no column in the design. Label i therefore
  // belongs to beta[i - 1], and the loop runs up to and including `columns`.
  for (Index i = 0; i <= design.columns; ++i) {
    printf1("\n%3d  ", i);
    const std::string& label = design.labels[i];
    printf1("%s", label.substr(0, label_width));
    prnchar(' ', label_width - std::ssize(label));
    const double estimate = i == 0 ? fit.constant : fit.beta[i - 1];
    printf1("%s", tfmt(estimate));
    // The covariance covers only `beta`, so the constant gets 0 here. Aliased parameters have a
    // zero diagonal too, and both end in the branch that prints dashes instead of dividing by a
    // zero error.
    const double variance = i == 0 ? 0 : fit.covariance(i - 1, i - 1);
    if (variance > 0) {
      const double error = std::sqrt(variance), t = estimate / error;
      // The last figure is the probability between -|t| and |t|, so it grows with the distance of
      // the estimate from 0: |t| = 1.96 gives about 2 * 0.975 - 1 = 0.95.
      printf1("%s%s %6.4lf", tfmt(error), tfmt(t), 2 * cdnf(std::abs(t)) - 1);
    } else {
      prnchar(' ', w - 3);
      printf1("--- ");
      prnchar(' ', w - 3);
      printf1("---     ---");
    }
  }
  printf1("\n\n");
}

/// The design of a request: read from its file, coded from its description, or none for the constant.
std::optional<Design> design_of(const ModelRequest& request, const ContingencyTable& table) {
  if (request.from_file) {
    // Filled by the reader for the messages that quote a number, such as the expected count of
    // lines or entries.
    Index count = 0;
    auto read = read_design_file(request.file_name(), request.columns, table.NCTab(), count);
    if (const ModelError* error = std::get_if<ModelError>(&read)) {
      ll_error(*error, request.text, count);
      return std::nullopt;
    }
    return std::move(std::get<Design>(read));
  }
  if (!request.model) {
    Design constant;
    constant.labels = {"Constant"};
    // One more offset than there are cells, all 0, gives each cell an empty row. A table of 4
    // cells gets five zeros, cells() returns 4, and the linear predictor of each cell is 0.
    constant.row_start.assign(table.NCTab() + 1, 0);
    return constant;
  }
  auto built = build_dm(*request.model, table);
  if (const ModelError* error = std::get_if<ModelError>(&built)) {
    ll_error(*error, request.text);
    return std::nullopt;
  }
  // design_columns and build_dm arrive at the number of columns separately. A difference means
  // that they disagree about the terms, so the design is refused rather than fitted.
  if (std::get<Design>(built).columns != request.columns) {
    ll_error(ModelError::design_algorithm, request.text);
    return std::nullopt;
  }
  return std::move(std::get<Design>(built));
}

/// The estimates (ppar=), residuals (pres=) and covariance matrix (pcov=) of a model.
void write_model_files(const ParameterStore& pm, const ContingencyTable& table, const ModelRequest& request,
                       const Design& design, const LoglinFit& fit, const IntegerFormat& nfmt) {
  const NumberFormat& tfmt = pm.PMTFmt;
  if (pm.PMPPFd) {
    // The constant comes first, then one line per design column. Aliased columns are written as
    // well, with the 0 that logl_fit leaves in `beta`, so line numbers match the indices of the
    // printed table shifted by one.
    pm.PMPPFd->number(tfmt, fit.constant);
    pm.PMPPFd->newline();
    for (const double b : fit.beta) {
      pm.PMPPFd->number(tfmt, b);
      pm.PMPPFd->newline();
    }
    if (!failed(pm.PMPPFd->check())) printf1("Parameter estimates written to: %s\n", pm.PMPPFd->name());
  }
  if (pm.PMResFd) {
    pm.PMResFd->print("Residuals of Model: %s\n", request.description());
    write_residual_table(*pm.PMResFd, table, nfmt, fit.fitted, fit.residuals);
    if (!failed(pm.PMResFd->check())) printf1("Residuals written to: %s\n", pm.PMResFd->name());
  }
  // The constant has no row or column in this matrix, so the constant-only model writes nothing.
  // Aliased columns appear as zero rows and columns, which keeps the matrix at full size.
  if (design.columns > 0 && pm.PMCovFd) {
    pm.PMCovFd->print("# Covariance matrix of model: %s\n", request.description());
    for (Index i = 0; i < design.columns; ++i)
      descr::write_row(*pm.PMCovFd, pm.PMMFmt, fit.covariance.row(i));
    if (!failed(pm.PMCovFd->check())) printf1("Covariance matrix written to: %s\n", pm.PMCovFd->name());
  }
}

/// Fits and reports one model; false after a failure of its design.
Status fit_model(const ParameterStore& pm, const ContingencyTable& table, const ModelRequest& request,
                 const IntegerFormat& nfmt) {
  printf1("Model: ");
  if (request.from_file) {
    printf1("%s\n", request.text);
  } else if (!request.model) {
    printf1("0\n");
  } else {
    printf1("%s\n", request.text);
    // The expansion is shown only when it is longer than the request: "AB" is followed by
    // "A+B+A.B", while "A+B" expands to itself and "(A+B)" to something shorter.
    if (request.model->second.size() > request.text.size()) printf1("Expanded: %s\n", request.model->second);
  }

  std::optional<Design> built = design_of(request, table);
  if (!built) return Status::failed;
  const Design& design = *built;
  // Design files have no labels of their own; "Col   1" and the like fit in the least width.
  Index label_width = 10;
  if (!request.from_file) {
    for (const std::string& label : design.labels) label_width = std::max(label_width, std::ssize(label));
  }
  newline();
  if (design.columns > 0 && pm.PMF1d) {
    pm.PMF1d->print("# Design matrix of model: %s\n", request.description());
    write_design(*pm.PMF1d, design, nfmt);
  }

  // A limit that is absent, zero or negative becomes 20. The tolerance falls back to its default
  // only when it is absent.
  const FitOptions options{pm.MxIter.value_or(0) > 0 ? *pm.MxIter : 20, pm.TOLF.value_or(1e-8)};
  // Counts the constant and every column, aliased ones included, whereas the degrees of freedom
  // drop only by the columns that are kept.
  printf1("Number of model parameters: %d\n", design.columns + 1);
  printf1("Maximum number of iterations: %d\n", options.mxit);
  printf1("Tolerance for convergence: %lg\n\n", options.tolerance);
  LoglinFit fit = logl_fit(table, design, options);
  printf1("Convergence ");
  // logl_fit returns options.mxit + 1 when the limit stopped it, so with a limit of 20 a value of
  // 21 means no convergence.
  if (fit.iterations > options.mxit) printf1("not ");
  printf1("reached in %d iterations.\n\n", fit.iterations);

  // A model that reproduces the counts leaves rounding residue, which for G2 can even be negative;
  // it is reported as a plain 0.
  if (fit.G2 < 1e-6) fit.G2 = 0;
  if (fit.X2 < 1e-6) fit.X2 = 0;
  print_statistic("Likelihood Ratio Statistic ", fit.G2, fit.df);
  print_statistic("\nPearson's Chi Square       ", fit.X2, fit.df);
  // A saturated model, such as A+B+A.B on a 2 by 2 table, has 4 - 1 - 3 = 0 degrees of freedom and
  // would divide by zero here.
  if (fit.df > 0) printf1("\nF-Statistic                %14.4lf", fit.G2 / static_cast<double>(fit.df));
  printf1("\nDegrees of Freedom %d\n\n", fit.df);

  const NumberFormat tfmt = pm.PMTFmt;
  print_parameters(fit, design, label_width, tfmt);

  write_model_files(pm, table, request, design, fit, nfmt);
  newline();
  return Status::ok;
}

Status fit_loglinear_models(const ParameterStore& pm) {
  newline();
  const IntegerFormat nfmt = pm.PMNFmt.given ? IntegerFormat(pm.PMNFmt) : makenfmt(2);
  // Model descriptions name a dimension by one capital letter, so A to Z is all that can be
  // addressed.
  if (std::ssize(pm.PMVIdx) > max_dimensions) return fail("Error: max number of dimensions is 26.\n");
  const std::optional<ContingencyTable> table = ll_tab(pm, nfmt);
  if (!table) return Status::failed;
  if (pm.PMTabFd) {
    write_table(*pm.PMTabFd, *table, nfmt);
    if (failed(pm.PMTabFd->check())) return Status::failed;
    printf1("Table written to: %s\n", pm.PMTabFd->name());
  }
  newline();
  if (pm.SCRNFlg) {
    const int mxit = pm.MxIter.value_or(0) > 0 ? *pm.MxIter : 20;
    print_screening(screen(*table, mxit), table->NDIM(), pm.PMTFmt);
  }
  if (!pm.PMModS.empty()) {
    // All requests are checked before the first is fitted, so a mistake in the last one stops the
    // command before any estimation. A failure during fitting ends the loop, with the reports of
    // earlier models already printed.
    const std::optional<Array<ModelRequest>> requests = check_requests(pm, *table);
    if (!requests) return Status::failed;
    printf1("Begin of model estimation.\n\n");
    for (const ModelRequest& request : *requests) {
      if (failed(fit_model(pm, *table, request, nfmt))) return Status::failed;
    }
  }
  return Status::ok;
}

// Prints the right-hand side as it was stored; the expansion functions are not called on this
// path.
Status echo_model(const ParameterStore& pm) {
  printf1("expm=%s\n", pm.PMRHSTR);
  return Status::ok;
}

}  // namespace

// The fitting function is handed over as a callback, so it does not run before run_on_data calls
// it.
Status loglin(Command& command) {
  return descr::run_on_data(command, {"Loglinear models."}, fit_loglinear_models);
}

Status e_expm(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  printf1("Expand model description. ");
  prn_mem();
  newline();
  const ParameterStore* pm = command.parm(Rhs::string, Need::required);
  return pm ? echo_model(*pm) : Status::failed;
}

}  // namespace zub
