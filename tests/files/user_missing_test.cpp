// User-missing values in the SPSS readers. The fixtures spss-missing.por and spss-missing.sav were written by
// pspp from spss-missing.sps; pspp (DISPLAY DICTIONARY), R haven (read_sav with user_na) and R foreign
// (read.spss of the portable file) name the same codes as missing. The values stay as the file holds them.

#include <string>

#include "support/scratch.h"

namespace zub::test {
namespace {

const std::string warnings[] = {
    "Warning: AGE has user-missing values, read as ordinary values: 98, 99.\n",
    "Warning: INCOME has user-missing values, read as ordinary values: -1, -2, 99999.99.\n",
    "Warning: RATE has user-missing values, read as ordinary values: 1 thru 2.5, -0.5.\n",
    "Warning: LOW has user-missing values, read as ordinary values: lowest thru 0.\n",
    "Warning: HIGH has user-missing values, read as ordinary values: 90 thru highest.\n",
    "Warning: SEX has user-missing values, read as ordinary values: \"NA\", \"DK\".\n",
    "Warning: TOWN has user-missing values, read as ordinary values: \"unknown\", \"none\".\n",
};

const std::string rows =
    "23  1200.500000  1.500000 -3  95  1 f  Kiel         \n"
    "98    -1.000000  2.500000  0 100  2 NA none         \n"
    "99 99999.990000 -0.500000  4   7  3 m  unknown      \n";

/// The sav fixture with its record of long strings' missing values written with one length for all the
/// codes of a variable, the other layout that the record has in files.
std::string with_one_length(std::string file) {
  const std::string per_code =
      std::string("\x21\0\0\0\x04\0\0\0town\x02\x08\0\0\0unknown \x08\0\0\0none    ", 37);
  const std::string one = std::string("\x1d\0\0\0\x04\0\0\0town\x02\x08\0\0\0unknown none    ", 33);
  const std::size_t at = file.find(per_code);
  return at == std::string::npos ? file : file.replace(at, per_code.size(), one);
}

TEST(UserMissing, BothReadersNameTheCodesOnceAndKeepTheValues) {
  const Scratch folder;
  folder.fetch("spss-missing.sav");
  const std::string one_length = with_one_length(folder.file("spss-missing.sav").str());
  ASSERT_NE(one_length, folder.file("spss-missing.sav").str());
  folder.write("one-length.sav", one_length);
  for (const std::string command :
       {"rspss=spss-missing.por", "rspss1=spss-missing.sav", "rspss1=one-length.sav"}) {
    const Outcome run = folder.run(command + ";\npdata=rows.dat;");
    ASSERT_TRUE(run.succeeded()) << command;
    for (const std::string& warning : warnings) {
      EXPECT_TRUE(run.out.contains(warning)) << command;
      EXPECT_EQ(run.out.str().find(warning), run.out.str().rfind(warning)) << command;
    }
    EXPECT_FALSE(run.out.contains("PLAIN has user-missing")) << command;
    EXPECT_EQ(folder.file("rows.dat").str(), rows) << command;
  }
}

TEST(UserMissing, WarnAlsoWhenConvertingToADataFile) {
  const std::pair<std::string, std::string> cases[] = {
      {"rspss(df=rows.dat)=spss-missing.por", "spss-missing.por"},
      {"rspss1(df=rows.dat)=spss-missing.sav", "spss-missing.sav"},
      {"rspss(df=rows.dat)=spss-small.por", "spss-small.por"},
      {"rspss1(df=rows.dat)=spss-small.sav", "spss-small.sav"},
  };
  for (const auto& [command, file] : cases) {
    const Scratch folder;
    const Outcome run = folder.run(command + ";");
    ASSERT_TRUE(run.succeeded()) << command;
    if (file.starts_with("spss-missing")) {
      for (const std::string& warning : warnings) EXPECT_TRUE(run.out.contains(warning)) << command;
    } else {  // spss-small.sps gives SCORE the code -99 and NAME the code "Bob"
      EXPECT_TRUE(
          run.out.contains("Warning: SCORE has user-missing values, read as ordinary values: -99.\n"));
      EXPECT_TRUE(
          run.out.contains("Warning: NAME has user-missing values, read as ordinary values: \"Bob\".\n"));
    }
  }
  // A file without user-missing values says nothing of them.
  EXPECT_FALSE(run_script("rspss1=spss-haven.sav;").out.contains("user-missing"));
}

}  // namespace
}  // namespace zub::test
