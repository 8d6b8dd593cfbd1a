// ccnt, lcnt, dump and dsplit. The expected figures are counted by hand from the bytes written here.

#include <filesystem>

#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(Ccnt, CountsEachByteValue) {
  const Scratch folder;
  folder.write("in.txt", std::string("aab\n\x01\xff", 6));
  const Outcome run = folder.run("ccnt=in.txt;");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.contains("                 01              1\n"));
  EXPECT_TRUE(run.out.contains("                 0A              1\n"));
  EXPECT_TRUE(run.out.contains("    a            61              2\n"));
  EXPECT_TRUE(run.out.contains("                 FF              1\n"));
  EXPECT_TRUE(run.out.contains("Sum                              6\n"));

  folder.write("empty.txt", "");
  EXPECT_TRUE(folder.run("ccnt=empty.txt;").out.contains("-\nSum                              0\n"));
}

TEST(Lcnt, CountsLengthsWithoutLineEnds) {
  const Scratch folder;
  // A long line is one record, and a carriage return belongs to the line end.
  folder.write("in.txt", "abc\r\n" + std::string(30000, 'x') + "\nab\n\nabc");
  Outcome run = folder.run("lcnt=in.txt;");
  EXPECT_TRUE(run.out.shows({"Read 5 records", "1 0 1", "2 2 1", "3 3 2", "4 30000 1"}));
  EXPECT_TRUE(run.out.lacks("Warning"));

  run = folder.run("lcnt(noc=2)=in.txt;");
  EXPECT_TRUE(
      run.out.shows({"Read 2 records", "Warning: file has more than 2 records", "1 3 1", "2 30000 1"}));

  // Lines longer than other commands read are what a user counts them to find; the line ends of these
  // fall across the portions in which they are read.
  const std::string beyond(std::size_t{40} << 20, 'x');
  folder.write("long.txt", beyond + "\r\n" + beyond + "y\r\r\r\n\r\n" + beyond);
  run = folder.run("lcnt=long.txt;");
  EXPECT_TRUE(run.out.shows({"Read 4 records", "1 0 1", "2 41943040 2", "3 41943041 1"}));
}

TEST(Lcnt, KeepsACountForEachLengthRatherThanForEachRecord) {
  const Scratch folder;
  std::string lines;
  for (int i = 0; i < 1000000; ++i) lines += i % 3 == 0 ? "ab\n" : "a\n";
  folder.write("in.txt", lines);
  const auto peak = [&](const std::string& command) {
    return folder.run(command).out.number_after("Max memory used:");
  };
  const Outcome run = folder.run("lcnt(noc=2000000)=in.txt;");
  EXPECT_TRUE(run.out.shows({"Read 1000000 records", "1 1 666666", "2 2 333334"}));
  // A length for each record would take 8 MB; the buffer of the file may grow as it is read.
  EXPECT_LT(peak("lcnt(noc=2000000)=in.txt;") - peak("lcnt(noc=1)=in.txt;"), 1000000);
}

TEST(Dump, ShowsSixteenBytesToALine) {
  const Scratch folder;
  std::string bytes;
  for (int i = 0; i < 40000; ++i) bytes += static_cast<char>('A' + i % 26);
  bytes[17] = '\n';
  folder.write("in.txt", bytes);
  const Outcome run = folder.run("dump(s=16,nc=20)=in.txt;");
  EXPECT_TRUE(run.out.contains("Hex dump of file: in.txt [offset=16]\n"));
  EXPECT_TRUE(
      run.out.contains("\n00000010 : 51 0a 53 54 55 56 57 58 59 5a 41 42 43 44 45 46   Q.STUVWXYZABCDEF"));
  EXPECT_TRUE(run.out.contains("\n00000020 : 47 48 49 4a " + std::string(36 + 2, ' ') + "GHIJ\n"));

  // Across the blocks in which the file is read, exactly nc bytes.
  const Text across = folder.run("dump(s=8,nc=33000)=in.txt;").out;
  EXPECT_TRUE(across.contains("\n00000008 : "));
  EXPECT_TRUE(
      across.contains("\n000080e8 : 47 48 49 4a 4b 4c 4d 4e " + std::string(24 + 2, ' ') + "GHIJKLMN\n"));
  EXPECT_TRUE(across.lacks("\n000080f0 : "));
}

TEST(Dsplit, CutsIntoNamedParts) {
  const Scratch folder;
  std::string bytes;
  for (int i = 0; i < 2500; ++i) bytes += static_cast<char>('a' + i % 26);
  folder.write("in.txt", bytes);
  Outcome run = folder.run("dsplit=in.txt;");
  EXPECT_TRUE(run.succeeded());
  EXPECT_EQ(folder.file("in.txt.a").str() + folder.file("in.txt.b").str() + folder.file("in.txt.c").str(),
            bytes);
  EXPECT_EQ(folder.file("in.txt.c").str().size(), 500U);
  EXPECT_TRUE(run.out.shows({"in.txt.c -- written 500 bytes", "Read from input file in.txt: 2500 bytes."}));

  run = folder.run("dsplit(len=90)=in.txt;");
  EXPECT_TRUE(run.out.shows(
      {"in.txt.z -- written 90 bytes", "in.txt.za -- written 90 bytes", "in.txt.zb -- written 70 bytes"}));
  EXPECT_EQ(folder.file("in.txt.zb").str(), bytes.substr(2430));
}

TEST(Dsplit, WritesPartsLargerThanItReadsAtATime) {
  const Scratch folder;
  std::string bytes(2500000, 'x');
  bytes[1200000] = 'y';
  folder.write("in.txt", bytes);
  EXPECT_TRUE(folder.run("dsplit(len=1200000)=in.txt;").out.shows({"in.txt.c -- written 100000 bytes"}));
  EXPECT_EQ(folder.file("in.txt.b").str(), bytes.substr(1200000, 1200000));
  EXPECT_EQ(folder.file("in.txt.c").str().size(), 100000U);
}

TEST(Dsplit, FailsWhenAPartCannotBeWritten) {
  const Scratch folder;
  folder.write("in.txt", std::string(250, 'x'));
  std::filesystem::create_directory(folder.path("in.txt.b"));
  const Outcome run = folder.run("dsplit(len=100)=in.txt;");
  EXPECT_TRUE(run.failed_with("in.txt.b -- can't create this output file"));
  EXPECT_TRUE(folder.exists("in.txt.a"));
  EXPECT_FALSE(folder.exists("in.txt.c"));
}

TEST(Dsplit, SaysWhenTheNameOfAPartIsTooLongForItsFolder) {
  const Scratch folder;
  const std::string name(116, 'n');  // with ".a", ".b", ... the name grows by one letter every 26 parts
  folder.write(name, std::string(4000, 'x'));
  const Outcome run = folder.run("dsplit(len=1)=" + name + ";");
  EXPECT_TRUE(run.failed_with("Error: the name of the next part would be longer than its folder allows: " +
                              name + "." + std::string(138, 'z') + "a\n"));
  EXPECT_TRUE(run.out.lacks("can't write"));
  EXPECT_TRUE(run.out.lacks("write error"));
}

}  // namespace
}  // namespace zub::test
