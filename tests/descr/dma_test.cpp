/*
 * Runs the dma command on small tables and checks both the printed eigenvalues and the files of
 * vectors, loadings and scores. Principal components and factors are tested on data simple enough
 * for hand calculation, correspondence analysis and dual scaling on a table of counts. File values
 * go through a helper that drops signs, so those comparisons concern sizes only. The last test
 * covers tables that must be refused.
 */
#include <cmath>

#include "descr/fixture.h"

namespace zub::test {
namespace {

/// The signs of vectors are arbitrary.
Rows magnitudes(const Text& text) {
  Rows rows = text.rows();
  for (Numbers& row : rows) {
    for (double& value : row) value = std::abs(value);
  }
  return rows;
}

/// Eye colour by hair colour in Caithness (Fisher 1940).
Table caithness() {
  return Table("A=c1, B=c2, C=c3, D=c4, E=c5",
               "326 38 241 110 3\n688 116 584 188 4\n343 84 909 412 26\n98 48 403 681 85\n");
}

// Two variables with the variance 5/3 and the correlation 0.6: the components are their sum and difference.
TEST(Dma, ComponentsAndFactorsOfData) {
  const Table table("X=c1, Y=c2", "1 2\n2 1\n3 4\n4 3\n");
  // The covariance is 1, so the eigenvalues are 5/3 + 1 = 2.6667 and 5/3 - 1 = 0.6667; for
  // correlations they are 1.6 and 0.4. A loading is the root of the eigenvalue times 0.7071.
  // 19.3333 is (30 + 28) / 3, from the sums of squares and products of the uncentred data.
  const Outcome run =
      table.with("dma(opt=2, ns=1, df=vectors)=scores;\n dma(alg=3, df=loadings)=factors;\n dma(alg=9);");
  EXPECT_TRUE(run.out.shows(
      {"2.6667 80.00", "0.6667 20.00", "1.6000 80.00", "0.4000 20.00", "Algorithm 1", "19.3333"}));
  EXPECT_TRUE(near(magnitudes(table.file("vectors")), {{0.7071}, {0.7071}}));
  EXPECT_TRUE(near(magnitudes(table.file("scores")), Rows(4, {1.4142})));
  EXPECT_TRUE(near(magnitudes(table.file("loadings")), Rows(2, {0.8944, 0.4472})));
  EXPECT_TRUE(near(magnitudes(table.file("factors")), Rows(4, {1.0954, 0.5477})));
  EXPECT_TRUE(table.with("dma(alg=2);").failed_with("need a symmetric input matrix"));
}

TEST(Dma, ALowerTriangleServesAsMatrix) {
  // Only the 0.6 below the diagonal counts. If the 0 above it were used, the eigenvalues would
  // both be 1 instead of 1.6 and 0.4.
  const Table table("X=c1, Y=c2", "1 0\n0.6 1\n");
  const Outcome run = table.with("dma(alg=2, prn=1, fmt=6.2);\n dma(alg=4, df=loadings);");
  EXPECT_TRUE(run.out.shows({"Cross-product matrix", "1.6000 80.00", "Eigenvectors"}));
  EXPECT_TRUE(near(magnitudes(table.file("loadings")), Rows(2, {0.8944, 0.4472})));
}

// Reference values: MASS::corresp of R.
TEST(Dma, CorrespondenceAnalysisAndDualScalingOfAWideTable) {
  const Table table = caithness();
  const Outcome run = table.with("dma(alg=6, prn=1, df=rows)=columns;\n dma(alg=5);");
  EXPECT_TRUE(
      run.out.shows({"Sum 1455.0000 286.0000 2137.0000 1391.0000 118.0000 5387.0000", "0.4464 0.1992 86.56",
                     "Algorithm 5", "1.0000 1.0000", "0.4464 0.1992", "0.1735 0.0301"}));
  const Rows rows = magnitudes(table.file("rows"));
  const Rows columns = magnitudes(table.file("columns"));
  ASSERT_EQ(rows.size(), 4);
  ASSERT_EQ(columns.size(), 5);
  // The columns are the share of the total, 1315 / 5387 = 0.2441, then two principal and two
  // standard coordinates. They differ by the canonical correlation: 1.5743 * 0.4464 = 0.7027.
  EXPECT_TRUE(near(rows[3], {0.2441, 0.7027, 0.1339, 1.5743, 0.7720}));
  EXPECT_TRUE(near(columns[4], {0.0219, 1.0944, 0.2864, 2.4518, 1.6514}));
  // The scores of dual scaling are the standard coordinates over the root of the total.
  EXPECT_NEAR(magnitudes(run.out.after("Algorithm 5").after("Col ")).back()[2], 2.4518 / std::sqrt(5387),
              1e-4);
}

TEST(Dma, ThePlotCommandsRunAlsoWithoutASecondDimension) {
  const Table table = caithness();
  // A and B alone give a table with two columns, which has just one dimension besides the trivial
  // one.
  for (const std::string variables : {"A,,E", "A,B"}) {
    EXPECT_TRUE(table.with("dma(alg=6, v=" + variables + ", pcf=map);\n cf=map;").succeeded());
    EXPECT_TRUE(table.file("map.ps").contains("(R4)"));
  }
}

TEST(Dma, RefusesImproperTables) {
  const Table table("A=c1, B=c2, Zero=0*c1", "1 2\n3 4\n");
  EXPECT_TRUE(table.with("dma(alg=5);").failed_with("zero row or column"));
  EXPECT_TRUE(table.with("dma(alg=6);").failed_with("zero row or column"));
  EXPECT_TRUE(table.with("dma(alg=6, v=A);").failed_with("invalid table"));
}

}  // namespace
}  // namespace zub::test
