// rmod: the Rasch model. Every distinct response pattern i and every item j has a parameter, and the
// log-odds that pattern i answers item j with 1 is their sum s_ij.

#include <cmath>

#include "base/output.h"
#include "command/command.h"
#include "command/finite_values.h"
#include "estimate/estimation.h"
#include "models/commands.h"
#include "numeric/pattern_counter.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// The distinct answer patterns with their frequencies.
struct RaschPatterns {
  Grid<CategoryValue> RMPAT;  ///< a pattern to a row, in ascending order; a column per item
  Array<Index> RMPF;          ///< the number of cases with each

  Index RMPV() const { return RMPAT.cols(); }
  Index RMPN() const { return RMPAT.rows(); }
};

/// Reads the answers and counts their patterns; nothing after an error, which has been reported.
std::optional<RaschPatterns> count_patterns(std::span<const VariableId> items, int maxcat) {
  if (failed(refuse_nonfinite(items))) return std::nullopt;
  const Index NOC = data_matrix.NOC;
  Grid<CategoryValue> answers(NOC, std::ssize(items));
  Array<double> column(NOC);
  for (Index j = 0; j < std::ssize(items); ++j) {
    read_column(items[j], 0, column);
    for (Index c = 0; c < NOC; ++c) {
      const double answer = std::trunc(column[c]);
      if (answer != 0 && answer != 1) return fail("Error: all values must be 0 or 1.\n");
      answers(c, j) = static_cast<CategoryValue>(answer);
    }
  }
  std::optional<CategoryTable> table = cfreq(answers, maxcat);
  if (!table || table->size() == 0) {
    printf1("Can't create distribution of categories of variables.\n");
    return fail("Possibly too many categories, current maximum is %d.\n", maxcat);
  }
  return RaschPatterns{std::move(table->cats), std::move(table->counts)};
}

/// The log likelihood Σ_i f_i Σ_j (a_ij s_ij - ln(1 + e^s_ij)); the parameters of the items come first.
class RaschLikelihood final : public ModelFunction {
 public:
  explicit RaschLikelihood(const RaschPatterns& patterns) : patterns_(patterns) {}

  Index NParm() const override { return patterns_.RMPV() + patterns_.RMPN(); }

  Status evaluate(std::span<const double> TPar, ModelSums& sums) override {
    const Index items = patterns_.RMPV();
    Array<double> gradient(NParm());
    for (Index i = 0; i < patterns_.RMPN(); ++i) {
      const double f = static_cast<double>(patterns_.RMPF[i]);
      const Index pattern_parameter = items + i;
      if (sums.report_unit) std::fill(gradient.begin(), gradient.end(), 0.0);
      for (Index j = 0; j < items; ++j) {
        const double s = TPar[j] + TPar[pattern_parameter];
        const double a = static_cast<double>(patterns_.RMPAT(i, j));
        const double p = s >= 0 ? 1 / (1 + std::exp(-s)) : std::exp(s) / (1 + std::exp(s));
        sums.FTmp += f * (a * s - (std::max(s, 0.0) + std::log1p(std::exp(-std::abs(s)))));
        if (sums.LGrad) {
          sums.Grad[j] += f * (a - p);
          sums.Grad[pattern_parameter] += f * (a - p);
        }
        if (sums.LSec) {
          const double curvature = -f * p * (1 - p);
          sums.hessian(j, j) += curvature;
          sums.hessian(pattern_parameter, pattern_parameter) += curvature;
          sums.hessian(pattern_parameter, j) += curvature;
        }
        if (sums.report_unit) {
          gradient[j] += a - p;
          gradient[pattern_parameter] += a - p;
        }
      }
      if (sums.report_unit) sums.report_unit({sums.NOCUsed, i, f, gradient});
      ++sums.NOCUsed;
    }
    return Status::ok;
  }

  void write_protocol_title(Writer& protocol) const override {
    protocol.print("Quantal response model: %d\n\n", 111);
  }

 private:
  const RaschPatterns& patterns_;
};

/// The algorithms 5 and 6 run as 4, and 7 and those above 8 as 8.
Minimiser rasch_algorithm(Minimiser chosen) {
  const int number = static_cast<int>(chosen);
  if (number == 5 || number == 6) return Minimiser::bfgs;
  if (number == 7 || number > 8) return Minimiser::tensor_model;
  return chosen;
}

void write_patterns(Writer& out, const RaschPatterns& patterns) {
  for (Index i = 0; i < patterns.RMPN(); ++i) {
    for (const CategoryValue answer : patterns.RMPAT.row(i)) out.print("%d ", answer);
    out.print("%6d\n", patterns.RMPF[i]);
  }
}

}  // namespace

Status rmod(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Rasch models.");
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);
  const ParameterStore* pm = command.parm(Rhs::variables, Need::required);
  if (!pm) return Status::failed;
  const int maxcat = pm->PMMaxCatFlg ? pm->PMMaxCat : 100;
  printf1("Number of variables: %d\n", std::ssize(pm->PMVIdx));

  const std::optional<RaschPatterns> patterns = count_patterns(pm->PMVIdx, maxcat);
  if (!patterns) return Status::failed;
  printf1("Number of patterns: %d\n\n", patterns->RMPN());
  if (pm->PMF1d) write_patterns(*pm->PMF1d, *patterns);

  EstimationOptions options = set_mldef(*pm);
  options.MINA = rasch_algorithm(options.MINA);
  RaschLikelihood likelihood(*patterns);
  return run_estimation(*pm, likelihood, options, {}) ? Status::ok : Status::failed;
}

}  // namespace zub
