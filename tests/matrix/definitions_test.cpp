// Matrices on their way from and to files and the data matrix.

#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(Mdef, ReadsFilesWithCommentsAndAnySeparators) {
  const Scratch scratch;
  // The byte 1a ends the data, so 8 9 10 must not be read. The comment and the blank line do not
  // count as records.
  scratch.write("2020.dat", "# heading\r\n1, 2\t3\r\n\r\n 4;5 6 7\r\n\x1a\n8 9 10\n");
  const Outcome run = scratch.run("mdeff(A)=2020.dat;\n mpr(A)=a;\n mdef(B,3,2)=2020.dat;\n mpr(B)=b;");
  EXPECT_TRUE(near(scratch.file("a").rows(), {{1, 2, 3}, {4, 5, 6}}));
  // Given dimensions take the first two columns of each record and fill the missing third row with
  // zeros, with a warning.
  EXPECT_TRUE(near(scratch.file("b").rows(), {{1, 2}, {4, 5}, {0, 0}}));
  EXPECT_TRUE(run.out.contains("Warning: 2020.dat contains only 2 data records."));
}

TEST(Mdef, ReadsLinesOfAnyLength) {
  // The sum 6000 and the row count 2 together show that no line of 3000 numbers was cut or split.
  const Outcome run = run_script(
      "mdefc(2,3000,1,A);\n mpr(A)=wide;\n mdeff(B)=wide;\n mnorm1(B,R);\n mnrow(B,N);\n mcath(R,N,R);\n "
      "mpr(R);");
  EXPECT_TRUE(near(run.out.rows(), {{6000, 2}}));
}

TEST(Mdef, ReadsBackTheInfinitiesAndUndefinedValuesThatMprWrites) {
  const Scratch scratch;
  // A*1e308*10 overflows to infinity, and infinity minus infinity is undefined.
  scratch.run(
      "mdef(A,1,2)=1,2;\n mexpr(A*1e308*10,B);\n mexpr(B-B,C);\n mcath(B,C,D);\n mpr(D)=d;\n"
      "mdeff(E)=d;\n mpr(E)=e;");
  EXPECT_TRUE(scratch.file("d").contains("inf"));
  // Compared as text, because an undefined value is unequal even to itself.
  EXPECT_EQ(scratch.file("e").str(), scratch.file("d").str());
}

TEST(Mdef, NamesTheEntryThatAFileLacks) {
  const Scratch scratch;
  scratch.write("ragged", "1 2 3\n4 5\n6 7 8\n");
  scratch.write("words", "one two\n");
  // The first line sets three columns, so the short second line lacks (2,3). Unlike a missing row,
  // a gap inside a record is an error, with or without given dimensions.
  EXPECT_TRUE(scratch.run("mdeff(A)=ragged;").failed_with("Error: can't read entry (2,3)."));
  EXPECT_TRUE(scratch.run("mdef(A,3,3)=ragged;").failed_with("Error: can't read entry (2,3)."));
  EXPECT_TRUE(
      scratch.run("mdeff(A)=words;").failed_with("Error: file words does not contain readable data."));
  EXPECT_TRUE(scratch.run("mdeff(A)=absent;").failed_with("Error: can't open data file: absent"));
}

TEST(Mdef, RefusesANumberOutOfRangeAndLeavesTheMatricesAsTheyWere) {
  // A double ends near 1.8e308. The last list also has one number too many, but the range error in
  // (2,2) must still be reported.
  const std::pair<const char*, const char*> lists[] = {
      {"1,1)=1e400", "(1,1)"},
      {"1,1)=-1e400", "(1,1)"},
      {"1,2)=1,1e400", "(1,2)"},
      {"2,2)=1,2,3,-1e999,5", "(2,2)"},
  };
  for (const auto& [list, entry] : lists) {
    const Scratch scratch;
    const std::string rest = list;
    // Z exists beforehand and must keep its 7; N does not and must stay out of the listing of the
    // final mdef.
    const Outcome run = scratch.run("ierr;\n mdef(Z,1,1)=7;\n mdef(Z," + rest + ";\n mdef(N," + rest +
                                    ";\n mpr(Z)=z;\n mdef;");
    EXPECT_TRUE(run.out.contains("Error: number out of range in entry " + std::string(entry) + ".\n"))
        << list;
    // A list that cannot be read as numbers must not be taken for a file name.
    EXPECT_FALSE(run.out.contains("can't open")) << list;
    EXPECT_TRUE(near(scratch.file("z").rows(), {{7}})) << list;
    EXPECT_FALSE(run.out.contains("\nN ")) << list;
  }
}

TEST(Mdef, CopiesTheCurrentCases) {
  const Scratch scratch;
  // tsel leaves the cases 2, 3 and 5, with G equal to 0, 1 and 1. Without a list the columns come
  // as G, X; a list sets its own order, and surplus rows and columns are zero. Block 2 holds the
  // cases 3 and 5. The failing mdef comes last because there is no ierr to continue after it.
  const Outcome run = scratch.run(
      "nvar(noc=5, G=gt(case,2), X=case);\n dblock=G;\n tsel=ne(X,1)&ne(X,4);\n"
      "mdef(A);\n mpr(A)=all;\n mdef(A,4,3)=X,G;\n mpr(A)=listed;\n mdefb(A,2);\n mpr(A)=block;\n "
      "mdef(A)=1,2;");
  EXPECT_TRUE(near(scratch.file("all").rows(), {{0, 2}, {1, 3}, {1, 5}}));
  EXPECT_TRUE(near(scratch.file("listed").rows(), {{2, 0, 0}, {3, 1, 0}, {5, 1, 0}, {0, 0, 0}}));
  EXPECT_TRUE(near(scratch.file("block").rows(), {{1, 3}, {1, 5}}));
  EXPECT_TRUE(run.failed_with("Error in matrix dimensions."));
}

TEST(Mdef, SaysThatAFileCannotBeOpenedBeforeItLacksDimensions) {
  // Both commands lack dimensions as well, so the search for "dimensions" proves which fault is
  // reported first.
  const Outcome run =
      run_script("ierr;\n$\"mkdir folder\";\nnvar(noc=2, X=case);\nmdef(A)=folder;\nmdef(A)=missing;");
  EXPECT_TRUE(run.out.contains("Error: can't open data file: folder\n"));
  EXPECT_TRUE(run.out.contains("Error: can't open data file: missing\n"));
  EXPECT_TRUE(run.out.lacks("dimensions"));
}

TEST(Mdef, ListsWhatMfreeLeaves) {
  const Outcome run = run_script("mdef(A,1,2)=1,2,3;\n mdefi(3,4,B);\n mfree(A);\n mdef;\n mfree;\n mdef;");
  EXPECT_TRUE(run.out.contains("Warning: data list contains more than 2 entries."));
  // B directly below the rule shows that A is gone, and the line after it shows that mfree without
  // a name removes the rest.
  EXPECT_TRUE(
      run.out.contains("-\nB                   0     3      4    mdefi(3,4,B)\nmdef: no matrices defined."));
}

TEST(Mnvar, MakesADataMatrixOnlyOnce) {
  // The refused mnvar(A+1) must leave no data matrix behind, or the first mnvar(A) would fail too.
  // dstat then shows minimum, maximum and mean: 1, 8 and 4 for the column 1,3,8.
  const Outcome run =
      run_script("ierr;\n mdef(A,3,2)=1,2, 3,4, 8,9;\n mnvar(A+1);\n mnvar(A);\n mnvar(A);\n dstat;");
  EXPECT_TRUE(
      run.out.shows({"Error: can't save variable definitions.", "Error: a data matrix already exists.",
                     "A1 1.0000 8.0000 4.0000", "A2 2.0000 9.0000 5.0000"}));
}

TEST(Mpr, WritesHeadersIntervalsAndFiles) {
  const Scratch scratch;
  // The comma and parentheses inside the quoted heading must not split the arguments. B is
  // undefined, and its failed mpr must leave the earlier contents of out in place.
  const Outcome run = scratch.run(
      "mfmt=4.1;\n mpr(<1,2>,\"Two (rows), here\")=out;\n mpra([1,2])=out;\n mpr1a([3,4])=out;\n "
      "mpr(B)=out;");
  EXPECT_EQ(scratch.file("out").str(), "Two (rows), here\n 1.0 \n 2.0 \n 1.0  2.0 \n[ 3.0  4.0 ]\n");
  EXPECT_TRUE(run.failed_with("Error in command: mpr(B)=out"));
  EXPECT_TRUE(scratch.run("mpra(1)=no/folder;").failed_with("Error: can't append to output file: no/folder"));
  // On Linux /dev/full can be opened but refuses every write, so the error can only appear when
  // writing.
  EXPECT_TRUE(scratch.run("mpr(1)=/dev/full;").failed_with("Error: can't write: /dev/full"));
}

TEST(MatrixWords, OthersAreUnknownCommands) {
  EXPECT_TRUE(run_script("mfoo(1);").failed_with("Unknown command: mfoo(1)"));
  // The format needs a decimal part, as in mfmt=4.1; without one the word is not recognised.
  EXPECT_TRUE(run_script("mfmt=12;").failed_with("Unknown command: mfmt=12"));
}

}  // namespace
}  // namespace zub::test
