// rspss1 and wspss1. The fixtures were written by pspp (spss-small.sav, compressed, and spss-small-plain.sav,
// from spss-small.sps) and by R haven (spss-haven.sav); the values that pspp-convert reads from them are the
// expectations.

#include <string>

#include "support/scratch.h"

namespace zub::test {
namespace {

const std::string small_rows =
    " 1           2.500000   3000000000 Anna         \n"
    " 2          -0.125000           -7 Bob          \n"
    " 3          -5.000000 123456789012 Christopher  \n"
    " 4 10000000000.000000            0              \n";

TEST(ReadSystem, TakesTheFilesOfPeers) {
  const std::pair<std::string, std::string> cases[] = {
      {"spss-small.sav", small_rows},
      {"spss-small-plain.sav", small_rows},
      {"spss-haven.sav",
       " 5.100000 setosa          1 \n 4.900000 versicolor     -5 \n-5.000000 virginica  300000 \n"},
  };
  for (const auto& [file, rows] : cases) {
    const Scratch folder;
    const Outcome run = folder.run("rspss1=" + file + ";\npdata=rows.dat;");
    ASSERT_TRUE(run.succeeded()) << file;
    EXPECT_EQ(folder.file("rows.dat").str(), rows) << file;
  }
  const Outcome run = run_script("rspss1=spss-haven.sav;");
  EXPECT_TRUE(run.out.shows({"SEPAL_LE 3 8 9.6", "SPECIES 1 10", "COUNT 3 5 6.0"}));
}

TEST(ReadSystem, ListsValueLabelsAndConverts) {
  const Scratch folder;
  const Outcome run = folder.run("rspss1(noc=2,msys=-1,dvar=labels.txt,df=rows.dat)=spss-small.sav;\ndata;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Value labels: 6 records written to labels.txt", "2 records written to rows.dat",
                             "No data matrix defined"}));
  EXPECT_EQ(folder.file("labels.txt").str(),
            "Value labels found in: spss-small.sav\n\n"
            "           1  one\n"
            "           2  two\n"
            "ID \n" +
                std::string(70, '-') + "\n");
  EXPECT_EQ(folder.file("rows.dat").str(),
            " 1  2.500000 3000000000 Anna         \n"
            " 2 -0.125000         -7 Bob          \n");
}

/// The file with the 4 bytes at `offset` replaced.
std::string patched(std::string file, std::size_t offset, std::string_view bytes) {
  return file.replace(offset, bytes.size(), bytes);
}

TEST(ReadSystem, UsesTheHeader) {
  const Scratch folder;
  folder.fetch("spss-small.sav");
  const std::string file = folder.file("spss-small.sav").str();
  folder.write("big-endian.sav", patched(file, 64, std::string("\0\0\0\2", 4)));
  EXPECT_TRUE(folder.run("rspss1=big-endian.sav;").failed_with("Probably not an SPSS sav file."));
  // A bias of 50 instead of 100: the codes 101 to 104 of the identifiers become 51 to 54.
  folder.write("bias.sav", patched(file, 84, std::string("\0\0\0\0\0\0\x49\x40", 8)));
  EXPECT_TRUE(folder.run("rspss1=bias.sav;\npdata(keep=ID)=ids.dat;").succeeded());
  EXPECT_EQ(folder.file("ids.dat").str(), "51 \n52 \n53 \n54 \n");
}

TEST(ReadSystem, LeavesNothingOfADamagedFile) {
  for (const std::string name : {"spss-small.sav", "spss-small-plain.sav"}) {
    const Scratch folder;
    folder.fetch(name);
    const std::string whole = folder.file(name).str();
    for (std::size_t length = 0; length < whole.size(); length += 13) {
      folder.write("cut.sav", whole.substr(0, length));
      const Outcome run = folder.run("ierr;\nrspss1=cut.sav;\ndata;");
      if (!run.out.contains("Created a data matrix"))
        EXPECT_TRUE(run.out.contains("No data matrix defined")) << length;
    }
  }
}

}  // namespace
}  // namespace zub::test
