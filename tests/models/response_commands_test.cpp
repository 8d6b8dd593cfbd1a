// qreg, rmod and conj as users run them. Reference values: R 4 glm (binomial, logit and probit links) on
// birthwt; R optim (BFGS, with its numerical Hessian) on the ordinal probit likelihood of housing; R
// survival::clogit on infert as matched sets; R glm of the answers on items and patterns for the Rasch
// model; R lm.fit with isoreg and scipy SLSQP for the conjoint analyses of the ranked genotype means.

#include "support/scratch.h"

namespace zub::test {
namespace {

const std::string births = "nvar(dfile=birthwt.dat, Low=c1, Age=c2, Weight=c3, Smoke=c4);\n";
// Each record is a cell of a table with its count, so cwt=Count has to stay in force for the
// command that follows; without it each cell would weigh the same.
const std::string housing =
    "nvar(dfile=housing.dat, Content=c1, Medium=c2, High=c3, Contact=c4, Count=c5);\n cwt=Count;\n";
// The names with {3} stand for three waves in adjacent columns: Y1 to Y3 start at c1, Spont1 to
// Spont3 at c4, Induced1 to Induced3 at c7.
const std::string matched_sets = "nvar(dfile=matched_sets.dat, Y{3}=c1, Spont{3}=c4, Induced{3}=c7);\n";

TEST(Qreg, BinaryLogitWithStandardisedCoefficientsAndProbabilities) {
  const Scratch scratch;
  const Outcome run = scratch.run(births + "qreg(res=1, df=p.out, dzub=p.cf)=Low,Age,Weight,Smoke;");
  ASSERT_TRUE(run.succeeded());
  // The standardised line of Weight holds the coefficient, its exponential, the exponential for a
  // change of one standard deviation, and that deviation: exp(-0.0121) is about 0.988, and
  // exp(-0.0121 * 30.5794) about 0.69.
  EXPECT_TRUE(run.out.shows({"Intercept 1.3682 1.0143", "Age -0.0390 0.0327", "Weight -0.0121 0.0061",
                             "Smoke 0.6708 0.3259", "final estimates -111.4397", "Standardized coefficients",
                             "Weight -0.0121 0.9879 0.6899 30.5794"}));
  const Rows records = scratch.file("p.out").rows();
  ASSERT_EQ(records.size(), 189U);
  // A record holds case, wave, response, the three regressors, the probability of the observed
  // response, then those of 0 and 1. Here the response is 0, so the seventh number repeats the
  // eighth; in the last record it is 1, so the seventh repeats the ninth.
  EXPECT_TRUE(near(records[0], {1, 1, 0, 19, 182, 0, 0.8295, 0.8295, 0.1705}, 1e-4));
  EXPECT_TRUE(near(records[188], {189, 1, 1, 21, 130, 1, 0.4115, 0.5885, 0.4115}, 1e-4));
  EXPECT_TRUE(scratch.file("p.cf").contains("  PROB1    [10.4] = c9 ,\n"));
}

TEST(Qreg, ProbitsReachTheirMaximum) {
  const Outcome binary = run_script(births + "qreg(m=2)=Low,Age,Weight,Smoke;");
  ASSERT_TRUE(binary.succeeded());
  EXPECT_TRUE(
      binary.out.shows({"Intercept 0.8185 0.5965", "Smoke 0.4170 0.1969", "final estimates -111.3334"}));
  const Outcome run = run_script(housing + "qreg(m=4)=Content,Medium,High,Contact;");
  ASSERT_TRUE(run.succeeded());
  // An ordinal model has one Alpha fewer than categories, so the two here belong to a response of
  // three, and there is no separate intercept.
  EXPECT_TRUE(run.out.shows({"Alpha 1 0.0196 0.0594", "Alpha 2 -0.6910 0.0609", "Medium 0.3562 0.0637",
                             "High 0.7855 0.0758", "Contact 0.1682 0.0571", "final estimates -1767.7179"}));
}

// R: survival::clogit(chosen ~ a1 + a1:x + a2 + a2:x + z + strata(id)) on the alternatives as rows.
TEST(Qreg, MultinomialLogitWithValuesOfTheAlternatives) {
  const Outcome run = run_script(
      "nvar(dfile=choices.dat, Y=c1, X=c2, Z0=c3, Z1=c4, Z2=c5);\n"
      "qreg(m=5, nq=3)=Y,X,(Z0,Z1,Z2);");
  ASSERT_TRUE(run.succeeded());
  // Intercept and X have one coefficient for each category but the reference, (3 - 1) * 2 = 4. The
  // bracketed Z0, Z1, Z2 are one variable measured on each alternative and share a single
  // coefficient, the fifth, which has a dash in place of a category.
  EXPECT_TRUE(run.out.shows({"1 1 I Intercept -0.9389 0.6312", "2 1 X X 2.9887 1.3509",
                             "3 2 I Intercept 0.3705 0.5225", "4 2 X X 0.6581 1.2603",
                             "5 - Z1 Z0 0.5522 0.2561", "final estimates -79.5192"}));
}

TEST(Qreg, ConditionalLogitSkipsAMissingMember) {
  // One set lacks its third member (a response of -1); no case falls below pmin=, and the set stays in.
  const Outcome run =
      run_script(matched_sets + "qreg(m=7, nw=3)=Y1,Y2,Y3,Spont1,Spont2,Spont3,Induced1,Induced2,Induced3;");
  ASSERT_TRUE(run.succeeded());
  // 83 sets of three would give 249 observations; the missing member leaves 248.
  EXPECT_TRUE(run.out.shows({"Number of cases with valid data: 83", "Number of valid observations: 248",
                             "Number of cases used for likelihood: 83", "Spont1 1.9859 0.3524",
                             "Induced1 1.4090 0.3607", "final estimates -64.2022"}));
}

TEST(Qreg, CasesBelowPminAreLeftOutEverywhere) {
  // With pmin=3 the incomplete set goes, and its two members no longer count as observations.
  const Outcome run = run_script(
      matched_sets + "qreg(m=7, nw=3, pmin=3)=Y1,Y2,Y3,Spont1,Spont2,Spont3,Induced1,Induced2,Induced3;");
  ASSERT_TRUE(run.succeeded());
  // The 248 observations lose the two remaining members of the incomplete set, which gives 82 * 3
  // = 246. Wave 3 must show 82 as well, so that the descriptive tables and the likelihood rest on
  // the same cases.
  EXPECT_TRUE(run.out.shows({"Number of cases with valid data: 82", "Number of valid observations: 246",
                             "Wave 3 N 82.00 0.00 82.00", "Number of cases used for likelihood: 82"}));
}

TEST(Qreg, RefusesWhatItCannotEstimate) {
  struct Refusal {
    std::string command;
    std::string message;
  };
  // Several commands break more than one rule, so the expected message also fixes the order of the
  // checks: qreg(m=3)=Low has a response of two categories, yet the lack of parameters is reported
  // first.
  const Refusal refusals[] = {
      {"qreg(m=9)=Low,Age;", "Model: 9 -- not defined."},
      {"qreg(m=5)=Low,Age;", "Error: multinomial logit and probit models needs nq parameter."},
      {"qreg(m=7)=Low,Age;", "Error: this model needs at least two waves."},
      {"qreg(m=6, nq=21)=Low,Age;", "Error: max number of categories is 20."},
      {"qreg(m=8, nw=21)=Low,Age;", "Error: max number of waves is 20."},
      {"qreg(nw=2)=Low,Age,Smoke;", "Error: number of variables/waves is inconsistent."},
      {"qreg(nq=2)=Low,Age,(Smoke,Weight);", "Error: z variables only with m=5 or m=6."},
      {"qreg=Low,Age,(Smoke,Weight);", "Error: z variables only with m=5 or m=6."},
      {"qreg(m=5, nq=3)=Low,Age,(Age,Smoke,Weight);", "Error: nq=3 inconsistent with data."},
      {"qreg(ni=1)=Low;", "Error: no model parameters."},
      {"qreg(m=3)=Low;", "Error: no model parameters."},
      {"qreg(m=3)=Low,Age;", "Error: model requires three or more categories in dependent variable."},
      {"qreg=Age,Low;", "Error: model requires two categories in dependent variable."},
      {"qreg(maxcat=10)=Weight,Age;", "Possibly too many categories, current maximum is 10."},
      {"qreg=Zero,Age;", "Error: dependent variable has less than two categories."},
      {"qreg=Minus,Age;", "Error: insufficient number of cases."},
  };
  for (const Refusal& refusal : refusals) {
    // Zero is 0 in every case and so has a single category. Minus is -1 or -2, as Low is 1 or 0
    // with its sign turned and 1 taken off; negative responses are missing, so no case is left.
    const Outcome run = run_script(
        "nvar(dfile=birthwt.dat, Low=c1, Age=c2, Weight=c3, Smoke=c4, Zero=0*c1, Minus=0-c1-1);\n" +
        refusal.command);
    EXPECT_TRUE(run.failed_with(refusal.message)) << refusal.command;
  }
}

TEST(Qreg, SeparatedDataEndWithoutConvergence) {
  // Every case up to 20 has Y=0 and every later one Y=1, so the likelihood keeps growing with the
  // slope and has no finite maximum to converge to.
  const Outcome run = run_script("nvar(noc=40, X=case, Y=gt(case,20));\n qreg=Y,X;");
  EXPECT_TRUE(run.out.contains("Convergence not reached"));
  EXPECT_TRUE(run.out.lacks("Convergence reached"));
}

TEST(Qreg, WarnsOfSeparatedCategories) {
  // 1, 2, 3 | 3, 4, 5: only the two cases at 3 overlap, so the likelihood of the four others grows
  // towards 1 as the slope does. Where the categories overlap widely, no case is fitted with certainty.
  const std::string warning = "Warning: observations fitted with a probability of almost 1: 4";
  for (const char* model : {"1", "2"}) {
    // gt(case,3) takes 1 off cases 4 to 6, so case 4 moves to X=3 and meets case 3 with the other
    // response.
    const Outcome run =
        run_script(std::string("nvar(noc=6, X=case-gt(case,3), Y=gt(case,3));\n qreg(m=") + model + ")=Y,X;");
    EXPECT_TRUE(run.out.contains(warning)) << model;
  }
  // The ones at 2, 5 and 7 lie among zeros at 1, 3, 4, 6 and 8, so no slope can fit a case with
  // near certainty.
  const Outcome overlapping =
      run_script("nvar(noc=8, X=case, Y=eq(case,2)+eq(case,5)+eq(case,7));\n qreg=Y,X;");
  ASSERT_TRUE(overlapping.succeeded());
  EXPECT_TRUE(overlapping.out.lacks("Warning"));
}

TEST(Qreg, CorrelatedProbitsGiveValuesAndTheirCorrelations) {
  const Scratch scratch;
  // E enters both Y1 and Y2, which correlates the two responses. G adds two indicators and so
  // takes the values 0, 1 and 2 that nq=3 asks for. The data are random draws, so the checks below
  // look at labels and structure and not at estimates.
  const Outcome run = scratch.run(
      "nvar(noc=150, X1=rd, X2=rd, E=rdn, Y1=lt(X1+0.5*E,0.5), Y2=lt(X2+0.5*E+0.5*rdn,0.5),"
      " G=lt(rd,0.4)+lt(rd,0.4+0.3*X1));\n"
      "qreg(m=8, nw=2, ppar=par.out)=Y1,Y2,X1,X2;\n"
      "qreg(m=6, nq=3, df=p.out)=G,X1;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.shows({"Model: simultaneous binary probit.", "Algorithm 8", "Control of integration (nhp): 6",
                     "Type of parameterization: 1", "W 2 X1", "Sigma 2, 1",
                     "Estimated correlation matrix written to: par.out", "Model: multivariate probit.",
                     "Sigma 3, 2", "Data (150 records) written to: p.out"}));
  EXPECT_TRUE(scratch.file("par.out").contains("#     1.0000 "));
  // The probabilities of the three categories, after the case, wave, response, regressor and the observed
  // one.
  for (const Numbers& record : scratch.file("p.out").rows()) {
    ASSERT_EQ(record.size(), 8U);
    // Probabilities printed with four decimals are each off by up to 0.00005, so three of them can
    // miss 1 by 0.00015 through rounding alone.
    EXPECT_NEAR(record[5] + record[6] + record[7], 1, 2e-4);
  }
}

TEST(Rmod, ReachesTheMaximumOfTheJointLikelihood) {
  const Scratch scratch;
  std::string items;
  // The patterns 0 0 0 and 1 1 1 are absent: a respondent with no or only positive answers would
  // have no finite estimate in the joint likelihood.
  const std::pair<const char*, int> patterns[] = {{"0 0 1", 5}, {"0 1 0", 3}, {"0 1 1", 7},
                                                  {"1 0 0", 2}, {"1 0 1", 4}, {"1 1 0", 6}};
  for (const auto& [pattern, count] : patterns) {
    for (int i = 0; i < count; ++i) items += std::string(pattern) + "\n";
  }
  scratch.write("items.dat", items);
  const Outcome run = scratch.run(
      "nvar(dfile=items.dat, A=c1, B=c2, C=c3);\n rmod(df=patterns.out, ppar=par.out)=A,B,C;\n"
      "rmod(mina=7)=A,B,C;");
  // The nine parameters are three for the items and one for each of the six patterns.
  EXPECT_TRUE(run.out.shows({"Number of variables: 3", "Number of patterns: 6", "Algorithm 4: BFGS",
                             "Number of model parameters: 9", "Algorithm 8: CES"}));
  EXPECT_TRUE(near(scratch.file("patterns.out").rows(),
                   {{0, 0, 1, 5}, {0, 1, 0, 3}, {0, 1, 1, 7}, {1, 0, 0, 2}, {1, 0, 1, 4}, {1, 1, 0, 6}}));
  const Numbers estimates = scratch.file("par.out").column(0);
  ASSERT_EQ(estimates.size(), 9U);
  // Only differences of the item parameters are identified.
  EXPECT_NEAR(estimates[1] - estimates[0], 0.66938031, 1e-4);
  // B and C are both answered with 1 in 16 of the 27 records, A in 12, so B and C must differ from
  // A by the same amount.
  EXPECT_NEAR(estimates[2] - estimates[0], 0.66938031, 1e-4);
}

TEST(Rmod, RefusesAnswersOtherThanZeroAndOne) {
  const std::string data = "nvar(noc=30, A=lt(rd,0.5), B=2*lt(rd,0.5), C=case%7, D=case%2);\n";
  // B is 0 or 2, so it fails the check of the values; A and D hold nothing but 0 and 1, and the
  // next run is stopped by maxcat=1 instead.
  EXPECT_TRUE(run_script(data + "rmod=A,B;").failed_with("Error: all values must be 0 or 1."));
  const Outcome many = run_script(data + "rmod(maxcat=1)=A,D;");
  EXPECT_TRUE(many.failed_with("Possibly too many categories, current maximum is 1."));
  EXPECT_TRUE(many.out.contains("Can't create distribution of categories of variables."));
}

const std::string profiles = "nvar(dfile=profiles.dat, Rank=c1, Litter=c2, Mother=c3);\n";

TEST(Conj, FitsTheRanksByOneConstrainedFitOrByAlternation) {
  const Scratch scratch;
  const Outcome run = scratch.run(profiles +
                                  "conj(ptab=design.out)=Rank,Litter,Mother;\n"
                                  "conj(alg=2, mxit=5, pres=res.out)=Rank,Litter,Mother;");
  ASSERT_TRUE(run.succeeded());
  // Litter and Mother have four categories each and the first of each is the reference, so the
  // parameters are 1 + 3 + 3 = 7.
  EXPECT_TRUE(
      run.out.shows({"Algorithm 1", "Number of parameters: 7", "Final norm of least squares residuals 0.6466",
                     "Const - 1.1556", "Litter 2 -0.2194", "Litter 4 0.0023", "Mother 4 -0.5444"}));
  // mxit=5 ends the alternation early; these figures belong to the fifth iteration and change with
  // the limit.
  EXPECT_TRUE(run.out.shows({"Performed 5 iterations", "Final stress 0.398146", "Const - 9.9332",
                             "Litter 3 -3.2474", "Mother 4 -7.0756"}));
  const Rows design = scratch.file("design.out").rows();
  ASSERT_EQ(design.size(), 16U);
  EXPECT_EQ(design[0][0], 1);       // the constant
  EXPECT_EQ(design[0].size(), 8U);  // and the rank
  EXPECT_EQ(scratch.file("res.out").rows().size(), 16U);
}

TEST(Conj, WithoutConstantThePartWorthsOfEachAttributeSumToZero) {
  // Ten decimals are needed for the sums below: with four, rounding alone could move a sum of four
  // coefficients by 0.0002, far more than the tolerance of 1e-8.
  const Outcome run = run_script(profiles + "conj(alg=2, ni=1, mxit=3, tfmt=16.10)=Rank,Litter,Mother;");
  ASSERT_TRUE(run.succeeded());
  const Numbers litter = run.out.after("Category  Coefficient").numbers_after("Litter");
  double litter_sum = 0, mother_sum = 0;
  for (const std::string& line : run.out.after("Category  Coefficient").lines()) {
    if (line.find(" Litter ") != std::string::npos) litter_sum += Text(line).numbers_after("Litter").back();
    if (line.find(" Mother ") != std::string::npos) mother_sum += Text(line).numbers_after("Mother").back();
  }
  // A row of the table has two numbers after the attribute, its category and its coefficient. This
  // makes sure that back() above took the coefficient.
  EXPECT_EQ(litter.size(), 2U);
  EXPECT_NEAR(litter_sum, 0, 1e-8);
  EXPECT_NEAR(mother_sum, 0, 1e-8);
}

// In these balanced profiles the part-worths without a constant differ from those with one by a shift within
// each attribute, so the fit, taken at the ranks' mean, and its stress are the same.
TEST(Conj, WithoutConstantTheStressIsThatOfTheFitWithOne) {
  const auto summary = [](const Outcome& run) {
    return Numbers{run.out.number_after("Final stress:"), run.out.numbers_after("Estimated rank order")[0]};
  };
  const Outcome with = run_script(profiles + "conj(alg=2, mxit=4, tfmt=12.8)=Rank,Litter,Mother;");
  const Outcome without = run_script(profiles + "conj(alg=2, mxit=4, ni=1, tfmt=12.8)=Rank,Litter,Mother;");
  ASSERT_TRUE(with.succeeded() && without.succeeded());
  EXPECT_TRUE(near(summary(without), summary(with), 1e-6));
  // Part-worths that sum to zero carry no level of their own, so in balanced profiles the fit
  // would average 0 if it were not raised to the mean of the ranks.
  EXPECT_NEAR(summary(without)[1], with.out.numbers_after("Original rank order")[0], 1e-8);

  // Ranks that are a sum of part-worths are met at once, and the stress ends the iterations.
  const Outcome exact =
      run_script("nvar(noc=12, A=1+case%3, B=1+case%2, Rank=3*A+B);\n conj(alg=2, ni=1)=Rank,A,B;");
  // A is 1 to 3 and B is 1 or 2, so 3*A+B gives 4, 5, 7, 8, 10 and 11, an exact sum of
  // part-worths. No mxit= is set, so the count of 0 comes from the stress and not from a limit.
  EXPECT_TRUE(exact.out.shows({"Performed 0 iterations"}));
}

TEST(Conj, TiedRanksKeepEqualTargetsWhenAsked) {
  const Scratch scratch;
  const Outcome run = scratch.run(
      "nvar(noc=12, A=1+case%3, B=1+case%2, Rank=1+floor(case/2));\n"
      "conj(alg=2, opt=1, pres=res.out)=Rank,A,B;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.contains("Handling ties: preserved."));
  const Rows rows = scratch.file("res.out").rows();
  ASSERT_EQ(rows.size(), 12U);
  // The columns: profile, the two categories, rank, target and fit.
  int ties = 0;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    // The file keeps the order of the cases, in which equal ranks are neighbours, so comparing
    // each row with the next finds every tie.
    if (rows[i][3] != rows[i + 1][3]) continue;
    ++ties;
    EXPECT_NEAR(rows[i][4], rows[i + 1][4], 1e-10);
  }
  // 1+floor(case/2) pairs cases 2 and 3, 4 and 5, up to 10 and 11, which makes five ties. Without
  // this check the loop would pass even if it had found none to compare.
  EXPECT_GE(ties, 5);
}

TEST(Conj, TakesItsOwnIterationLimit) {
  const Outcome run =
      run_script(profiles + "conj(alg=2, mxit=0)=Rank,Litter,Mother;\n conj(alg=2)=Rank,Litter,Mother;");
  // With mxit=0 the stress is that of the starting fit, above the 0.398146 reached after five
  // iterations. The second command must go back to 50 and not inherit the 0 of the first.
  EXPECT_TRUE(run.out.shows({"Max number of iterations: 0", "Performed 0 iterations", "Final stress 0.598603",
                             "Max number of iterations: 50"}));
}

TEST(Conj, WarnsWhereThePartWorthsAreNotDetermined) {
  // A second copy of an attribute: only the sum of the two copies' part-worths is fixed.
  const std::string twice = "nvar(dfile=profiles.dat, Rank=c1, Litter=c2, Mother=c3, Again=c3);\n";
  const std::string warning = "Warning: design matrix is rank deficient; the part-worths are not determined.";
  // One command for each algorithm, the second also without a constant, since each has to notice
  // the deficiency.
  for (const char* command : {"conj=Rank,Mother,Again;", "conj(alg=2, ni=1)=Rank,Litter,Mother,Again;"}) {
    const Outcome run = run_script(twice + command);
    ASSERT_TRUE(run.succeeded()) << command;
    EXPECT_TRUE(run.out.contains(warning)) << command;
  }
  // Leaving out the constant must not count as a deficiency by itself, so the same options on
  // distinct attributes have to stay silent.
  for (const char* command : {"conj=Rank,Litter,Mother;", "conj(alg=2, ni=1)=Rank,Litter,Mother;"})
    EXPECT_TRUE(run_script(profiles + command).out.lacks("Warning")) << command;
}

TEST(Conj, NeedsAnAttribute) {
  // The message counts the ranks too: two variables mean the ranks and one attribute, and Rank
  // alone falls short.
  EXPECT_TRUE(run_script(profiles + "conj=Rank;")
                  .failed_with("Error: need at least two variables on right-hand side."));
}

}  // namespace
}  // namespace zub::test
