/*
 * Reports a finished estimation as a table of estimates, a table of standardized coefficients, a
 * data file with predicted probabilities and a correlation matrix. The pieces meet in the layout
 * of `estimates.Par`: thresholds and slopes, or regressor blocks, come first, then the z
 * coefficients, then the correlations. `CoefficientTable` walks that vector with a running index,
 * while `probabilities` computes offsets into it, so a change of layout has to reach both. The
 * records of `qr_pdata` and the columns of `describe_data` are tied in the same way and must keep
 * one order.
 */
#include "models/response/tables.h"

#include <algorithm>
#include <cmath>

#include "base/output.h"
#include "data/description.h"
#include "estimate/coefficient_columns.h"
#include "models/response/links.h"
#include "store/data_access.h"

namespace zub::models {
namespace {

/// Prints a name and pads it to `width`, followed by a blank.
void print_padded(std::string_view name, Index width) {
  printf1("%s ", name);
  prnchar(' ', width - std::ssize(name));
}

const std::string& name_of(VariableId id) { return variable(id).VName; }

// Prints one row per parameter. `index_` is a cursor into `Par` that `columns()` moves on and
// nothing resets, so an object serves for a single `print()`, and the blocks must be printed in
// the order in which the parameters are stored.
class CoefficientTable {
 public:
  // The lower bound of 10 keeps the paddings `Wn_ - 9` and `Wn_ - 10` from going negative:
  // "Intercept" takes 9 characters and "Sigma 2, 1" takes 10.
  CoefficientTable(const QuantalResult& result, const NumberFormat& format)
      : result_(result), format_(format), Wn_(std::max(result.list.PMNVLEN, 10)) {}

  void print() {
    const QuantalModel model = result_.data.model;
    printf1("Idx Cat Term   ");
    print_padded("Variable", Wn_ - 1);
    print_coefficient_headings(format_);
    if (is_ordinal(model)) {
      print_ordinal_block();
    } else if (result_.data.K > 0) {
      print_regressor_blocks();
    }
    if (has_multinomial_layout(model) && result_.data.NPZ > 0) print_z_block();
    if (has_correlations(model)) print_correlation_block();
    printf1("\n\n");
  }

 private:
  void rule() {
    newline();
    prnchar('-', Wn_ + 3 * (format_.width + 1) + 23);
  }

  /// Ends a row with the estimate of the next parameter.
  void columns() {
    const Estimates& estimates = result_.estimates;
    // Without a usable `LConv` the standard error is passed on as empty, and the estimate is still
    // printed.
    const std::optional<double> error =
        is_usable(estimates.LConv) ? estimates.standard_error(index_) : std::nullopt;
    print_coefficient_columns(format_, estimates.Par[index_], error);
    ++index_;
  }

  void print_ordinal_block() {
    rule();
    // G categories have G - 1 thresholds. With G = 4, the Alpha rows take `Par[0]` to `Par[2]` and
    // the slopes start at `Par[3]`, the offset `par.subspan(G - 1)` in `probabilities`.
    for (Index k = 1; k < result_.data.G; ++k) {
      printf1("\n%3d   - ", index_ + 1);
      printf1(" I %-3d Alpha %-3d ", k, k);
      prnchar(' ', Wn_ - 9);
      columns();
    }
    for (int h = 0; h < result_.list.NPX; ++h) {
      printf1("\n%3d   - ", index_ + 1);
      printf1(" X     ");
      print_padded(name_of(result_.list.x(h)), Wn_);
      columns();
    }
  }

  void print_regressor_blocks() {
    const ResponseData& data = result_.data;
    const bool by_wave = data.model == QuantalModel::simultaneous_probit;
    // One block per wave, one per category index above 0, or a single one. With a multinomial
    // layout, G = 4 and K = 3, the three blocks cover `Par[0]` to `Par[8]`, and the block of
    // category index c starts at (c - 1) * K.
    const Index blocks = by_wave ? data.NWave : has_multinomial_layout(data.model) ? data.G - 1 : 1;
    // K counts the intercept but `NPX` does not, so a larger K means that each block begins with
    // an intercept.
    const bool intercept = data.K > result_.list.NPX;
    for (Index block = 0; block < blocks; ++block) {
      rule();
      // Category index 0 is the reference and has no block, hence the + 1. The wave blocks all
      // show category index 1.
      const CategoryValue category = result_.categories.YCat[by_wave ? 1 : block + 1];
      const auto term = [&](char letter) {
        printf1("\n%3d %3d ", index_ + 1, category);
        if (by_wave) {
          printf1(" W%2d", block + 1);
        } else {
          printf1(" %c  ", letter);
        }
      };
      if (intercept) {
        term('I');
        printf1("   Intercept ");
        prnchar(' ', Wn_ - 9);
        columns();
      }
      for (int h = 0; h < result_.list.NPX; ++h) {
        term('X');
        printf1("   ");
        print_padded(name_of(result_.list.x(h)), Wn_);
        columns();
      }
    }
  }

  // A z variable has one coefficient shared by the categories, so its row shows no category and
  // borrows the name from wave 0 and category index 0.
  void print_z_block() {
    rule();
    for (int z = 0; z < result_.list.NPZ; ++z) {
      printf1("\n%3d   - ", index_ + 1);
      printf1(" Z%-4d ", z + 1);
      print_padded(name_of(result_.list.z(z, 0, 0)), Wn_);
      columns();
    }
  }

  void print_correlation_block() {
    const ResponseData& data = result_.data;
    // The errors are correlated across waves in the simultaneous probit and across categories
    // otherwise. The pairs run through the lower triangle by rows; for D = 3 they are (2,1),
    // (3,1), (3,2).
    const Index D = data.model == QuantalModel::simultaneous_probit ? data.NWave : data.G;
    rule();
    for (Index i = 2; i <= D; ++i) {
      for (Index j = 1; j < i; ++j) {
        printf1("\n%3d   - ", index_ + 1);
        printf1(" S     Sigma%2d,%2d ", i, j);
        prnchar(' ', Wn_ - 10);
        columns();
      }
    }
  }

  const QuantalResult& result_;
  const NumberFormat& format_;
  Index Wn_;         ///< the width of the name column
  Index index_ = 0;  ///< the parameter of the next row
};

/// The weighted standard deviation of the values of variable `id` over the used observations.
double weighted_deviation(const QuantalResult& result, Index regressor) {
  const ResponseData& data = result.data;
  double V = 0, S = 0, Q = 0;
  for (Index obs = 0; obs < data.observations(); ++obs) {
    const double w = data.weight(obs), x = data.x(obs, regressor);
    V += w;
    S += w * x;
    Q += w * x * x;
  }
  // The sum of squares about the mean. Values 1 and 3 with weights 1 give V = 2, S = 4, Q = 10, so
  // 10 - 2 * 2 * 2 = 2 and a deviation of sqrt(2 / 1) = 1.41. For a constant regressor, rounding
  // can make it slightly negative; the test below then returns 0 instead of the root of a negative
  // number.
  const double difference = V > 0 ? Q - V * (S / V) * (S / V) : 0;
  return difference > 0 && V > 1 ? std::sqrt(difference / (V - 1)) : 0;
}

/// The probabilities of one observation under the estimates: for each category index, or for the ordinal
/// models the probability of a category above it. Nothing where the integral fails.
std::optional<Array<double>> probabilities(const ResponseData& data, Index obs, std::span<const double> par) {
  const Index G = data.G;
  Array<double> P(G), row(data.K);
  const std::span<const double> x = data.x.row(obs, row);
  const auto dot = [&](std::span<const double> b) {
    double sum = 0;
    // The length of `x` sets the number of terms, so `b` may be longer than K but not shorter.
    for (Index j = 0; j < std::ssize(x); ++j) sum += x[j] * b[j];
    return sum;
  };
  switch (data.model) {
    case QuantalModel::binary_logit:
    case QuantalModel::binary_probit: {
      const Link link = data.model == QuantalModel::binary_logit ? Link::logistic : Link::normal;
      const double eta = dot(par);
      P[1] = distribution(link, eta);
      // Both links are symmetric, so this equals 1 - `P[1]` but keeps its precision when that is
      // close to 1.
      P[0] = distribution(link, -eta);
      break;
    }
    case QuantalModel::ordinal_logit:
    case QuantalModel::ordinal_probit: {
      const Link link = data.model == QuantalModel::ordinal_logit ? Link::logistic : Link::normal;
      const double eta = dot(par.subspan(G - 1));
      // With logistic link, G = 3, eta = 0 and thresholds 1 and -1, `P` is 0.731, 0.269, 0. The
      // probability of category index 1 itself is the difference, 0.462.
      for (Index k = 0; k + 1 < G; ++k) P[k] = distribution(link, eta + par[k]);
      P[G - 1] = 0;
      break;
    }
    case QuantalModel::multinomial_logit: {
      const Index K = data.K, Z = data.NPZ;
      P[0] = 0;
      for (Index c = 1; c < G; ++c) {
        P[c] = dot(par.subspan((c - 1) * K, K));
        // `zd` holds Z values for each category index above 0, one group after another, while the
        // coefficients are the same for each group. With Z = 2, c = 2 reads columns 2 and 3.
        for (Index j = 0; j < Z; ++j) P[c] += data.zd(obs, (c - 1) * Z + j) * par[(G - 1) * K + j];
      }
      // Subtracting the largest value leaves the ratios unchanged and keeps the exponents at or
      // below 0, so nothing overflows and `total` is at least 1. Values 0 and 1000 become
      // exp(-1000) and 1.
      const double largest = *std::max_element(P.begin(), P.end());
      double total = 0;
      for (double& p : P) total += (p = std::exp(p - largest));
      for (double& p : P) p /= total;
      break;
    }
    case QuantalModel::multivariate_probit:
      for (Index k = 0; k < G; ++k) {
        const std::optional<double> p = multivariate_probit_probability(data, obs, k, par);
        // A failed integral leaves -1 in its own place, so the other categories keep their values
        // and the record its number of columns.
        P[k] = p ? *p : -1;
      }
      break;
    default: return std::nullopt;
  }
  return P;
}

/// The description of the data file, as an nvar command.
void describe_data(const QuantalResult& result, const ParameterStore& pm, const NumberFormat& format,
                   Index records, bool with_probabilities) {
  const int name_width = variable_table.VNameLen;
  DescriptionWriter description(*pm.PMZUBFd, pm.PMF1d->name(), records, "qreg");
  description.set_style(ColumnStyle::two_places);
  const auto padded = [&](std::string_view name, std::string_view spec) {
    // The bound at 0 matters because a negative count would turn into a huge unsigned string
    // length. A name longer than `name_width` just gets one blank.
    return std::string(name) + std::string(std::max<Index>(name_width - std::ssize(name), 0), ' ') + " " +
           std::string(spec);
  };
  description.column(padded("CaseID", "[6.0]"));
  description.column(padded("Wave", "[2.0]"));
  const std::string spec = format_part(format);
  const ModelVariableList& list = result.list;
  description.column(padded(name_of(list.y()), spec));
  for (int h = 0; h < list.NPX; ++h) description.column(padded(name_of(list.x(h)), spec));
  for (int z = 0; z < list.NPZ; ++z) {
    for (Index q = 0; q < result.data.G; ++q) description.column(padded(name_of(list.z(z, 0, int(q))), spec));
  }
  if (case_weights.WIVar) description.column(padded(name_of(*case_weights.WIVar), spec));
  if (with_probabilities) {
    description.column(padded("PROB", spec));
    for (Index k = 0; k < result.data.G; ++k) description.column(padded(formatted("PROB%-2d", k), spec));
  }
  description.finish();
}

}  // namespace

void prn_qcoeff(const QuantalResult& result, const NumberFormat& format) {
  CoefficientTable(result, format).print();
}

void qr_resid(const QuantalResult& result, const NumberFormat& format) {
  const Index Wn = std::max(result.list.PMNVLEN, 9);
  const int T = format.width;
  printf1("\nStandardized coefficients.\n\n");
  printf1("Idx Cat Term   Variable ");
  prnchar(' ', Wn - 8);
  prnchar(' ', T - 10);
  printf1("     Coeff");
  prnchar(' ', T - 5);
  printf1("Exp(C)");
  prnchar(' ', T - 8);
  printf1("Exp(C*SD)");
  prnchar(' ', T - 7);
  printf1("Std.Dev.");
  newline();
  prnchar('-', Wn + 4 * (T + 1) + 15);
  const bool intercept = result.data.K > result.list.NPX;
  const CategoryValue category = result.categories.YCat[1];
  for (Index j = 0; j < result.data.K; ++j) {
    printf1("\n%3d %3d ", j + 1, category);
    // The intercept row keeps 0, so its Exp(C*SD) is printed as exp(0) = 1.
    double sd = 0;
    if (intercept && j == 0) {
      printf1(" I     Intercept ");
      prnchar(' ', Wn - 9);
    } else {
      printf1(" X     ");
      // `intercept` counts as 0 or 1: with an intercept, column 1 of the regressors is the first
      // listed variable. `weighted_deviation` takes the column j, not the list position.
      print_padded(name_of(result.list.x(static_cast<int>(j - intercept))), Wn);
      sd = weighted_deviation(result, j);
    }
    const double c = result.estimates.Par[j];
    // For a coefficient of 0.5 and a deviation of 2 the row shows 0.5, 1.649, 2.718 and 2.
    for (const double value : {c, std::exp(c), std::exp(c * sd), sd}) results().number(format, value);
  }
  newline();
}

void qr_pdata(const QuantalResult& result, const ParameterStore& pm, const NumberFormat& format) {
  const ResponseData& data = result.data;
  const ModelVariableList& list = result.list;
  const bool with_probabilities = !sums_over_cases(data.model);
  OutputFile& out = *pm.PMF1d;

  // The records follow the cases, and within a case its waves.
  Grid<Index> position(data_matrix.NOC, data.NWave, -1);
  for (Index obs = 0; obs < data.observations(); ++obs) {
    // A negative category index marks an observation that gets no record. Its cell stays -1, which
    // also ensures that `data.k[obs]` can index the probabilities below.
    if (data.k[obs] < 0) continue;
    position(data.case_of(obs), data.wave_of(obs)) = obs;
  }
  Index records = 0;
  for (Index c = 0; c < data_matrix.NOC; ++c) {
    for (int wave = 0; wave < data.NWave; ++wave) {
      const Index obs = position(c, wave);
      if (obs < 0) continue;
      out.print("%6d %2d ", c + 1, wave + 1);
      // The values are read from the data matrix by case and wave, while the probabilities come
      // from the arrays of `data` by observation; `position` links the two numberings.
      out.number(format, get_data(list.y(wave), c));
      for (int h = 0; h < list.NPX; ++h) out.number(format, get_data(list.x(h, wave), c));
      for (int z = 0; z < list.NPZ; ++z) {
        for (Index q = 0; q < data.G; ++q) out.number(format, get_data(list.z(z, wave, int(q)), c));
      }
      if (case_weights.WIVar) out.number(format, case_weight(c));
      if (with_probabilities) {
        const std::optional<Array<double>> P = probabilities(data, obs, result.estimates.Par);
        if (P) {
          // The entry at the observed category index comes first, under PROB, followed by the
          // whole array under PROB0, PROB1 and so on.
          out.number(format, (*P)[data.k[obs]]);
          out.numbers(format, *P);
        }
      }
      out.newline();
      ++records;
    }
  }
  if (!failed(out.check())) printf1("Data (%d records) written to: %s\n", records, out.name());
  if (pm.PMZUBFd) describe_data(result, pm, format, records, with_probabilities);
}

void qr_corr(const QuantalResult& result, const ParameterStore& pm) {
  const std::optional<Matrix> R = scaled_to_correlations(error_covariance(result.data, result.estimates.Par));
  // Returning here, before the first write, leaves the file without a partial matrix.
  if (!R) {
    printf1("Warning: estimated correlation matrix not positive definite.\n");
    return;
  }
  // `PMPPFd` must point to an open file when this is called.
  Writer& out = *pm.PMPPFd;
  for (Index i = 0; i < R->rows(); ++i) {
    out.write("# ");
    out.numbers(pm.PMTFmt, R->row(i));
    out.newline();
  }
  if (failed(pm.PMPPFd->check())) return;
  printf1("Estimated correlation matrix written to: %s\n", pm.PMPPFd->name());
}

}  // namespace zub::models
