// The data archive commands and nvar's A: variables. quakes.zoo holds R's quakes data, whose means are the
// expectations; the other archives are made here.

#include <functional>

#include "support/scratch.h"
#include "zoo_maker.h"

namespace zub::test {
namespace {

using namespace std::string_literals;

// The variable description that write_archive packs as vars.txt, which the tests on line ends,
// byte order marks and record counts share. Its fields are name, logical file number, offset,
// format and label: X starts at byte 3 and takes four columns with one decimal, and the minus sign
// in the format of S makes it a string of three. The indented line continues the label of X. The
// text has six lines, a count that t.arc repeats, so a line added here must be counted there too.
const std::string variables_member =
    "# name file offset format label\n"
    "N  1 0 2 Number\n"
    "X  1 3 4.1 A value\n"
    "  with a second line\n"
    "S  1 8 -3 A string\n"
    "R  2 0 3 In records\n";

/// An archive with a file of lines, a file of fixed records and a variable description.
void write_archive(const Scratch& folder, const std::string& lines, const std::string& records = "12312\n") {
  folder.write("t.zoo",
               zoo_archive({{"lines.dat", lines}, {"fixed.dat", records}, {"vars.txt", variables_member}}));
  // After the archive name, each record gives file number, member, type, record length, number of
  // records and number of variables. Length 0 stands for records that are lines. fixed.dat is set
  // at 2 records of 3 bytes, so its content has to be 6 bytes, as the default "12312\n" is. The
  // record with type 2 names the variable description.
  folder.write("t.arc",
               "; made for a test\nt.zoo\n1 lines.dat 1 0 3 3\n2 fixed.dat 1 3 2 1\n9 vars.txt 2 0 6 0\n");
}

TEST(Arcd, OpensListsAndClosesTheArchive) {
  const Outcome run = run_script(
      "arcd;\n# quakes.arc describes quakes.zoo\narcd=quakes.arc;\narcd;\narcd=off;\narcd=off;\narcd;");
  ASSERT_TRUE(run.succeeded());
  // The message about an undefined archive stands first and last because the script asks before
  // opening and again after closing. Size is the unpacked size: 26 bytes times 1000 records gives
  // 26000. For kinds.dat the record length is 0, as its records are lines, and 21700 bytes are 31
  // for each of its 700 records. A second arcd=off is only noted and does not make the script
  // fail.
  EXPECT_TRUE(run.out.shows(
      {"Data archive not defined.", "ZOO data archive: quakes.zoo", "FN Type RLen Records NVar Size M Name",
       "1 1 26 1000 5 26000 1 quakes.dat", "2 1 0 700 3 21700 2 kinds.dat", "9 2 0 10 0 245 1 vars.txt",
       "Archive: quakes.zoo", "Description file: quakes.arc", "Access to data archive quakes.zoo turned off.",
       "No data archive defined (command ignored).", "Data archive not defined."}));
}

TEST(Arcd, RefusesArchivesItCannotUse) {
  // Pairs of a description file and the message it must cause. Record numbers in the messages
  // count the line with the archive name, so a bad first file entry is record 2. The entries fail
  // for a type of 3, a record count of 0, a missing last field, a file number used twice, and no
  // or two files of type 2. Quakes.dat fails because member names are compared with their case.
  const std::pair<std::string, std::string> cases[] = {
      {"quakes.zoo\n", "Error: no definition of files in: t.arc"},
      {"quakes.zoo\n1 quakes.dat 1 26 1000 5\n2 kinds.dat 3 0 700 3\n",
       "Error in record 3 of archive description file."},
      {"quakes.zoo\n1 quakes.dat 1 26 0 5\n", "Error in record 2 of archive description file."},
      {"quakes.zoo\n1 quakes.dat 1 26 1000\n", "Error in record 2 of archive description file."},
      {"absent.zoo\n1 quakes.dat 1 26 1000 5\n", "Can't open this file."},
      {"quakes.zoo\n1 quakes.dat 1 26 1000 5\n1 kinds.dat 1 0 700 3\n9 vars.txt 2 0 10 0\n",
       "Logical file ID numbers are not unique."},
      {"quakes.zoo\n1 quakes.dat 1 26 1000 5\n", "Can't find a variable description file (type 2)."},
      {"quakes.zoo\n1 quakes.dat 2 26 1000 5\n9 vars.txt 2 0 10 0\n",
       "Found more than one variable description file (type 2)."},
      {"quakes.zoo\n1 plain.txt 1 0 1 0\n9 vars.txt 2 0 10 0\n",
       "File plain.txt has unknown packing method."},
      {"quakes.zoo\n1 Quakes.dat 1 26 1000 5\n9 vars.txt 2 0 10 0\n",
       "Can't find file Quakes.dat in the archive."},
  };
  for (const auto& [description, message] : cases) {
    const Scratch folder;
    folder.fetch("quakes.zoo");
    folder.write("t.arc", description);
    // ierr lets the script go on after the refused arcd. The plain arcd behind it then shows that
    // a refusal leaves no archive defined, whichever check failed.
    const Outcome run = folder.run("ierr;\narcd=t.arc;\narcd;");
    EXPECT_TRUE(run.out.shows({message, "Data archive not defined."})) << message;
  }
}

TEST(Arcd, RefusesTwoVersionsOfAMember) {
  const Scratch folder;
  // The two members differ in content but share a name, while t.arc lists a.dat once. The clash
  // therefore lies in the archive's own directory and not in the description file.
  folder.write("t.zoo", zoo_archive({{"a.dat", "1\n"}, {"a.dat", "2\n"}, {"v.txt", "A 1 0 1\n"}}));
  folder.write("t.arc", "t.zoo\n1 a.dat 1 0 1 1\n2 v.txt 2 0 1 0\n");
  EXPECT_TRUE(folder.run("arcd=t.arc;").failed_with("Found more than one version of a.dat."));
}

TEST(ArchiveVariables, ComeFromTheirDataFile) {
  const Scratch folder;
  // The first nvar reads four variables from the archive and the second computes from them. No
  // arcd=off follows, so the last message expected below shows that clear ends access to the
  // archive as well as dropping the data. Scripts that read a second time after clear have to give
  // arcd again.
  const Outcome run = folder.run(
      "# quakes.arc describes quakes.zoo\narcd=quakes.arc;\n"
      "nvar(Id=A:ID, Lat=A:LAT, Depth=A:DEPTH, Mag=A:MAG);\n"
      "nvar(ML<8>[12.6]=mean(Lat), MD<8>[12.4]=mean(Depth), MM<8>[12.5]=mean(Mag), N5=sum(ge(Mag,5)));\n"
      "pdata(noc=1,keep=ML,MD,MM,N5)=means.dat;\nclear;\narcd;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Number of archive variables: 4", "ID quakes.dat 1 0 4 4.0 Event number",
                             "LAT quakes.dat 1 4 6 6.2 Latitude", "Using archive data file: quakes.dat",
                             "Number of records: 1000. Record length: 26.", "Id 3 2 4.0 A:ID",
                             "Lat 3 4 6.2 A:LAT", "Mag 3 4 4.1 A:MAG",
                             "Missing values in numerical variables (blank,star,point,general): none",
                             "Data archive not defined."}));
  // The decimals follow the formats in the script: 12.6 for the latitude, 12.4 for the depth, 12.5
  // for the magnitude. The last number counts the earthquakes of magnitude 5 or more, since ge
  // gives 1 for each and sum adds them.
  EXPECT_TRUE(folder.file("means.dat").shows({"-20.642750 311.3710 4.62040 198"}));
}

TEST(ArchiveVariables, MustAllBeFoundInOneDataFile) {
  // ID is in quakes.dat and KIND in kinds.dat, and one nvar reads from one data file. The last
  // case asks for I, the beginning of ID: a name has to match in full. In the first two cases a
  // valid variable comes first, so the check on the matrix shows that it is not kept alone.
  const std::pair<std::string, std::string> cases[] = {
      {"Id=A:ID, Kind=A:KIND", "Error: variables do not belong to the same data file."},
      {"Id=A:ID, X=A:NOPE", "can't find this variable."},
      {"Id=A:I", "can't find this variable."},
  };
  for (const auto& [definitions, message] : cases) {
    const Outcome run = run_script("# quakes.arc describes quakes.zoo\narcd=quakes.arc;\nierr;\nnvar(" +
                                   definitions + ");\ndata;");
    EXPECT_TRUE(run.out.shows({message, "No data matrix defined"})) << message;
  }
  EXPECT_TRUE(run_script("nvar(X=A:ID);").failed_with("Error: no data archive defined."));
}

TEST(ArchiveVariables, CheckWidthsToTheLimitsOfAnInt) {
  const Scratch folder;
  // The first two formats are refused when the description is read: a width of 0, and the lowest
  // int, whose positive counterpart does not fit an int. The third has the largest int as width
  // and one decimal fewer. It is accepted as a format, since arcv writes it out again, but nvar
  // still refuses the variable.
  for (const auto& [format, skeleton] :
       {std::pair{"0", "Error in record 1 of variable description file."},
        std::pair{"-2147483648", "Error in record 1 of variable description file."},
        std::pair{"2147483647.2147483646", "X<8>[2147483647.2147483646] = A:X"}}) {
    folder.write("t.zoo", zoo_archive({{"a.dat", "1\n"}, {"v.txt", "X 1 0 "s + format + "\n"}}));
    folder.write("t.arc", "t.zoo\n1 a.dat 1 0 1 1\n2 v.txt 2 0 1 0\n");
    const Outcome run = folder.run("arcd=t.arc;\nierr;\nnvar(X=A:X);\narcv;\ndata;");
    EXPECT_TRUE(
        run.out.shows({"Incorrect entries for at least one variable.", skeleton, "No data matrix defined"}))
        << format;
  }
}

TEST(ArchiveVariables, ReadLinesWithEveryLineEnd) {
  const Scratch folder;
  write_archive(folder, "1  2.5  ab\r\n2  *    c\r3\n", "123456");
  const Outcome run = folder.run(
      "arcd=t.arc;\nnvar(N=A:N, X=A:X, S=A:S, arcdic);\npdata=rows.dat;\nclear;\n"
      "arcd=t.arc;\nnvar(R=A:R);\npdata=fixed.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"X lines.dat 1 3 4 4.1 A value", "with a second line",
                             "S lines.dat 1 8 3 0.0 A string", "Variable Blanks Stars Points General",
                             "N 1 0 0 0", "X 1 1 0 0", "Substitution: MBlnk=-1 MPnt=-1 MStar=-1 MGen=-1"}));
  // The field of N lies partly beyond the last record, which makes it blank.
  EXPECT_EQ(folder.file("rows.dat").str(), " 1  2.5 ab  \n 2 -1.0 c   \n-1 -1.0     \n");
  EXPECT_EQ(folder.file("fixed.dat").str(), "123 \n456 \n")
      << folder.run("arcd=t.arc;\nnvar(R=A:R);\npdata=fixed.dat;").out.str();
  EXPECT_TRUE(run.err.contains("Reading archive file: lines.dat"));
}

TEST(ArchiveVariables, PassOverAByteOrderMark) {
  const Scratch folder;
  const std::string mark = "\xEF\xBB\xBF";
  // The mark takes three bytes. Counted as data it would shift the offsets of the first line, and
  // make the fixed file nine bytes, three records where t.arc defines two. lines.dat has one line
  // here although t.arc says 3, and nvar accepts that; comparing the counts is left to arcc.
  write_archive(folder, mark + "1  2.5  ab\n", mark + "123456");
  ASSERT_TRUE(folder
                  .run("arcd=t.arc;\nnvar(N=A:N, X=A:X, S=A:S);\npdata=rows.dat;\nclear;\n"
                       "arcd=t.arc;\nnvar(R=A:R);\npdata=fixed.dat;")
                  .succeeded());
  EXPECT_EQ(folder.file("rows.dat").str(), " 1  2.5 ab  \n");
  EXPECT_EQ(folder.file("fixed.dat").str(), "123 \n456 \n");
}

TEST(ArchiveVariables, NeedLinesThatEnd) {
  const Scratch folder;
  write_archive(folder, "1 2\n2 3");
  const Outcome run = folder.run("arcd=t.arc;\nnvar(N=A:N);");
  EXPECT_TRUE(run.failed_with("Error in retrieving file: lines.dat"));
  // The characters left over are listed in hex: 32 20 33 is "2 3", the last line, which has no
  // line end.
  EXPECT_TRUE(run.out.shows(
      {"Can't find an end-of-record character.", "Remaining characters: 3", "Found: 32 20 33"}));

  // A byte 1a behind the last line end is not taken for an unfinished record, nor for a case of
  // its own: two cases are read.
  write_archive(folder, "1 2\n2 3\n\x1a");
  EXPECT_TRUE(folder.run("arcd=t.arc;\nnvar(N=A:N);").out.shows({"Number of cases 2"}));
}

TEST(ArchiveVariables, AreRefusedFromAMemberWithAnotherChecksum) {
  // Also when the records taken end before the member does: its checksum covers all of it. The directory
  // entries of quakes.dat and vars.txt begin at bytes 42 and 19398; the checksum is at byte 18 of each.
  const std::string quakes = read_file(project_path("tests/data/quakes.zoo")).str();
  for (const auto& [entry, member] : {std::pair{42, "quakes.dat"}, std::pair{19398, "vars.txt"}}) {
    const Scratch folder;
    std::string bytes = quakes;
    // Flipping one bit of the stored checksum leaves the packed data as they were, so the refusal
    // can come only from comparing the two.
    bytes[entry + 18] ^= 1;
    folder.write("quakes.zoo", bytes);
    folder.fetch("quakes.arc");
    for (const std::string options : {"", "noc=5, "}) {
      const Outcome run = folder.run("arcd=quakes.arc;\nnvar(" + options + "Lat=A:LAT);");
      EXPECT_TRUE(run.failed_with("Error in retrieving file: "s + member)) << options;
      EXPECT_TRUE(run.out.shows({"Bad checksum", "No new variables created."})) << options;
    }
  }
}

TEST(Arcc, ChecksRecordsAndNames) {
  const Outcome good = run_script("# quakes.arc describes quakes.zoo\narcd=quakes.arc;\narcc;");
  ASSERT_TRUE(good.succeeded());
  EXPECT_TRUE(good.out.shows({"File: 1 quakes.dat records: 1000", "File: 2 kinds.dat records: 700",
                              "File: 9 vars.txt records: 10", "Found 8 variables.", "No errors found."}));

  const Scratch folder;
  // Both data files break their entry in t.arc: lines.dat has two lines where three are defined,
  // and fixed.dat has 4 bytes where 2 records of 3 need 6. arcc goes on after the first error, so
  // it reports both and counts 2.
  write_archive(folder, "1\n2\n", "1234");
  const Outcome bad = folder.run("arcd=t.arc;\narcc;");
  EXPECT_TRUE(bad.failed_with("Found 2 error(s) in archive t.zoo"));
  EXPECT_TRUE(
      bad.out.shows({"File: 1 lines.dat records: 2", "Inconsistent with defined number of records (3)",
                     "File: 2 fixed.dat error in record length or number of records"}));
  EXPECT_TRUE(run_script("arcc;").failed_with("Error: no data archive defined."));
}

TEST(Arcc, SaysWhyAMemberCannotBeRetrieved) {
  // The directory entries of quakes.dat (LZD) and kinds.dat (LZH) begin at bytes 42 and 11836.
  const auto put32 = [](std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> 8 * i & 0xff);
  };
  const std::string quakes = read_file(project_path("tests/data/quakes.zoo")).str();
  // One way to damage a copy of quakes.zoo: the member that arcc must name, the change to the
  // bytes, and the reason it must print for it.
  struct Damage {
    std::string member;
    std::function<void(std::string&)> make;
    std::string reason;
  };
  // The offsets are those of fields within a directory entry: 10 for the place of the packed data,
  // 18 for the checksum, 20 for the unpacked size. A flipped bit at 18 changes the low byte (a1db
  // to a1da), at 19 the high byte (649d to 659d). The size is raised by one from 21700, and the
  // place is set beyond the 19799 bytes of the archive. Another quakes.zoo would need new numbers
  // throughout.
  const Damage damages[] = {
      {"quakes.dat", [](std::string& bytes) { bytes[42 + 18] ^= 1; },
       "Bad checksum: a1db, the directory says a1da."},
      {"kinds.dat", [](std::string& bytes) { bytes[11836 + 19] ^= 1; },
       "Bad checksum: 649d, the directory says 659d."},
      {"kinds.dat", [&](std::string& bytes) { put32(bytes, 11836 + 20, 21701); },
       "Unpacked size differs from the directory (21701 bytes)."},
      {"quakes.dat", [](std::string& bytes) { bytes[103] = bytes[104] = '\xff'; }, "Bad packed data."},
      {"kinds.dat", [&](std::string& bytes) { put32(bytes, 11836 + 10, 30000); },
       "Packed data past the end of the archive (offset 30000, 7501 bytes, archive of 19799 bytes)."},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.reason);
    const Scratch folder;
    std::string bytes = quakes;
    damage.make(bytes);
    folder.write("quakes.zoo", bytes);
    folder.fetch("quakes.arc");
    const Outcome run = folder.run("arcd=quakes.arc;\narcc;");
    EXPECT_TRUE(run.failed_with("Found 1 error(s) in archive quakes.zoo"));
    EXPECT_TRUE(run.out.shows({"Error in retrieving file: " + damage.member, damage.reason}));
  }
}

TEST(Arcc, FindsNamesThatAreNotUnique) {
  const Scratch folder;
  // The two entries for A agree in file, offset and format, and the name still counts as used
  // twice.
  folder.write("t.zoo", zoo_archive({{"a.dat", "1\n"}, {"v.txt", "A 1 0 1\nB 1 0 1\nA 1 0 1\n"}}));
  folder.write("t.arc", "t.zoo\n1 a.dat 1 0 1 1\n2 v.txt 2 0 3 0\n");
  EXPECT_TRUE(
      folder.run("arcd=t.arc;\narcc;").failed_with("Error: at least one variable name is not unique."));
}

TEST(Arcv, WritesTheVariablesOfTheChosenFiles) {
  const Scratch folder;
  const Outcome run = folder.run(
      "# quakes.arc describes quakes.zoo\narcd=quakes.arc;\narcv(fn=kinds.dat,fn=other.dat)=kinds.cf;\n"
      "arcv(fn=other.dat);");
  ASSERT_TRUE(run.succeeded());
  // A file name that the archive lacks is passed over. When no chosen file is left, arcv says so,
  // and the script still succeeds.
  EXPECT_TRUE(run.out.shows(
      {"Data file other.dat not in archive (ignored).", "4 records written to: kinds.cf", "No data files."}));
  // Each line starts with a comment sign, so the text can be pasted into a script without effect
  // until the signs are removed. Angle brackets hold the storage width, negative for a string:
  // KIND takes 7 characters, while the four-digit KEY fits 2 bytes.
  EXPECT_EQ(folder.file("kinds.cf").str(),
            "# arcd = quakes.arc;\n# nvar( \n"
            "# KEY<2>[4.0] = A:KEY, # [kinds.dat] Event number\n"
            "# KIND<-7>[0.0] = A:KIND, # [kinds.dat] Deep or shallow\n"
            "# SCORE<2>[3.0] = A:SCORE, # [kinds.dat] Depth plus stations\n"
            "# );\n");
}

TEST(Arcvc, CountsNamesAndMakesThemUnique) {
  const Scratch folder;
  const Outcome run = folder.run("arcvc(df=unique.txt)=quake-vars.txt;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Found 6 variables.", "Found 2 times: ID", "Found 2 times: KEY",
                             "Number of variable names used more than once: 2",
                             "8 records (6 variables) written to: unique.txt"}));
  const std::vector<std::string> lines = folder.file("unique.txt").lines();
  ASSERT_EQ(lines.size(), 8U);
  // A name used twice gets a suffix, which in the two names checked here equals the file number in
  // the next column. LAT occurs once and keeps its name.
  EXPECT_EQ(lines[1], "ID_1 1  0  4    Event number");
  EXPECT_EQ(lines[2], "LAT   1  4  6.2  Latitude");
  EXPECT_EQ(lines[4], "KEY_2 2  0  4    Event number");
  EXPECT_EQ(lines[6], "  depth below or above 70 km");

  for (const auto& [record, reason] :
       {std::pair{"X 0 1 2", "Logical file number must be positive."},
        std::pair{"X 1 -1 2", "Offset must not be negative."},
        std::pair{"X 1 1 0", "Width must be at least one column."},
        std::pair{"X 1 1 3.3", "Error in format specification."},
        std::pair{"X 1 1 -2147483648", "Error in format specification."},
        std::pair{"X 1 1", "Need file number, offset and a correct format."}}) {
    // The good record in front makes the bad one record 2, so the number in the message is tested
    // along with the reason.
    folder.write("v.txt", std::string("A 1 0 2\n") + record + "\n");
    const Outcome bad = folder.run("arcvc=v.txt;");
    EXPECT_TRUE(bad.failed_with(reason));
    EXPECT_TRUE(bad.out.shows({std::string("Error in record 2: ") + record}));
  }
}

}  // namespace
}  // namespace zub::test
