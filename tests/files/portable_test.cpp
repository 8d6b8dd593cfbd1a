// rspss and wspss. The fixture spss-small.por was written by pspp from spss-small.sps, in lines that end
// with CR LF; the values that pspp-convert reads from it are the expectations.

#include <string>

using namespace std::string_literals;

#include "support/scratch.h"

namespace zub::test {
namespace {

// The rows that pdata writes for the four cases of the fixture, shared by the tests that read it
// in different line layouts. The columns are ID (2 wide), SCORE (18 with 6 decimals), BIG (12) and
// NAME (12), each followed by a blank. The -5 in case 3 stands for a system missing value, which
// the msys option replaces in a later test. BIG exceeds 32 bits in cases 1 and 3, and the name of
// case 4 is empty.
const std::string small_rows =
    " 1           2.500000   3000000000 Anna         \n"
    " 2          -0.125000           -7 Bob          \n"
    " 3          -5.000000 123456789012 Christopher  \n"
    " 4 10000000000.000000            0              \n";

TEST(ReadPortable, TakesTheFileOfAPeer) {
  const Scratch folder;
  const Outcome run = folder.run("rspss=spss-small.por;\npdata=rows.dat;");
  ASSERT_TRUE(run.succeeded());
  // The width of SCORE comes from its longest value: 10000000000.000000 has 18 characters. ID,
  // with values up to 4, is stored in one byte, while BIG needs eight.
  EXPECT_TRUE(run.out.shows({"Number of variables 4", "Number of string variables 1",
                             "Number of system missing values 1", "ID 3 1 2.0 spss(0)",
                             "SCORE Test score [points] 3 8 18.6", "BIG 3 8 12.0", "NAME First name 1 12",
                             "Created a data matrix with 4 variables and 4 cases"}));
  EXPECT_EQ(folder.file("rows.dat").str(), small_rows);
}

TEST(ReadPortable, ChoosesStorageAndWidthFromTheValues) {
  const Scratch folder;
  folder.fetch("spss-small.por");
  // vsel leaves out case 1, and msys puts -1000 where case 3 has its missing value. The format 8.1
  // goes to SCORE, the variable with fractions, and not to the whole numbers. A value too long for
  // it is written in full, as in the last row, and pushes the rest of that row to the right.
  const Outcome run = folder.run("rspss(msys=-1000,vsel=gt(ID,1),fmt=8.1)=spss-small.por;\npdata=rows.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"SCORE Test score [points] 3 8 8.1", "Selected: 3",
                             "Created a data matrix with 4 variables and 3 cases"}));
  EXPECT_EQ(folder.file("rows.dat").str(),
            " 2     -0.1           -7 Bob          \n"
            " 3  -1000.0 123456789012 Christopher  \n"
            " 4 10000000000.0            0              \n");
}

TEST(ReadPortable, ConvertsToADataFileWithItsDescriptions) {
  const Scratch folder;
  // Only three cases are taken, so the long SCORE of case 4 does not count and the width falls
  // from 18 to 9. With df the cases go to d.dat and no data matrix is made.
  const Outcome run = folder.run(
      "rspss(noc=3,df=d.dat,dvar(fn=2,p=5)=v.dat,arcd(zoo=a.zoo,vdf=v.dat)=a.arc)=spss-small.por;\ndata;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"3 records written to d.dat", "Record length without EOL characters: 39 bytes",
                             "No data matrix defined"}));
  EXPECT_EQ(folder.file("d.dat").str(),
            " 1  2.500000   3000000000 Anna         \n"
            " 2 -0.125000           -7 Bob          \n"
            " 3 -5.000000 123456789012 Christopher  \n");
  // Offsets follow from the widths plus one blank each: 2+1 gives 3 for SCORE, 3+9+1 gives 13 for
  // BIG, 13+12+1 gives 26 for NAME. Value labels are indented lines under their variable. The
  // option p=5 adds parts of NAME with at most five characters: 5, 5 and 2 at offsets 26, 31 and
  // 36.
  EXPECT_EQ(folder.file("v.dat").str(),
            "# variable description file based on: spss-small.por\n"
            "ID          2    0    2    \n"
            "    1 one\n"
            "    2 two\n"
            "SCORE       2    3    9.6  Test score [points]\n"
            "BIG         2   13   12    \n"
            "NAME        2   26  -12    First name\n"
            " Anna the first\n"
            "NAME00      2   26   -5    First name, part 00\n"
            "NAME01      2   31   -5    First name, part 01\n"
            "NAME02      2   36   -2    First name, part 02\n");
  // The record length of 40 is the 39 bytes of a row and its line end. The seven variables are the
  // four of the file and the three parts of NAME, and 11 is the number of lines in v.dat.
  EXPECT_EQ(folder.file("a.arc").str(),
            "a.zoo\n"
            "  2 d.dat                1     40        3      7\n"
            "999 v.dat                2      0       11      0\n");
}

TEST(ReadPortable, ReadsOtherLineEnds) {
  const Scratch folder;
  folder.fetch("spss-small.por");
  const std::string lines = folder.file("spss-small.por").str();
  std::string short_lines;
  // A line of the fixture is 80 characters with CR LF, hence steps of 82. Trailing blanks are cut
  // off, and a line of blanks becomes empty, since npos + 1 is 0. The reader has to restore these
  // blanks, as they can belong to a string or to the header.
  for (std::size_t at = 0; at < lines.size(); at += 82) {
    const std::string line = lines.substr(at, 80);
    short_lines += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  folder.write("short.por", short_lines);
  for (const std::string command : {"rspss(len=82)=spss-small.por;", "rspss=short.por;"}) {
    EXPECT_TRUE(folder.run(command + "\npdata=rows.dat;"s).succeeded()) << command;
    EXPECT_EQ(folder.file("rows.dat").str(), small_rows) << command;
  }
}

TEST(ReadPortable, LeavesNothingOfADamagedFile) {
  const Scratch folder;
  folder.fetch("spss-small.por");
  const std::string whole = folder.file("spss-small.por").str();
  // 23 and 82 have no common factor, so the cuts fall in different columns of the lines. Wherever
  // the file ends, the result is a matrix with the four complete cases, a matrix with a warning
  // about the missing Z, or no matrix.
  for (std::size_t length = 0; length < whole.size(); length += 23) {
    folder.write("cut.por", whole.substr(0, length));
    const Outcome run = folder.run("ierr;\nrspss=cut.por;\ndata;");
    if (run.out.contains("Created a data matrix")) {
      EXPECT_TRUE(run.out.contains("4 variables and 4 cases") ||
                  run.out.contains("can't find end of file character (Z)"))
          << length;
    } else {
      EXPECT_TRUE(run.out.contains("No data matrix defined")) << length;
    }
  }
  std::string bad_digit = whole;
  // Position 3 is the first digit of SCORE in case 1. Its field 2.F is 2 + 15/30 = 2.5 in base 30,
  // where digits run from 0 to T and a small x is none of them. The message must quote the text
  // from that character on.
  bad_digit[bad_digit.find("F1/2.F/") + 3] = 'x';
  folder.write("bad.por", bad_digit);
  const Outcome run = folder.run("ierr;\nrspss=bad.por;\ndata;");
  EXPECT_TRUE(run.out.contains("Error: can't read a numerical value.\nFound: x.F/43DL3A0/C/Anna"));
  EXPECT_TRUE(run.out.contains("No data matrix defined"));

  // A string wider than the format holds would claim gigabytes for the few characters in the file.
  std::string stream;
  // The line ends are taken out first, because the text searched for may run across two lines.
  for (std::size_t line = 0; line < whole.size(); line += 82) stream += whole.substr(line, 80);
  // The width of NAME changes from C, which is 12, to 1+6, which is 1 times 30 to the power 6, or
  // 729,000,000. The new text is two characters longer, so everything behind it moves and the
  // lines have to be cut anew at 80.
  stream.replace(stream.find("7C/4/NAME"), 3, "71+6/");
  std::string wide;
  for (std::size_t line = 0; line < stream.size(); line += 80) wide += stream.substr(line, 80) + "\r\n";
  folder.write("wide.por", wide);
  const Outcome wide_run = folder.run("ierr;\nrspss=wide.por;\ndata;");
  EXPECT_TRUE(
      wide_run.out.shows({"Number of variables 4", "Error in reading SPSS file.", "No data matrix defined"}));
}

TEST(ReadPortable, DropsARecordThatTheFileCutsOff) {
  const Scratch folder;
  folder.fetch("spss-small.por");
  const std::string whole = folder.file("spss-small.por").str();
  // A place at which the fixture is cut, and what the reader must keep of it.
  struct Cut {
    std::string_view end;  ///< the last characters that remain
    int whole_records;
    bool inside;  ///< whether the file then ends inside a record
  };
  // The texts are fields in base 30. 5JAFNK0C is 123456789012, the BIG of case 3, so the first cut
  // falls within that number. DLFKB3A is 10000000000, the SCORE of case 4, which puts the fourth
  // cut in record 4 with three whole records before it. The last text includes the blank that
  // fills NAME up to 12 characters; without it the cut would be inside the string.
  const Cut cuts[] = {
      {"3/*.5JAF", 2, true},       // inside a number
      {"C/Chri", 2, true},         // inside a string
      {"3/*.5JAFNK0C/", 2, true},  // between the fields of a record
      {"4/DLFKB3A/0", 3, true},    // at the end of a line
      {"Christopher ", 3, false},  // behind a whole record
  };
  const char* const last_names[] = {"Anna", "Bob", "Christopher"};
  for (const Cut& cut : cuts) {
    folder.write("cut.por", whole.substr(0, whole.find(cut.end) + cut.end.size()));
    const std::string records = std::to_string(cut.whole_records);
    const std::string warning = "the file ends inside record " + std::to_string(cut.whole_records + 1) + ";";
    // The cut file is read twice, into a matrix and then straight into a data file, because both
    // ways must drop the unfinished record.
    const Outcome run = folder.run("rspss=cut.por;\npdata=rows.dat;\nclear;\nrspss(df=d.dat)=cut.por;");
    ASSERT_TRUE(run.succeeded()) << cut.end;
    EXPECT_EQ(run.out.contains(warning), cut.inside) << cut.end;
    EXPECT_TRUE(run.out.shows({"Read " + records + " records", "can't find end of file",
                               "and " + records + " cases", records + " records written to d.dat"}))
        << cut.end;
    for (const std::string file : {"rows.dat", "d.dat"}) {
      const std::vector<std::string> rows = folder.file(file).lines();
      // This must stop the test when it fails, since rows.back() below needs at least one row.
      ASSERT_EQ(std::ssize(rows), cut.whole_records) << cut.end << " " << file;
      EXPECT_NE(rows.back().find(" "s + last_names[cut.whole_records - 1] + " "), std::string::npos)
          << cut.end << " " << file;
    }
  }
}

TEST(ReadPortable, RefusesWhileADataMatrixExists) {
  const Outcome run = run_script("nvar(noc=2, A=case);\nrspss=spss-small.por;\npdata=rows.dat;");
  EXPECT_TRUE(run.failed_with("Error: a data matrix already exists."));
}

/// Values that need all digits, in a data file, and the variables that read them.
const std::string precise_values =
    "0.3333333333333333 1e-300 1.7e308 -0.1 9007199254740993 5e-324 123456.789\n"
    "3000000000 -7 0 1 2 3 4\n2.9999999999999996 -1e-10 0 0 0 0 0\n";
// One variable of 8 bytes for each of the seven columns above. The format matters: KeepsEveryDigit
// reads the portable file back with the same -24.16 and compares the printed texts, so the two
// must agree.
const std::string precise_variables =
    "nvar(dfile=v.dat, A<8>[-24.16]=c1, B<8>[-24.16]=c2, C<8>[-24.16]=c3, D<8>[-24.16]=c4, "
    "E<8>[-24.16]=c5, F<8>[-24.16]=c6, G<8>[-24.16]=c7);\n";

TEST(WritePortable, WritesNumbersInBase30) {
  const Scratch folder;
  const Outcome run = folder.run(
      "nvar(noc=1, A<8>=case*1000, B<8>=-case*1000, C<8>=case-1, D<8>=case*1.5, E<8>=case/2, F<8>=case/4);\n"
      "wspss=out.por;");
  ASSERT_TRUE(run.succeeded());
  const std::string file = folder.file("out.por").str();
  // A line is 80 characters and a line end, so line n, counted from 0, starts at byte n * 81.
  EXPECT_EQ(file.substr(0, 81),
            "00000@0000@0000@0000@@@@@@@@@@@@@@@@@@@@ASCII SPSS PORT FILE" + std::string(20, ' ') + "\n");
  EXPECT_EQ(file.substr(5 * 81 + 56, 24), "SPSSPORTA8/190000006/000");
  // Lengths are in base 30 as well: F is 15, the length of "ZUB Version 6.x". The 6/ behind the
  // tag 4 is the number of variables.
  EXPECT_EQ(file.substr(6 * 81, 28), "0001F/ZUB Version 6.x46/5A/7");
  // The six values of case 1, behind the tag F: 1000 is 1*900 + 3*30 + 10, or 13A; 1.5 is 1.F; 0.5
  // is 15/30, or F-1; 0.25 is 7.5/30, or 7.F-1. The line end before the last slash is there
  // because a line may break inside a field, so a change to the heading or the variables moves it.
  EXPECT_NE(file.find("F13A/-13A/0/1.F/F-1/7.F-1\n/Z"), std::string::npos);
  EXPECT_TRUE(file.ends_with("ZZZ\n"));
  // The last line is filled up with Z, so the file is made of whole lines and this step reaches
  // its end exactly.
  for (std::size_t at = 0; at < file.size(); at += 81) EXPECT_EQ(file[at + 80], '\n') << at;
}

TEST(WritePortable, KeepsEveryDigit) {
  const Scratch folder;
  folder.write("v.dat", precise_values);
  const Outcome run =
      folder.run(precise_variables +
                 "pdata=before.dat;\nwspss=v.por;\nclear;\nrspss(fmt=-24.16)=v.por;\npdata=after.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"E 3 8 -24.16", "G 3 8 -24.16"}));  // whole numbers beyond 12 digits, fractions
  EXPECT_EQ(folder.file("after.dat").str(), folder.file("before.dat").str());
  // The second condition fails if pspp-convert has written anything to its error output, so a mere
  // warning fails the test too.
  EXPECT_TRUE(folder.shell("pspp-convert v.por v.csv 2> errors && test ! -s errors").succeeded());
  EXPECT_TRUE(folder.file("v.csv").contains("3000000000,-7,0,1,2,3,4"));
}

TEST(WritePortable, MakesNamesThatSpssAccepts) {
  const Scratch folder;
  folder.write("s.dat", "abcdefghijklmnopqrstuvwxyz\nx\n");
  const Outcome run = folder.run(
      "nvar(dfile=s.dat, Household1=case, Household2=case, _x=case, $y=case, Id=case, ID=case, "
      "S(\"a label of more than forty characters, which is cut\")=str(1,20));\n"
      "wspss(sort=Id)=n.por;");
  ASSERT_TRUE(run.succeeded());
  // Names become upper case and are cut to eight characters. Household1 takes HOUSEHOL, so
  // Household2 gets a digit in the last place. V is put before a name that does not start with a
  // letter. Id and ID differ only in case, so the second becomes ID1.
  EXPECT_TRUE(run.out.shows({"Household2 is written as HOUSEHO1", "_x is written as V_X",
                             "$y is written as V$Y", "ID is written as ID1"}));
  EXPECT_TRUE(folder.shell("pspp-convert n.por n.csv 2> errors && test ! -s errors").succeeded());
  EXPECT_EQ(folder.file("n.csv").str(),
            "HOUSEHOL,HOUSEHO1,V_X,V$Y,ID,ID1,S\n1,1,1,1,1,1,abcdefghijklmnopqrst\n2,2,2,2,2,2,x\n");
  // The label is cut to 40 characters, which end with the w of "which".
  EXPECT_TRUE(folder.run("rspss=n.por;").out.contains("a label of more than forty characters, w "));
}

TEST(WritePortable, GivesCharactersOutsideTheSetPlacesOfTheirOwn) {
  // pspp-convert ends a string at a character that the translation table lacks ("caf" for "café üß"); one
  // that the table holds at a place of its own it reads as a blank, and the rest of the string stays.
  const Scratch folder;
  const std::string strings = "caf\xc3\xa9 \xc3\xbc\xc3\x9f\tx\nplain\n";
  folder.write("s.dat", strings);
  const Outcome run =
      folder.run("nvar(dfile=s.dat, S=str(1,14));\nwspss=s.por;\nclear;\nrspss=s.por;\npdata=back.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.contains("Warning: 1 values of S hold characters that other programs do not read back."));
  // The string has 12 bytes in a field of 14, so two blanks of filling and the one behind the
  // column follow the x. Nothing is lost when the program reads its own file.
  EXPECT_EQ(folder.file("back.dat").str(), "caf\xc3\xa9 \xc3\xbc\xc3\x9f\tx   \nplain          \n");
  EXPECT_TRUE(folder.shell("pspp-convert s.por s.csv 2> errors && test ! -s errors").succeeded());
  // Eight blanks stand between caf and x: two for each of the three letters outside the set, one
  // for the blank itself and one for the tab.
  EXPECT_EQ(folder.file("s.csv").str(), "S\ncaf        x\nplain\n");
}

TEST(WritePortable, GivesTheCharactersOfLabelsPlacesOfTheirOwn) {
  // pspp shows characters that the table holds at places of their own as blanks, and ends a label at one
  // that it lacks.
  const Scratch folder;
  folder.write("l.sps", "IMPORT FILE='l.por'.\nDISPLAY LABELS.\n");
  const Outcome run = folder.run("nvar(noc=1, N(\"na\xc3\xafve label\")=case);\nwspss=l.por;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.contains("Warning: the label of N holds characters that other programs do not read back."));
  const Outcome shown = folder.shell("pspp -O format=txt l.sps");
  // The one letter outside the set takes two bytes in UTF-8, and each shows as a blank.
  EXPECT_TRUE(shown.out.contains("|na  ve label|")) << shown.err.str();
  EXPECT_TRUE(folder.run("rspss=l.por;").out.contains("na\xc3\xafve label"));
}

TEST(WritePortable, WritesBlanksForLineEnds) {
  // A line end inside a string would break the lines of the file. The name of case 1 is the last "Anna".
  const Scratch folder;
  folder.fetch("spss-small.sav");
  std::string file = folder.file("spss-small.sav").str();
  // The new text has the same eight bytes as the old one, so nothing behind it in the file moves.
  file.replace(file.rfind("Anna    "), 8, "An\nna\r  ");
  folder.write("ends.sav", file);
  const Outcome run =
      folder.run("rspss1=ends.sav;\nwspss=ends.por;\nclear;\nrspss=ends.por;\npdata(keep=NAME)=back.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.contains("Warning: 1 values of NAME hold line ends, which are written as blanks."));
  // The line feed becomes the blank inside the name. The carriage return becomes one too, and
  // merges with the filling at the end.
  EXPECT_EQ(folder.file("back.dat").lines().front(), "An na        ");
  EXPECT_TRUE(folder.shell("pspp-convert ends.por ends.csv 2> errors && test ! -s errors").succeeded());
  EXPECT_TRUE(folder.file("ends.csv").contains("\n1,2.5,3000000000,An na\n"));
}

TEST(WritePortable, RefusesWhatItCannotWrite) {
  const Scratch folder;
  folder.write("out.por", "old");
  folder.write("s.dat", std::string(300, 'x') + "\n");
  // The string is one character longer than the 255 that the format allows.
  EXPECT_TRUE(folder.run("nvar(dfile=s.dat, S=str(1,256));\nwspss=out.por;")
                  .failed_with("Error: exceeded max string length (255 bytes): S"));
  EXPECT_TRUE(folder.run("nvar(noc=1, A=1, B=2);\nwspss(keep=A,drop=B)=out.por;")
                  .failed_with("keep and drop options not compatible"));
  // Both refusals must come before the output file is opened for writing, or its old content would
  // be gone.
  EXPECT_EQ(folder.file("out.por").str(), "old");
}

}  // namespace
}  // namespace zub::test
