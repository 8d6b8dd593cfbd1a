// What must hold for the likelihood of every rate model, on data with competing risks and delayed entry. The
// values and derivatives are read from the protocol of an estimation's first evaluation.

#include <cmath>
#include <sstream>

#include "support/scratch.h"

namespace zub::test {
namespace {

struct Model {
  std::string name;
  int number;
  std::string options;
  Numbers point{};  ///< where a test of its own evaluates it
};

const std::string periods = "tp=0,3,8,";

const Model models[] = {
    {"Cox", 1, ""},
    {"StratifiedCox", 1, "grp=Low,High,"},
    {"TimeDependentCox", 1, "xa(0,1)=Fading,"},
    {"Exponential", 2, ""},
    {"ExponentialMixture", 2, "mix=1, xd(0,1)=Fab,"},
    {"PiecewiseConstant", 3, periods},
    {"AdditivePolynomial", 4, "deg=2,"},
    {"LogPolynomial", 5, "deg=2,"},
    {"Gompertz", 6, "xb(0,1)=Fab,"},
    {"GompertzMakeham", 6, "xc(0,1)=Fab,"},
    {"Weibull", 7, "xb(0,1)=Fab,"},
    {"WeibullMixture", 7, "mix=1,"},
    {"Sickle", 8, "xb(0,1)=Fab,"},
    {"SickleMixture", 8, "mix=1,"},
    {"LogLogistic", 9, "xb(0,1)=Fab,"},
    {"LogLogisticMixture", 9, "mix=1,"},
    {"ScaledLogLogistic", 10, "xc(0,1)=Fab,"},
    {"LogNormal", 12, "xb(0,1)=Fab,"},
    {"LogNormalMixture", 12, "mix=1,"},
    {"ShiftedLogNormal", 12, "xc(0,1)=Fab,"},
    {"GeneralizedGamma", 13, "kgam=2.5, xb(0,1)=Fab,"},
    {"InverseGaussian", 14, "xb(0,1)=Fab,"},
    {"PeriodSpecific", 16, periods},
    {"DiscreteLogistic", 20, ""},
    {"DiscreteLogisticPolynomial", 20, "deg=2,"},
    {"DiscreteLogLog", 21, "deg=2,"},
};

void PrintTo(const Model& model, std::ostream* out) { *out << model.name; }

struct Evaluation {
  Numbers parameters;
  double value;
  Numbers gradient;
  Rows hessian;  ///< the lower triangle
};

std::string joined(const Numbers& values, char separator) {
  std::ostringstream text;
  text.precision(17);
  for (const double value : values) text << value << separator;
  return text.str();
}

class Likelihood : public testing::TestWithParam<Model> {
 protected:
  /// Ending times are in whole units of 100 days from 2 on, and a third of the episodes each start at 0, 0.5
  /// and 1.
  static std::string episodes(const std::string& file = "bmt.dat", const std::string& splitting = "") {
    return "niset(rerr=1e-12, aerr=1e-12)=1;\n nvar(dfile=" + file +
           ", Group=c1, Days=c2, Exit=c3, Age<8>=(c4-30)/10, Fab=c5, Weight=c6, Low=eq(Group,1), High=1-Low,"
           " Cut1=3, Cut2=5+ceil(Age));\n"
           "edef(org=0, des=Exit, ts=(Group-1)/2, tf=2+ceil(Days/100), Fading<8>=Age/time" +
           splitting + ");\n";
  }

  /// The command that evaluates the model at `point`, or at its default start values.
  static std::string rate(const Numbers& point, const std::string& more) {
    const Model& model = GetParam();
    const std::string main_term = model.name == "Gompertz" ? "xc" : "xa";
    return "rate(" + (point.empty() ? "" : "xp=" + joined(point, ',')) + more + model.options + main_term +
           "(0,1)=Age," + main_term + "(0,2)=Age,Fab)=" + std::to_string(model.number) + ";\n";
  }

  std::vector<Evaluation> evaluate(const std::string& data, const Rows& points) const {
    std::string script = data;
    for (std::size_t i = 0; i < points.size(); ++i) {
      script += rate(points[i], "mxit=1, pfmt=-25.16, prot2=protocol" + std::to_string(i) + ",");
    }
    EXPECT_TRUE(folder.run(script).succeeded());

    std::vector<Evaluation> evaluations;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Rows rows = folder.file("protocol" + std::to_string(i)).after("Function evaluation 1 ").rows();
      const auto hessian = rows.begin() + 3;
      evaluations.push_back({rows[1], rows[0][0], rows[2], Rows(hessian, hessian + std::ssize(rows[1]))});
    }
    return evaluations;
  }

  /// The default start values, moved so that no parameter is 0.
  Numbers some_point() const {
    Numbers point = evaluate(episodes(), {{}})[0].parameters;
    const bool has_polynomial = GetParam().options.starts_with("deg=");
    for (std::size_t k = 0; k < point.size(); ++k) {
      point[k] += (has_polynomial ? 0.001 : 0.05) * static_cast<double>(1 + k % 3);
    }
    return point;
  }

  /// The derivatives at `point` are those of the value, by central differences.
  void expect_derivatives_of_value(const Numbers& point) const {
    constexpr double step = 1e-7;
    Rows points{point};
    const std::size_t parameters = point.size();
    for (std::size_t k = 0; k < parameters; ++k) {
      for (const double sign : {+1, -1}) points.emplace_back(Numbers(point))[k] += sign * step;
    }
    const std::vector<Evaluation> at = evaluate(episodes("bmt.dat", ", split=Cut1"), points);

    Numbers gradient;
    Rows hessian(parameters);
    for (std::size_t k = 0; k < parameters; ++k) {
      const Evaluation& above = at[2 * k + 1];
      const Evaluation& below = at[2 * k + 2];
      gradient.push_back((above.value - below.value) / (2 * step));
      for (std::size_t l = 0; l <= k; ++l)
        hessian[k].push_back((above.gradient[l] - below.gradient[l]) / (2 * step));
    }
    EXPECT_TRUE(near(at[0].gradient, gradient, 1e-4));
    EXPECT_TRUE(near(at[0].hessian, hessian, 1e-4));
  }

  void expect_same_likelihood(const std::string& data, const std::string& other_data) const {
    const Numbers point = some_point();
    const Evaluation one = evaluate(data, {point})[0];
    const Evaluation other = evaluate(other_data, {point})[0];
    EXPECT_TRUE(near(Numbers{one.value}, {other.value}));
    EXPECT_TRUE(near(one.gradient, other.gradient));
    EXPECT_TRUE(near(one.hessian, other.hessian));
  }

  Scratch folder;
};

TEST_P(Likelihood, DerivativesAgreeWithFiniteDifferences) { expect_derivatives_of_value(some_point()); }

TEST_P(Likelihood, IsNotChangedBySplitting) {
  expect_same_likelihood(episodes(), episodes("bmt.dat", ", split=Cut1,Cut2"));
}

TEST_P(Likelihood, TakesWholeWeightsAsRepeatedCases) {
  std::string repeated;
  for (const Numbers& row : read_file(project_path("tests/data/bmt.dat")).rows()) {
    for (int copy = 1; copy < row.back(); ++copy) repeated += joined(row, ' ') + "\n";
  }
  folder.write("repeated.dat", repeated);
  expect_same_likelihood(episodes() + "nvar(Copies=Weight-1);\n cwt=Copies;\n", episodes("repeated.dat"));
}

TEST_P(Likelihood, GradientsOfTheUnitsAddUp) {
  const Numbers point = some_point();
  const std::string data = episodes() + "cwt=Weight;\n";
  // So loose a tolerance ends the search where it begins.
  folder.run(data + rate(point, "tolg=1e30, mpgrad=G,") + "mfmt=24.10;\n mpr(G)=gradients;");
  Numbers sums(point.size());
  for (const Numbers& row : folder.file("gradients").rows()) {
    for (std::size_t k = 0; k < sums.size(); ++k) sums[k] += row.at(k);
  }
  EXPECT_TRUE(near(sums, evaluate(data, {point})[0].gradient, 1e-7));
}

INSTANTIATE_TEST_SUITE_P(All, Likelihood, testing::ValuesIn(models), testing::PrintToStringParamName());

/// Points where some units have crossed a bound that holds a value of the model down or up: there the value
/// no longer depends on what crossed it, and neither do the derivatives.
class HeldAtBound : public Likelihood {};

TEST_P(HeldAtBound, DerivativesAgreeWithFiniteDifferences) { expect_derivatives_of_value(GetParam().point); }

const Model held_models[] = {
    // The clocks of both destinations start after the episodes that end at 3 or 4 have ended, and after the
    // pieces that are split off at 3.
    {"ShiftedClockStartsLate", 12, "xc(0,1)=Fab,", {3.2, 0.03, 0.7, 1.6, 0.1, 3.2, 0.01, -0.1, 0.7, 1.5}},
    // The probability of the first destination lies below the smallest that is taken as it is.
    {"DiscreteChanceBelowLogFloor", 20, "", {-349.9999, 0, -2, 0.1, 0.5}},
    // The rate of the first destination, 0.5 + 0.1 t - 0.02 t^2, is below 0 at the events at 9 and 10.
    {"PolynomialRateBelowZero", 4, "deg=2,", {std::log(0.5), 0, 0.1, -0.02, -1.7, 0.1, 0.5, 0.001, 0.0001}},
};

INSTANTIATE_TEST_SUITE_P(All, HeldAtBound, testing::ValuesIn(held_models), testing::PrintToStringParamName());

}  // namespace
}  // namespace zub::test
