// The warning after a search whose stopping test passed short of the maximum of a log likelihood. A regressor
// of size 1e-8 keeps the gradient tiny while its coefficient is still far from its estimate; one Newton step
// from there gains half the score statistic of that regressor. References: R 4, anova(test = "Rao") between
// glm fits without and with the regressor (birthwt's age in a logit; lung's sex in the exponential model, a
// Poisson glm with the offset log(time)), and half of g'G^-1 g with the outer products G of the unit scores
// for ccov=1.

#include "support/scratch.h"

namespace zub::test {
namespace {

const std::string births = "nvar(dfile=birthwt.dat, LOW=c1, AGE=c2, WEIGHT=c3, SMOKE=c4, TINY=AGE*1e-8);\n";
const std::string lung =
    "nvar(dfile=lung.dat, Days=c1, Dead=c2, Female=c4, Ecog=c5, Tiny=Female*1e-8);\n"
    "edef(org=0, des=Dead, ts=0, tf=Days/100);\n";

std::string logit(const std::string& options, const std::string& age) {
  return births + "fml(" + options + ")=u=b0+b1*" + age + "+b2*WEIGHT+b3*SMOKE, fn=LOW*u-log(1+exp(u));\n";
}

const std::string warning =
    "Warning: convergence is doubtful: a Newton step would still raise the log likelihood by";

TEST(Estimation, WarnsWhenTheSearchStoppedShortOfTheMaximum) {
  struct Case {
    std::string script;
    std::string rise;
  };
  const Case cases[] = {
      {logit("mina=4", "TINY"), "0.7153"},
      {logit("mina=8", "TINY"), "0.7153"},
      {logit("mina=3, ccov=3", "TINY"), "0.7153"},
      {logit("mina=4, ccov=1", "TINY"), "0.8561"},
      {births + "qreg(mina=4)=LOW,TINY,WEIGHT,SMOKE;\n", "0.7153"},
      {lung + "rate(mina=4, xa(0,1)=Tiny,Ecog)=2;\n", "4.822"},
  };
  for (const auto& [script, rise] : cases) {
    const Outcome run = run_script(script);
    EXPECT_TRUE(run.succeeded()) << script;
    EXPECT_TRUE(run.out.shows({"Convergence reached", warning + " " + rise}, 1e-3)) << script;
  }
}

// Stopping tests that are too loose leave the search short of R's maximum, -111.4397, by about the rise that
// the warning predicts, whatever the scaling factor; a quadratic model of the likelihood is only that close.
TEST(Estimation, TheRiseIsInUnitsOfTheLogLikelihood) {
  for (const std::string options : {"mina=1, tols=0.3", "mina=1, tols=0.3, dscal=-0.01", "mina=4, tolg=5",
                                    "mina=7, dopt=0, tolsg=0.1", "mina=7, dopt=0, tolsg=0.1, dscal=-0.01"}) {
    const Outcome run = run_script(logit(options, "AGE"));
    ASSERT_TRUE(run.out.contains("Convergence reached")) << options;
    const double gap = -111.4397 - run.out.number_after("Log likelihood (final estimates):");
    EXPECT_NEAR(run.out.number_after(warning), gap, 0.1 * gap) << options;
  }
}

TEST(Estimation, ASoundFitOrAFunctionGetsNoWarning) {
  std::vector<std::string> scripts;
  for (const std::string algorithm : {"1", "2", "3", "4", "5", "6", "8"}) {
    scripts.push_back(logit("mina=" + algorithm, "AGE"));
  }
  scripts.push_back(births + "qreg=LOW,AGE,WEIGHT,SMOKE;\n");
  scripts.push_back(lung + "rate(mina=4, xa(0,1)=Female,Ecog)=2;\n");
  // Not a log likelihood, though it stops as short.
  scripts.push_back(births + "fmin(mina=4)=u=b0+b1*TINY+b2*WEIGHT+b3*SMOKE, fn=log(1+exp(u))-LOW*u;\n");
  for (const std::string& script : scripts) {
    const Outcome run = run_script(script);
    EXPECT_TRUE(run.out.contains("Convergence reached")) << script;
    EXPECT_TRUE(run.out.lacks("doubtful")) << script;
  }
}

// From the default start values, the Hessian of this Weibull model is not negative definite at any iteration
// of Newton I, which ends without convergence; Newton II reaches R's maximum (survreg, dist = "weibull").
TEST(Estimation, NamesNewtonTwoWhereNewtonOneEndsOnAnIndefiniteHessian) {
  const std::string pbc =
      "nvar(dfile=pbc.dat, Days=c1, Dead=c2, Age=c3, Logbili=c4, Edema=c5, Albumin=c6);\n"
      "edef(org=0, des=Dead, ts=0, tf=Days/365.25);\n";
  const std::string hint =
      "Warning: the Hessian is not negative definite where the search ended; mina=6 may converge.";
  const Outcome stuck = run_script(pbc + "rate(xa(0,1)=Age,Logbili,Edema,Albumin)=7;\n");
  EXPECT_TRUE(stuck.succeeded());
  EXPECT_TRUE(stuck.out.shows({"Convergence not reached", "Problem:", hint}));

  const Outcome newton_two = run_script(pbc + "rate(mina=6, xa(0,1)=Age,Logbili,Edema,Albumin)=7;\n");
  EXPECT_TRUE(newton_two.out.shows({"Convergence reached", "Maximum of log likelihood: -355.471"}));
  EXPECT_TRUE(newton_two.out.lacks("mina=6 may"));

  // A search that runs out of iterations on a concave likelihood gets no such line.
  const Outcome short_search = run_script(pbc + "rate(mxit=2, xa(0,1)=Age)=2;\n");
  EXPECT_TRUE(short_search.out.contains("Convergence not reached"));
  EXPECT_TRUE(short_search.out.lacks("mina=6 may"));
}

// Where the Hessian is singular, Newton II has no direction to follow either. A linear function has no
// minimum; the partial likelihood of a Cox model whose only event is alone in its risk set is 1 for every
// coefficient; a Weibull likelihood with its one event at the longest time rises without end as the shape
// grows, along a ridge that flattens.
TEST(Estimation, SaysWhereTheHessianIsSingularWhereTheSearchEnded) {
  Scratch folder;
  folder.write("three.dat", "1 0 1\n2 0 2\n3 1 3\n");
  const std::string three =
      "nvar(dfile=three.dat, Days=c1, Dead=c2, X=c3);\nedef(org=0, des=Dead, ts=0, tf=Days);\n";
  const std::string flat =
      "Warning: the Hessian is singular where the search ended: a parameter may not be identified, or the ";
  const std::string no_maximum = "log likelihood has no maximum.";
  struct Case {
    std::string script;
    std::string ending;
  };
  const Case cases[] = {
      {"fmin(mina=5)=fn=x+0*y;\n", "function has no minimum."},
      {"fmin(mina=6)=fn=x+0*y;\n", "function has no minimum."},
      {three + "rate(xa(0,1)=X)=1;\n", no_maximum},
      {three + "rate(mina=6, xa(0,1)=X)=1;\n", no_maximum},
      // Newton II ends nearer the start, where the ridge still curves: it gets no line.
      {three + "rate=7;\n", no_maximum},
  };
  for (const auto& [script, ending] : cases) {
    const Outcome run = folder.run(script);
    EXPECT_TRUE(run.out.shows({"Convergence not reached", "Problem:"})) << script;
    EXPECT_TRUE(run.out.contains(flat + ending)) << script;
    EXPECT_TRUE(run.out.lacks("mina=6 may")) << script;
  }
}

// Age in millions of years and the Karnofsky score in hundred-millionths of a point put 1e30 between the
// diagonal elements of the Hessian; the Newton search goes the same way as in the usual units. R 4, on the
// 214 cases of survival::lung with these three covariates: survreg(Surv(time, status) ~ I(age * 1e-6) +
// I(ph.karno * 1e8) + wt.loss, dist = "exponential") gives log likelihood -1073.6295 and the coefficients
// -15160.298, -1.29985e-10 and 0.00147149, with standard errors 9742.454, 6.43845e-11 and 0.00628300.
TEST(Estimation, TheNewtonSearchDoesNotDependOnTheUnitsOfTheCovariates) {
  const std::string data =
      "nvar(dfile=karnofsky.dat, Days=c1, Dead=c2, Age=c3, Karno=c4, Loss=c5, Aged=Age*1e-6, "
      "Karnofsky=Karno*1e8);\n"
      "edef(org=0, des=Dead, ts=0, tf=Days);\n";
  for (const std::string algorithm : {"5", "6"}) {
    const Outcome small =
        run_script(data + "rate(mina=" + algorithm + ", tfmt=-12.5, xa(0,1)=Aged,Karnofsky,Loss)=2;\n");
    EXPECT_TRUE(small.out.shows({"Convergence reached", "Maximum of log likelihood: -1073.63",
                                 "Aged 1.51603e+04 9.74245e+03", "Karnofsky -1.29985e-10 6.43845e-11",
                                 "Loss -1.47149e-03 6.28300e-03"}))
        << algorithm;
    const Outcome usual =
        run_script(data + "rate(mina=" + algorithm + ", tfmt=-12.5, xa(0,1)=Age,Karno,Loss)=2;\n");
    EXPECT_TRUE(usual.out.shows({"Convergence reached", "Maximum of log likelihood: -1073.63",
                                 "Age 1.51603e-02 9.74245e-03", "Karno -1.29985e-02 6.43845e-03"}))
        << algorithm;
  }
}

}  // namespace
}  // namespace zub::test
