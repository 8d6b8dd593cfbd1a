// The likelihoods of the quantal response models against finite differences of their own values, and
// against the plain formulas that the fast forms replace.

#include "models/response/likelihoods.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace zub::models {
namespace {

/// A fixed sequence of numbers in [0, 1).
class Numbers {
 public:
  // A multiplicative generator modulo the prime 2^31 - 1. From a start that is no multiple of the
  // modulus the state never becomes 0, and the product stays below 2^46, well within a long long.
  // The first value is 4711 * 16807 / 2147483647 = 0.0369.
  double next() {
    state_ = (state_ * 16807) % 2147483647;
    return static_cast<double>(state_) / 2147483647.0;
  }

 private:
  // The fixed start makes every sample repeatable. Reordering the calls to next() in sample()
  // changes all the test data.
  long long state_ = 4711;
};

/// Three regressors and an intercept; one z-variable. Models that sum over cases get three waves each.
/// The regressors are doubles unless they are `floats`.
ResponseData sample(QuantalModel model, Index G, Index cases = 40, bool floats = false) {
  Numbers random;
  // The thresholds of an ordinal model take the place of an intercept, and in the conditional
  // logit a constant cancels within each case.
  const bool intercept = !is_ordinal(model) && model != QuantalModel::conditional_logit;
  const Index P = 3;
  const Index W = sums_over_cases(model) ? 3 : 1;
  ResponseData data{
      .model = model, .G = G, .K = P + intercept, .NPZ = has_multinomial_layout(model) ? 1 : 0, .NWave = W};
  const Index n = cases * W;
  data.x = NarrowRows(n, data.K);
  // Each observation holds one block of z-values for each category but the first.
  data.zd = Matrix(n, (G - 1) * data.NPZ);
  for (Index obs = 0; obs < n; ++obs) {
    if (intercept) data.x.set(obs, 0, 1);
    for (Index j = intercept; j < data.K; ++j) {
      const double value = 2 * random.next() - 1;
      // Rounding to float first gives values that a float holds exactly, which lets the rows stay
      // in their narrow form.
      data.x.set(obs, j, floats ? static_cast<float>(value) : value);
    }
    for (double& z : data.zd.row(obs)) z = random.next();
    // next() stays below 1, so the cut-off product runs from 0 to G - 1.
    data.k.push_back(static_cast<int>(random.next() * static_cast<double>(G)));
    data.w.push_back(0.5 + random.next());
    data.data_case.push_back(obs / W);
    data.wave.push_back(static_cast<int>(obs % W));
  }
  if (W > 1) {
    // One entry more than there are cases: case c covers the observations from case_begin[c] up
    // to, but not including, case_begin[c + 1].
    for (Index c = 0; c <= cases; ++c) data.case_begin.push_back(c * W);
    // A case has one weight, so its second and third wave take over that of the first.
    for (Index c = 0; c < cases; ++c) data.w[c * W + 1] = data.w[c * W + 2] = data.w[c * W];
  }
  return data;
}

// The parameters differ from each other and from zero, so that a mixed-up index shows in the
// derivatives. Thresholds have to descend, 1, 0, -1 for four categories, or a middle category gets
// a negative probability.
Array<double> point(const ResponseData& data) {
  Array<double> par(data.NParm());
  for (Index j = 0; j < std::ssize(par); ++j) par[j] = 0.3 * std::sin(static_cast<double>(j + 1));
  if (is_ordinal(data.model)) {
    for (Index k = 0; k + 1 < data.G; ++k) par[k] = 1.0 - static_cast<double>(k);
  }
  return par;
}

// The caller's side of evaluate(): the flags say what is wanted, and the gradient and the Hessian
// must have their size before the call. A failed evaluation is recorded as a test failure, so
// tests that expect one call the likelihood directly.
ModelSums evaluate(ResponseLikelihood& likelihood, std::span<const double> par, bool derivatives) {
  ModelSums sums{.LGrad = derivatives, .LSec = derivatives};
  if (derivatives) {
    sums.Grad.resize(likelihood.NParm());
    sums.hessian = SplitPackedSymmetric(likelihood.NParm());
  }
  EXPECT_FALSE(failed(likelihood.evaluate(par, sums)));
  return sums;
}

struct Case {
  const char* name;
  QuantalModel model;
  Index G;
};

// GoogleTest finds this by its name and builds the test names from it, so the names of the cases
// must be unique and made of letters, digits or underscores.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Derivatives : public testing::TestWithParam<Case> {};

// The value checks the gradient, and the gradient, thus confirmed, checks the Hessian; one pair of
// evaluations for each parameter serves both. The parameters are passed by value because they are
// shifted in place.
void expect_derivatives_of_value(ResponseLikelihood& likelihood, Array<double> par) {
  const ModelSums exact = evaluate(likelihood, par, true);
  constexpr double h = 1e-5;
  for (Index a = 0; a < std::ssize(par); ++a) {
    const double kept = par[a];
    par[a] = kept + h;
    const ModelSums up = evaluate(likelihood, par, true);
    par[a] = kept - h;
    const ModelSums down = evaluate(likelihood, par, true);
    // The kept value is put back instead of subtracting h again, which could leave a rounding
    // error for the next parameter.
    par[a] = kept;
    EXPECT_NEAR(exact.Grad[a], (up.FTmp - down.FTmp) / (2 * h), 1e-6 * (1 + std::abs(exact.Grad[a])))
        << "parameter " << a;
    // The loop covers both triangles, so that the access to the packed Hessian is tested in either
    // order of the indices.
    for (Index b = 0; b < std::ssize(par); ++b) {
      const double numerical = (up.Grad[b] - down.Grad[b]) / (2 * h);
      EXPECT_NEAR(exact.hessian(a, b), numerical, 1e-5 * (1 + std::abs(numerical))) << a << ", " << b;
    }
  }
}

TEST_P(Derivatives, AgreeWithFiniteDifferences) {
  const ResponseData data = sample(GetParam().model, GetParam().G);
  // The likelihood is a temporary that lives until the call returns, and data outlives it.
  expect_derivatives_of_value(*make_likelihood(data), point(data));
}

TEST_P(Derivatives, UnitGradientsAddUpToTheGradient) {
  const ResponseData data = sample(GetParam().model, GetParam().G);
  const auto likelihood = make_likelihood(data);
  const Array<double> par = point(data);
  ModelSums sums{.LGrad = true};
  sums.Grad.resize(likelihood->NParm());
  Array<double> total(likelihood->NParm());
  Index units = 0;
  // Units must arrive in order, numbered from 0. A unit's gradient may cover just a stretch of the
  // parameters, beginning at unit.first, and comes without its weight, which is applied here.
  sums.report_unit = [&](const UnitGradient& unit) {
    EXPECT_EQ(unit.unit, units++);
    for (Index j = 0; j < std::ssize(unit.gradient); ++j)
      total[unit.first + j] += unit.weight * unit.gradient[j];
  };
  ASSERT_FALSE(failed(likelihood->evaluate(par, sums)));
  EXPECT_EQ(sums.NOCUsed, units);
  for (Index j = 0; j < std::ssize(total); ++j) EXPECT_NEAR(total[j], sums.Grad[j], 1e-10);
}

// Regressors that are all floats are kept as floats, which must not change a bit of the sums.
TEST_P(Derivatives, FloatRegressorsGiveTheSumsOfTheirDoubles) {
  const ResponseData narrow = sample(GetParam().model, GetParam().G, 40, true);
  ResponseData wide = narrow;
  wide.x = NarrowRows(narrow.x.rows(), narrow.x.cols());
  // The 0.1 is overwritten at once by the loop below; it serves to switch the storage to doubles,
  // which then stays although the later values would all fit a float.
  wide.x.set(0, 0, 0.1);  // not a float: from here on doubles
  for (Index obs = 0; obs < narrow.x.rows(); ++obs) {
    for (Index j = 0; j < narrow.x.cols(); ++j) wide.x.set(obs, j, narrow.x(obs, j));
  }
  // Without these two checks the test could compare one storage form with itself and still pass.
  ASSERT_TRUE(narrow.x.narrow());
  ASSERT_FALSE(wide.x.narrow());

  const Array<double> par = point(narrow);
  const ModelSums from_floats = evaluate(*make_likelihood(narrow), par, true);
  const ModelSums from_doubles = evaluate(*make_likelihood(wide), par, true);
  // Converting a float to double is exact, so both runs do the same arithmetic and equality is
  // asked for without a tolerance.
  EXPECT_EQ(from_floats.FTmp, from_doubles.FTmp);
  EXPECT_EQ(from_floats.Grad, from_doubles.Grad);
  EXPECT_EQ(from_floats.hessian.Hess, from_doubles.hessian.Hess);
  EXPECT_EQ(from_floats.hessian.Diag, from_doubles.hessian.Diag);
}

INSTANTIATE_TEST_SUITE_P(QuantalModels, Derivatives,
                         testing::Values(Case{"BinaryLogit", QuantalModel::binary_logit, 2},
                                         Case{"BinaryProbit", QuantalModel::binary_probit, 2},
                                         Case{"OrdinalLogit", QuantalModel::ordinal_logit, 4},
                                         Case{"OrdinalProbit", QuantalModel::ordinal_probit, 3},
                                         Case{"MultinomialLogit", QuantalModel::multinomial_logit, 3},
                                         Case{"ConditionalLogit", QuantalModel::conditional_logit, 2}),
                         testing::PrintToStringParamName());

TEST(OrdinalModels, AProbabilityRaisedToItsFloorHasNoDerivatives) {
  for (const QuantalModel model : {QuantalModel::ordinal_logit, QuantalModel::ordinal_probit}) {
    SCOPED_TRACE(static_cast<int>(model));
    const ResponseData data = sample(model, 3);
    Array<double> par = point(data);
    // Thresholds out of order: the middle category has a probability below 0 for every observation.
    par[0] = -1;
    par[1] = 1;
    // An observation in the middle category now adds the logarithm of the floor, a constant. The
    // differences are 0 there, and the computed derivatives must be 0 as well instead of following
    // the formula for the unbounded probability.
    expect_derivatives_of_value(*make_likelihood(data), par);
  }
}

TEST(BinaryLogit, AtZeroEachObservationHasHalfAChance) {
  const ResponseData data = sample(QuantalModel::binary_logit, 2);
  const auto likelihood = make_likelihood(data);
  // With all parameters 0 every index is 0 and every probability 1/2. An observation then adds w
  // ln(1/2) to the value and w (k - 1/2) x to the gradient.
  const Array<double> zero(data.NParm());
  const ModelSums sums = evaluate(*likelihood, zero, true);
  double weight = 0;
  Array<double> gradient(data.NParm());
  for (Index obs = 0; obs < data.observations(); ++obs) {
    weight += data.w[obs];
    for (Index j = 0; j < data.K; ++j) gradient[j] += data.w[obs] * (data.k[obs] - 0.5) * data.x(obs, j);
  }
  EXPECT_NEAR(sums.FTmp, -weight * std::log(2.0), 1e-12);
  for (Index j = 0; j < data.K; ++j) EXPECT_NEAR(sums.Grad[j], gradient[j], 1e-12);
}

// Observations whose slope is 0 go to the sums past the batch, which then begins anew; the sums must be
// those of adding every observation directly, as when each observation's gradient is reported.
TEST(BinaryModels, BatchesGiveTheSumsOfAddingEachObservationAlsoAroundSlopesOfZero) {
  for (const QuantalModel model : {QuantalModel::binary_logit, QuantalModel::binary_probit}) {
    SCOPED_TRACE(static_cast<int>(model));
    ResponseData data = sample(model, 2, 300);
    // The coefficient of this regressor is 0.3 sin(2) = 0.273, so every seventh observation gets
    // an index near 273. Its probability rounds to 1, and where category 1 was observed the slope
    // vanishes. The regular spacing interrupts the batches again and again.
    for (Index obs = 3; obs < data.observations(); obs += 7) data.x.set(obs, 1, 1000);
    const auto likelihood = make_likelihood(data);
    const Array<double> par = point(data);
    const ModelSums batched = evaluate(*likelihood, par, true);
    ModelSums direct{.LGrad = true,
                     .LSec = true,
                     .Grad = Array<double>(data.NParm()),
                     .hessian = SplitPackedSymmetric(data.NParm())};
    // The callback does nothing; its presence alone makes the likelihood add observation by
    // observation.
    direct.report_unit = [](const UnitGradient&) {};
    ASSERT_FALSE(failed(likelihood->evaluate(par, direct)));
    EXPECT_EQ(batched.NOCUsed, data.observations());
    // Equality to the last bit requires that the batches add in the same order as the direct path.
    EXPECT_EQ(batched.FTmp, direct.FTmp);
    EXPECT_EQ(batched.Grad, direct.Grad);
    EXPECT_EQ(batched.hessian.Hess, direct.hessian.Hess);
    EXPECT_EQ(batched.hessian.Diag, direct.hessian.Diag);
  }
}

TEST(BinaryProbit, KeepsItsSlopeFarOut) {
  // At η = ±8 a bounded normal distribution function would be flat and give no gradient.
  ResponseData data{.model = QuantalModel::binary_probit, .G = 2, .K = 1};
  data.x = NarrowRows(1, 1);
  // A single regressor of 1 makes the parameter itself the index, and k = 0 asks for the upper
  // tail.
  data.x.set(0, 0, 1);
  data.k = {0};
  data.w = {1};
  data.data_case = {0};
  data.wave = {0};
  const auto likelihood = make_likelihood(data);
  // Here 1 - Φ(8) is about 6e-16, just a few times the spacing of doubles near 1, so subtracting
  // from 1 would lose nearly all digits. The tail has to be computed directly.
  const double eta[] = {8};
  const ModelSums sums = evaluate(*likelihood, eta, true);
  // ln(1 - Φ(8)) and its derivative -φ(8)/(1 - Φ(8)), the inverse of Mills's ratio.
  // R: pnorm(-8, log.p = TRUE), -dnorm(8) / pnorm(-8).
  EXPECT_NEAR(sums.FTmp, -35.0134371599, 1e-9);
  EXPECT_NEAR(sums.Grad[0], -8.121368112, 1e-8);
}

/// The conditional logit by brute force: all subsets of the waves of size j.
double enumerated_likelihood(const ResponseData& data, std::span<const double> beta) {
  double sum = 0;
  for (Index c = 0; c < data.cases(); ++c) {
    const Index first = data.case_begin[c], n = data.case_begin[c + 1] - first;
    Index j = 0;
    double chosen = 0;
    Array<double> eta(n);
    for (Index t = 0; t < n; ++t) {
      for (Index a = 0; a < data.K; ++a) eta[t] += data.x(first + t, a) * beta[a];
      // j counts the waves with a positive outcome, and chosen adds up their indices: the
      // logarithm of the numerator.
      if (data.k[first + t] == 1) {
        ++j;
        chosen += eta[t];
      }
    }
    // If none or all of the waves are positive there is a single subset of that size, the observed
    // one. The case would add ln 1 = 0.
    if (j == 0 || j == n) continue;
    double D = 0;
    // Each bit of the mask stands for a wave. With three waves and j = 2 the masks 3, 5 and 6
    // remain out of 8, and D sums their exponentials. The shift requires fewer than 32 waves.
    for (unsigned subset = 0; subset < (1u << n); ++subset) {
      if (std::popcount(subset) != j) continue;
      double s = 0;
      for (Index t = 0; t < n; ++t) {
        if (subset & (1u << t)) s += eta[t];
      }
      D += std::exp(s);
    }
    sum += data.w[first] * (chosen - std::log(D));
  }
  return sum;
}

TEST(ConditionalLogit, TheRecursionSumsEverySubset) {
  ResponseData data = sample(QuantalModel::conditional_logit, 2, 30);
  const auto likelihood = make_likelihood(data);
  const Array<double> beta = point(data);
  EXPECT_NEAR(evaluate(*likelihood, beta, false).FTmp, enumerated_likelihood(data, beta), 1e-10);
  Index informative = 0;
  for (Index c = 0; c < data.cases(); ++c) {
    // The factor 3 relies on sample() giving three waves to each case. Cases with one or two
    // positive waves are informative; the others must not be counted as used.
    const int positive = data.k[3 * c] + data.k[3 * c + 1] + data.k[3 * c + 2];
    informative += positive > 0 && positive < 3;
  }
  EXPECT_EQ(likelihood->NFLUsed(), informative);
}

TEST(MultivariateProbit, ProbabilitiesOfAllCategoriesAddUpToOne) {
  for (const CorrelationForm form : {CorrelationForm::correlation, CorrelationForm::triangular}) {
    ResponseData data = sample(QuantalModel::multivariate_probit, 3, 1);
    // The product rules converge slowly where the differences are strongly correlated; here they are not.
    data.integration = {.nhp = 20, .eps = 1e-8, .form = form};
    Array<double> par(data.NParm());
    // Category 0 is the reference; the other two have four coefficients each, an intercept and
    // three slopes, so the second block begins at 4. The remaining coefficients stay 0.
    par[0] = 1;     // the intercept of category 1
    par[4] = -0.5;  // that of category 2
    par[data.correlation_base()] = 0.3;
    double total = 0;
    for (Index k = 0; k < data.G; ++k) {
      // Each probability is integrated on its own, none as 1 less the others, so a total of 1 is a
      // real check. An empty result means that the integration failed and ends the test.
      const std::optional<double> P = multivariate_probit_probability(data, 0, k, par);
      ASSERT_TRUE(P);
      total += *P;
    }
    EXPECT_NEAR(total, 1, 1e-5);
  }
}

TEST(MultivariateProbit, AnErrorDifferenceWithoutVarianceFailsTheEvaluation) {
  ResponseData data = sample(QuantalModel::multivariate_probit, 2, 5);
  Array<double> par(data.NParm());
  // With unit variances a correlation of 1 leaves the difference of the two errors the variance 1
  // + 1 - 2 = 0, by which nothing can be standardized. The evaluation must report this instead of
  // returning a number.
  par[data.correlation_base()] = 1;
  const auto likelihood = make_likelihood(data);
  ModelSums sums;
  EXPECT_TRUE(failed(likelihood->evaluate(par, sums)));
}

// A probability counts as 1 when its logarithm exceeds -1e-6: for the logit from an index of 13.8155 on,
// for the probit from 4.7534 on (R: -log(expm1(1e-6)) and qnorm(exp(-1e-6))).
TEST(CertainPredictions, CountTheIndicesBeyondTheLinksThresholds) {
  // The values lie closely on both sides of the thresholds: 13.9 and 20 pass that of the logit,
  // which makes 2, while 4.8, 13.8, 13.9 and 20 pass that of the probit, which makes 4.
  const std::vector<double> indices{3.9, 4, 4.1, 4.7, 4.8, 13.8, 13.9, 20};
  for (const auto& [model, expected] :
       {std::pair{QuantalModel::binary_logit, 2}, {QuantalModel::binary_probit, 4}}) {
    for (const bool positive : {true, false}) {
      ResponseData data{.model = model, .K = 1};
      data.x = NarrowRows(std::ssize(indices), 1);
      // With the signs of the indices turned and the outcome set to 0, the predictions are equally
      // certain, so the counts must not change.
      for (Index i = 0; i < std::ssize(indices); ++i) data.x.set(i, 0, positive ? indices[i] : -indices[i]);
      data.k.assign(indices.size(), positive ? 1 : 0);
      const std::array<double, 1> slope{1};
      EXPECT_EQ(certain_predictions(data, slope), expected) << static_cast<int>(model) << positive;
    }
  }
}

}  // namespace
}  // namespace zub::models
