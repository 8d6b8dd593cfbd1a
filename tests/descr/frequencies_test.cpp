/*
 * Checks the frequency commands: freq1 and freq on a handful of records, freq2 on a cross table
 * with its measures of association. The cross table is built as one record per cell, so its counts
 * take effect only when a command names them as case weights with cwt. The last test uses
 * degenerate and independent tables, where the command has to succeed without printing the
 * measures.
 */
#include "descr/fixture.h"

namespace zub::test {
namespace {

/// Eye colour by hair colour in Caithness (Fisher 1940), a record for each cell.
std::string caithness() {
  const int cells[4][5] = {
      {326, 38, 241, 110, 3}, {688, 116, 584, 188, 4}, {343, 84, 909, 412, 26}, {98, 48, 403, 681, 85}};
  std::string records;
  // Row and column come from one index: i = 7 gives row 1, column 2 and the record "1 2 584".
  for (int i = 0; i < 20; ++i) {
    records += std::to_string(i / 5) + " " + std::to_string(i % 5) + " " +
               std::to_string(cells[i / 5][i % 5]) + "\n";
  }
  return records;
}

TEST(Freq, TruncatesAndOrdersTheValues) {
  // Truncation goes towards zero: 1.7, 1.2 and 1 all count as 1, and -1.5 as -1, not -2. Together
  // A and B form three combinations, one more than maxcat=2 allows.
  const Table table("A=c1, B=c2", "1.7 5\n1.2 4\n-1.5 5\n1 5\n");
  const Outcome run = table.with("freq1=A,B;\n freq(df=out)=B,A;");
  EXPECT_TRUE(run.out.contains("Index    A  Frequency   Pct   Cumulated   Pct\n" + std::string(46, '-') +
                               "\n    1   -1       1.00  25.00       1.00  25.00\n"
                               "    2    1       3.00  75.00       4.00 100.00\n" +
                               std::string(46, '-') + "\nSum              4.00 100.00\n"));
  EXPECT_TRUE(near(table.file("out").rows(),
                   {{1, 4, 1, 1, 25, 1, 25}, {2, 5, -1, 1, 25, 2, 50}, {3, 5, 1, 2, 50, 4, 100}}));
  EXPECT_TRUE(table.with("freq(maxcat=2)=A,B;").failed_with("Max number of categories is too small."));
  EXPECT_TRUE(table.with("freq2=A;").failed_with("exactly two variables"));
}

// Reference values: R, with chisq.test, loglin and the definitions of the measures.
TEST(Freq2, MeasuresOfAssociation) {
  const Table table("Eyes=c1, Hair=c2, Reversed=-c2, Count=c3", caithness());
  // Each cell shows its count and its percentages of the total, row and column: 326 is 6.05 of
  // 5387, 45.40 of 718 and 22.41 of 1455. Phi is the root of 1240.039 / 5387, and V divides it by
  // the root of 3, the smaller number of categories less one.
  EXPECT_TRUE(table.with("cwt=Count;\n freq2(sc=1)=Eyes,Hair;")
                  .out.shows({"0 326.00 38.00 241.00 110.00 3.00 718.00",
                              "6.05 0.71 4.47 2.04 0.06 13.33",
                              "45.40 5.29 33.57 15.32 0.42",
                              "22.41 13.29 11.28 7.91 2.54",
                              "Total 1455.00 286.00 2137.00 1391.00 118.00 5387.00",
                              "less than 5 elements: 2 10.0",
                              "Degrees of freedom 12",
                              "Pearson 1240.0390",
                              "likelihood ratio 1218.3140",
                              "Phi 0.4798",
                              "V 0.2770",
                              "Contingency coefficient 0.4326",
                              "Lambda X dependent 0.1951",
                              "Lambda Y dependent 0.1437",
                              "Lambda symmetric 0.1708",
                              "Tau X dependent 0.0797",
                              "Tau Y dependent 0.0794",
                              "coeff X dependent 0.0845",
                              "coeff Y dependent 0.0864",
                              "tau-b 0.3682",
                              "tau-c 0.3504",
                              "Gamma 0.5009",
                              "D X dependent 0.3756",
                              "D Y dependent 0.3609"}));
  // Negating the hair codes reverses their order, so the ordinal measures change sign and keep
  // their size.
  EXPECT_TRUE(table.with("cwt=Count;\n freq2(sc=1)=Eyes,Reversed;")
                  .out.shows({"tau-b -0.3682", "tau-c -0.3504", "Gamma -0.5009", "-0.3756", "-0.3609"}));
  EXPECT_TRUE(table.with("freq2(sc=0.9)=Eyes,Hair;").out.lacks("Contingency measures"));
}

TEST(Freq2, TablesWithoutMeasuresStillSucceed) {
  const Table table("A=c1, B=c2, One=1+0*c1", "0 0\n0 1\n1 0\n1 1\n");
  // One has a single category. With A as weight the records with A = 0 count nothing, so a row is
  // empty. In the last case each cell holds 1, exactly the expected 2 * 2 / 4, so chi-square is 0
  // and its probability 1.
  const std::pair<const char*, const char*> cases[] = {
      {"freq2(sc=1)=One,B;", "less than two categories in: One"},
      {"cwt=A;\n freq2(sc=1)=A,B;", "Can't calculate Chi-square."},
      {"freq2(sc=1)=A,B;", "Prob:                                   1.0000"},
  };
  for (const auto& [commands, message] : cases) {
    const Outcome run = table.with(commands);
    EXPECT_TRUE(run.succeeded());
    EXPECT_TRUE(run.out.contains(message));
    EXPECT_TRUE(run.out.lacks("Phi"));
  }
}

}  // namespace
}  // namespace zub::test
