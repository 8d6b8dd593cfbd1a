// rspss1 and wspss1. The fixtures were written by pspp (spss-small.sav, compressed, and spss-small-plain.sav,
// from spss-small.sps) and by R haven (spss-haven.sav); the values that pspp-convert reads from them are the
// expectations.

#include <cstring>
#include <iterator>
#include <sstream>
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

TEST(ReadSystem, ChoosesStorageThatHoldsTheMissingValueCode) {
  const std::pair<std::string, std::string> cases[] = {
      {"-5", "COUNT 3 5 6.0"}, {"-9999999", "COUNT 3 5 8.0"}, {"0.5", "COUNT 3 8"}, {"-1e11", "COUNT 3 8"}};
  for (const auto& [msys, count] : cases) {
    EXPECT_TRUE(run_script("rspss1(msys=" + msys + ")=spss-haven.sav;").out.shows({count})) << msys;
  }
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
      if (!run.out.contains("Created a data matrix")) {
        EXPECT_TRUE(run.out.contains("No data matrix defined")) << length;
      }
    }
  }
  // The string NAME, 12 characters in two elements, made wider than its elements or the format hold.
  const Scratch folder;
  folder.fetch("spss-small.sav");
  const std::string whole = folder.file("spss-small.sav").str();
  for (const std::string& width : {std::string("\x11\0\0\0", 4), std::string("\0\x01\0\0", 4)}) {
    std::string wide = whole;
    wide.replace(wide.find("NAME    ") - 20, 4, width);
    folder.write("wide.sav", wide);
    const Outcome run = folder.run("ierr;\nrspss1=wide.sav;\ndata;");
    EXPECT_TRUE(run.out.shows({"Error: can't read next dictionary entry.", "No data matrix defined"}));
  }
}

TEST(ReadSystem, WarnsWhenTheFileHoldsFewerCasesThanItsHeaderAnnounces) {
  const Scratch folder;
  folder.fetch("spss-small-plain.sav");
  const std::string whole = folder.file("spss-small-plain.sav").str();
  const std::string warning = "Warning: the file holds only 3 of the 4 records that its header announces.";
  folder.write("cut.sav", whole.substr(0, whole.size() - 5 * 8));  // without the last case of 5 elements
  for (const std::string options : {"", "(df=rows.dat)"}) {
    const Outcome run = folder.run("rspss1" + options + "=cut.sav;");
    ASSERT_TRUE(run.succeeded()) << options;
    EXPECT_TRUE(run.out.shows({"Number of cases 4", "Read 3 records.", warning})) << options;
  }
  for (const std::string command : {"rspss1=spss-small-plain.sav;", "rspss1(noc=3)=spss-small-plain.sav;"})
    EXPECT_TRUE(folder.run(command).out.lacks("Warning: the file holds")) << command;
}

/// The words of each line.
std::vector<std::vector<std::string>> words_of(const Text& text) {
  std::vector<std::vector<std::string>> result;
  for (const std::string& line : text.lines()) {
    std::istringstream words(line);
    result.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
  }
  return result;
}

TEST(ReadSystem, KeepsTheWholeCasesBeforeACut) {
  // The data of the compressed files, from the end of the dictionary on, in blocks of 8 codes, each followed
  // by the 8-byte elements that its codes call for:
  //   spss-small.sav  65 fd fd fd fe 66 fd 5d, 4 elements; fd fe 67 ff fd fd fd 68, 4; fd 64 fe fe 0 0 0 0, 1
  //   spss-haven.sav  fd fd fe 65 0 0 0 0, 2; fd fd fd ff 0 0 0 0, 3; ff fd fd fd fc 0 0 0, 3
  //   ids.sav         65 66 67 fc fc fc fc fc
  // spss-small-plain.sav holds 4 cases of 5 elements.
  struct Cut {
    std::string file;
    int data_bytes;  ///< kept after the dictionary
    int whole_cases;
    bool inside;  ///< whether the file then ends inside a case
  };
  const Cut cuts[] = {
      {"spss-small.sav", 32, 1, true},         // between the codes of a case and its bytes
      {"spss-small.sav", 40, 1, true},         // between two blocks, inside a case
      {"spss-small.sav", 44, 1, true},         // inside a block of codes
      {"spss-small.sav", 68, 2, true},         // inside an element of a string
      {"spss-small.sav", 92, 3, true},         // inside an element of a number
      {"spss-haven.sav", 24, 1, false},        // between two blocks and two cases
      {"spss-haven.sav", 28, 1, true},         // inside a block of codes
      {"spss-haven.sav", 80, 2, true},         // before the last element
      {"spss-small-plain.sav", 40, 1, false},  // between two cases
      {"spss-small-plain.sav", 100, 2, true},  // inside an element
      {"spss-small-plain.sav", 152, 3, true},  // before the last element
      {"ids.sav", 2, 2, false},                // inside the block that holds the end of the data
  };
  const Scratch folder;
  ASSERT_TRUE(folder.run("nvar(noc=3, Id=case);\nwspss1=ids.sav;").succeeded());
  const std::string end_of_dictionary("\xe7\x03\0\0\0\0\0\0", 8);
  for (const Cut& cut : cuts) {
    const std::string label = cut.file + " " + std::to_string(cut.data_bytes);
    const std::string whole = cut.file == "ids.sav" ? folder.file(cut.file).str()
                                                    : read_file(project_path("tests/data/" + cut.file)).str();
    folder.write("whole.sav", whole);
    ASSERT_TRUE(folder.run("rspss1=whole.sav;\npdata=whole.dat;").succeeded()) << label;
    folder.write("cut.sav", whole.substr(0, whole.find(end_of_dictionary) + 8 + cut.data_bytes));
    const Outcome run = folder.run("rspss1=cut.sav;\npdata=rows.dat;\nclear;\nrspss1(df=d.dat)=cut.sav;");
    ASSERT_TRUE(run.succeeded()) << label;
    const std::string cases = std::to_string(cut.whole_cases);
    EXPECT_TRUE(run.out.shows(
        {"Read " + cases + " records", "and " + cases + " cases", cases + " records written to d.dat"}))
        << label;
    const std::string warning = "Warning: the file ends inside record " +
                                std::to_string(cut.whole_cases + 1) + "; the record is not used.";
    EXPECT_EQ(run.out.contains(warning), cut.inside) << label;
    // The cases kept are the first of the whole file, in the data matrix and in the df= file alike.
    std::vector<std::vector<std::string>> expected = words_of(folder.file("whole.dat"));
    expected.resize(cut.whole_cases);
    EXPECT_EQ(words_of(folder.file("rows.dat")), expected) << label;
    EXPECT_EQ(words_of(folder.file("d.dat")), expected) << label;
  }
}

TEST(ReadSystem, StillRefusesAnEndOfTheDataInsideACase) {
  // The code of the system-missing value of case 3 in spss-small.sav made the code for the end of the data.
  const Scratch folder;
  folder.fetch("spss-small.sav");
  std::string file = folder.file("spss-small.sav").str();
  file[1019 + 40 + 3] = '\xfc';
  folder.write("ended.sav", file);
  for (const std::string options : {"", "(df=rows.dat)"}) {
    const Outcome run = folder.run("ierr;\nrspss1" + options + "=ended.sav;\ndata;");
    EXPECT_TRUE(run.out.shows({"Error: data stream ends with incomplete record.", "No data matrix defined"}))
        << options;
  }
}

/// The bytes of a written file from the end of its dictionary on: the record type 999, its filler, then
/// the data.
std::string data_of(const std::string& file) {
  const std::string end_of_dictionary("\xe7\x03\0\0\0\0\0\0", 8);
  return file.substr(file.find(end_of_dictionary) + 8);
}

std::string as_double(double value) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value,
              8);  // the tests run on machines that put the least significant byte first
  return bytes;
}

TEST(WriteSystem, CompressesTheCases) {
  const Scratch folder;
  const Outcome three = folder.run("nvar(noc=1, A=0*case, B=case-100, C=case+150);\nwspss1=three.sav;");
  ASSERT_TRUE(three.succeeded());
  EXPECT_EQ(data_of(folder.file("three.sav").str()), std::string("\x64\x01\xfb\xfc\xfc\xfc\xfc\xfc", 8));
  folder.run(
      "nvar(noc=1, A=case-101, B=case+151, C<8>=case/2, D=case, E=case, F=case, G=case, "
      "H=case);\nwspss1=eight.sav;");
  EXPECT_EQ(data_of(folder.file("eight.sav").str()), std::string("\xfd\xfd\xfd\x65\x65\x65\x65\x65", 8) +
                                                         as_double(-100) + as_double(152) + as_double(0.5));
}

TEST(WriteSystem, DescribesStringsInElements) {
  const Scratch folder;
  folder.write("s.dat", "abcdefghijklmnopqrst\n");
  ASSERT_TRUE(folder.run("nvar(dfile=s.dat, S(\"7 chars\")=str(1,20));\nwspss1=s.sav;").succeeded());
  const std::string file = folder.file("s.sav").str();
  const std::string first(std::string("\2\0\0\0\x14\0\0\0\1\0\0\0\0\0\0\0", 16) +
                          std::string("\0\x14\1\0", 4) + std::string("\0\x14\1\0", 4) + "S       " +
                          std::string("\7\0\0\0", 4) + "7 chars ");
  const std::string continuation(std::string("\2\0\0\0\xff\xff\xff\xff\0\0\0\0\0\0\0\0", 16) +
                                 std::string("\0\x14\1\0", 4) + std::string("\0\x14\1\0", 4) + "S       ");
  EXPECT_EQ(file.substr(176, first.size() + 2 * continuation.size()), first + continuation + continuation);
  EXPECT_EQ(data_of(file), std::string("\xfd\xfd\xfd\xfc\xfc\xfc\xfc\xfc", 8) + "abcdefghijklmnopqrst    ");
}

TEST(WriteSystem, IsReadBackByPeersAndItself) {
  const Scratch folder;
  folder.write("v.dat",
               "0.3333333333333333 1e-300 1.7e308 -0.1 9007199254740993 5e-324 123456.789\n"
               "3000000000 -7 0 1 2 3 4\n");
  const Outcome run = folder.run(
      "nvar(dfile=v.dat, A<8>[-24.16]=c1, B<8>[-24.16]=c2, C<8>[-24.16]=c3, D<8>[-24.16]=c4, "
      "E<8>[-24.16]=c5, F<8>[-24.16]=c6, Group_Size<8>[-24.16]=c7, Group_Sizes<8>[-24.16]=c1);\n"
      "pdata=before.dat;\nwspss1=v.sav;\nclear;\nrspss1(fmt=-24.16)=v.sav;\npdata=after.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.contains("Group_Sizes is written as Group_S1"));
  EXPECT_EQ(folder.file("after.dat").str(), folder.file("before.dat").str());
  EXPECT_TRUE(folder.shell("pspp-convert v.sav v.csv").succeeded());  // it shows names in small letters
  EXPECT_TRUE(folder.file("v.csv").contains("group_si,group_s1"));
  EXPECT_TRUE(folder.file("v.csv").contains("3000000000,-7,0,1,2,3,4,3000000000"));
}

}  // namespace
}  // namespace zub::test
