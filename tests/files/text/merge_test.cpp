// emerge. The expected records are written out by hand.

#include "support/scratch.h"

namespace zub::test {
namespace {

// In the brackets the first pair of columns is the key in the merged file and the second pair the
// key in in.txt. The key of m2.txt thus sits in columns 3 and 4.
TEST(Emerge, AppendsTheMatchingRecords) {
  const Scratch folder;
  // Both a2 records of in.txt receive the first a2 record of m1.txt, and "a2 again" is never
  // appended. The record "b" ends before column 2, where the key ends, so it is skipped: five are
  // read and four written.
  folder.write("in.txt", "a1 x\na2 y\na2 z\nb\na4 w\n");
  folder.write("m1.txt", "a1 one\na2 two\na2 again\na3 three\n");
  folder.write("m2.txt", "..a2\n..a4\n");
  const std::pair<std::string, std::string> cases[] = {
      {"", "a1 x a1 one      \na2 y a2 two ..a2 \na2 z a2 two ..a2 \na4 w        ..a4 \n"},
      {",sepc=none,m=10", "a1 xa1 one0000\na2 ya2 two..a2\na2 za2 two..a2\na4 w000000..a4\n"},
      {",sepc=t", "a1 x\ta1 one\t    \t\na2 y\ta2 two\t..a2\t\na2 z\ta2 two\t..a2\t\na4 w\t      \t..a4\t\n"},
  };
  // Where a file has no match, its field is filled to the usual width so that later fields stay
  // aligned: a4 gets six fill characters for m1.txt, zeros in the second case and blanks in the
  // others.
  for (const auto& [options, expected] : cases) {
    // The matched figures count records of in.txt, so a2 counts twice for each file.
    const Outcome run =
        folder.run("emerge(df=out.txt,mf=m1.txt[1,2,1,2],m2.txt[3,4,1,2]" + options + ")=in.txt;");
    EXPECT_EQ(folder.file("out.txt").str(), expected) << options;
    EXPECT_TRUE(
        run.out.shows({"Read 5 records from: in.txt", "Read 4 records from: m1.txt matched: 3",
                       "Read 2 records from: m2.txt matched: 3", "4 records written to: out.txt",
                       "Warning: skipped 1 records from in.txt", "that have record length less than 2."}))
        << options;
  }
}

TEST(Emerge, RefusesKeysThatDoNotFitOrAreNotSorted) {
  // The first definition for m2.txt takes its key from other columns of in.txt than the one for
  // m1.txt. The next pairs three columns with two. With -2147483648 as first column, the width of
  // the key does not fit in an int.
  const std::pair<std::string, std::string> cases[] = {
      {"mf=m1.txt[1,2,1,2],m2.txt[1,2,2,3]", "Error in key definitions."},
      {"mf=m1.txt[1,3,1,2]", "Error in key definitions."},
      {"mf=m1.txt[-2147483648,3,1,2]", "Error in key definitions."},
      {"mf=m1.txt[1,2,1,2],len=1", "Inconsistent with key definitions."},
      {"mf=m2.txt[1,2,1,2]", "Error: m2.txt not sorted in ascending order.\nCheck records 1 and 2."},
      {"mf=empty.txt[1,2,1,2]", "Error: can't read from empty.txt."},
      {"sepc=none", "Error: need at least one file for merging."},
  };
  for (const auto& [options, message] : cases) {
    const Scratch folder;
    folder.write("in.txt", "a1\na3\n");
    folder.write("m1.txt", "a1\n");
    folder.write("m2.txt", "a2\na1\na3\n");
    folder.write("empty.txt", "");
    folder.write("out.txt", "old\n");
    EXPECT_TRUE(folder.run("emerge(df=out.txt," + options + ")=in.txt;").failed_with(message)) << options;
    // A refused command must leave an existing output file as it was.
    EXPECT_EQ(folder.file("out.txt").str(), "old\n") << options;
  }
  // Records that were merged before the fault came to light are not put in the old file's place.
  const Scratch folder;
  // The short record "b" is skipped but still counted, so a3 and a2 are records 3 and 4.
  folder.write("in.txt", "a1\nb\na3\na2\n");
  folder.write("m1.txt", "a1\n");
  folder.write("out.txt", "old\n");
  EXPECT_TRUE(folder.run("emerge(df=out.txt,mf=m1.txt[1,2,1,2])=in.txt;")
                  .failed_with("Error: in.txt not sorted in ascending order.\nCheck records 3 and 4."));
  EXPECT_EQ(folder.file("out.txt").str(), "old\n");
}

}  // namespace
}  // namespace zub::test
