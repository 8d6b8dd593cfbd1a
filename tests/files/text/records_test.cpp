// esort, eskip and eselect, and what all the record utilities say of a file that they fail to write. The
// expected files are built here by a plain sort and search in memory.

#include <algorithm>
#include <filesystem>

#include "support/scratch.h"

namespace zub::test {
namespace {

/// Records of varied lengths, from empty to longer than len=, with repeated keys.
std::vector<std::string> varied_records(int n) {
  std::vector<std::string> records;
  // A fixed seed gives the same records in every run. Unsigned arithmetic wraps around without
  // undefined behaviour, and the shift drops the low bits, which vary least in such a generator.
  unsigned state = 12345;
  const auto next = [&] { return (state = state * 1103515245 + 12345) >> 16; };
  for (int i = 0; i < n; ++i) {
    std::string record;
    // One record in fifty has 1500 characters, the others 0 to 11. With three letters to choose
    // from, short keys repeat often, which a test of stability needs.
    const unsigned length = i % 50 == 7 ? 1500 : next() % 12;
    for (unsigned k = 0; k < length; ++k) record += static_cast<char>('a' + next() % 3);
    records.push_back(record);
  }
  return records;
}

std::string joined(const std::vector<std::string>& records, const std::string& end = "\n") {
  std::string text;
  for (const std::string& record : records) text += record + end;
  return text;
}

/// Columns a to b, blanks beyond the end.
std::string columns(const std::string& record, std::size_t a, std::size_t b) {
  // substr throws if it starts beyond the end, so the start is limited to the record's size.
  // Columns 2 to 4 of "ab" give "b" and two blanks.
  std::string key = record.substr(std::min(a - 1, record.size()), b - a + 1);
  return key.append(b - a + 1 - key.size(), ' ');
}

/// The files OUTPUT.0, OUTPUT.1, ... that a sort into OUTPUT has left.
int run_files_left(const Scratch& folder, const std::string& output = "out.txt") {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path(""))) {
    // The dot keeps the output file itself out of the count.
    count += entry.path().filename().string().starts_with(output + ".");
  }
  return count;
}

TEST(Esort, SortsStablyOnKeysInAnyNumberOfRuns) {
  const Scratch folder;
  const std::vector<std::string> records = varied_records(450);
  std::string input = joined(records);
  input.pop_back();  // the last record has no line end
  folder.write("in.txt", input);
  // With noc=100, 450 records make four full runs and one of 50, hence five temporary files.
  const Outcome run = folder.run("esort(sk=5,6,2,3,df=out.txt,noc=100)=in.txt;");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Sort keys: [5,6] [2,3]", "Read 450 records.", "Number of temporary files: 5",
                             "450 records written to: out.txt"}));

  std::vector<std::string> expected = records;
  // Joining the two keys into one string compares them in order of priority, because columns()
  // pads each to a fixed width. The stable sort keeps records with equal keys in input order, as
  // esort must.
  std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return columns(a, 5, 6) + columns(a, 2, 3) < columns(b, 5, 6) + columns(b, 2, 3);
  });
  // joined() ends every record with a newline, so the output must have one after the last record
  // although the input had none.
  EXPECT_EQ(folder.file("out.txt").str(), joined(expected));
  EXPECT_EQ(run_files_left(folder), 0);
}

TEST(Esort, MergesMoreRunsThanFilesCanBeOpenAtOnce) {
  const Scratch folder;
  const std::vector<std::string> records = varied_records(20000);
  folder.write("in.txt", joined(records));
  folder.write("script.cf", "esort(sk=3,4,1,1,df=out.txt,noc=100)=in.txt;");
  // The limit holds only for the shell that sets it and its children, so zub has to start from the
  // same command line. With 32 descriptors the 200 runs must be merged in several steps.
  const Outcome run = folder.shell("ulimit -n 32 && zub cf=script.cf");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Number of temporary files: 200", "20000 records written to: out.txt"}));

  std::vector<std::string> expected = records;
  std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return columns(a, 3, 4) + columns(a, 1, 1) < columns(b, 3, 4) + columns(b, 1, 1);
  });
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
  EXPECT_TRUE(folder.file("out.txt").str() == joined(expected));
  EXPECT_EQ(run_files_left(folder), 0);

  // sort(1) agrees where no record is padded: records of one length without blanks, keys by position.
  std::string fixed;
  for (int i = 0; i < 20000; ++i) {
    // The products must fit in an int: i * 104729 overflows from i = 20506 on, so the loop has
    // little room to grow.
    const int a = i * 7919 % 100;
    // For i = 13 the record is "7x47y10013". The last five digits follow the input order, so a
    // sort that is not stable shows up in the comparison.
    fixed += std::to_string(i * 104729 % 10) + "x" + (a < 10 ? "0" : "") + std::to_string(a) + "y" +
             std::to_string(10000 + i) + "\n";
  }
  folder.write("fixed.txt", fixed);
  folder.write("fixed.cf", "esort(sk=3,4,1,1,df=sorted.txt,noc=100)=fixed.txt;");
  ASSERT_TRUE(folder.shell("ulimit -n 32 && zub cf=fixed.cf").succeeded());
  // LC_ALL=C makes sort compare bytes and -s keeps ties in input order. The exit status of the
  // pipe is that of cmp, so a difference fails the test.
  EXPECT_TRUE(folder.shell("LC_ALL=C sort -s -k1.3,1.4 -k1.1,1.1 fixed.txt | cmp - sorted.txt").succeeded());
  EXPECT_EQ(run_files_left(folder, "sorted.txt"), 0);
}

TEST(Esort, RemovesItsRunFilesAfterAFailure) {
  const Scratch folder;
  folder.write("in.txt", joined(varied_records(2000)));
  // 2000 records in runs of 100 take the names out.txt.0 to out.txt.19. The folder blocks the next
  // name, so the failure comes when run files already exist and have to be removed.
  std::filesystem::create_directory(folder.path("out.txt.20"));  // the name of the first merged run
  EXPECT_TRUE(folder.run("esort(sk=1,2,df=out.txt,noc=100)=in.txt;")
                  .failed_with("Error: can't create a new temporary output file (out.txt.20)"));
  EXPECT_EQ(run_files_left(folder), 1);  // the folder
}

TEST(Esort, LeavesTheLineEndOutOfTheKey) {
  const Scratch folder;
  // The third line is an empty record that ends in a carriage return and newline. Its key is
  // blank, so it comes first, and each record keeps its own line end in the output.
  folder.write("in.txt", "b\r\na\nb\n\r\n");
  EXPECT_TRUE(folder.run("esort(sk=1,2,df=out.txt)=in.txt;").succeeded());
  EXPECT_EQ(folder.file("out.txt").str(), "\r\na\nb\r\nb\n");
}

TEST(Esort, RefusesBadKeys) {
  // Columns count from 1, a range may not run backwards, and a key must end within len=.
  const std::pair<std::string, std::string> cases[] = {
      {"sk=3,2,df=out.txt", "error in key definition."},
      {"sk=0,2,df=out.txt", "need a valid definition with sk parameter."},
      {"sk=1,20,len=10,df=out.txt", "Inconsistent with key definition."},
      {"sk=1,2", "need output file."},
  };
  for (const auto& [options, message] : cases) {
    const Scratch folder;
    folder.write("in.txt", "b\na\n");
    EXPECT_TRUE(folder.run("esort(" + options + ")=in.txt;").failed_with(message)) << options;
  }
}

TEST(Eskip, RemovesColumns) {
  const Scratch folder;
  // The last record has 2001 characters and no line end. It loses three columns and is not cut
  // short, which leaves 1997 times x and the y, and it gains a newline.
  folder.write("in.txt", "abcdefgh\r\nab\n\n" + std::string(2000, 'x') + "y");
  const Outcome run = folder.run("eskip(sk=2,3,6,6,df=out.txt)=in.txt;");
  EXPECT_TRUE(run.out.contains("4 records written to: out.txt"));
  EXPECT_EQ(folder.file("out.txt").str(), "adegh\r\na\n\n" + std::string(1997, 'x') + "y\n");

  // Ranges that overlap or touch.
  folder.run("eskip(sk=5,6,2,3,3,4,df=out.txt)=in.txt;");
  // The ranges 5-6, 2-3 and 3-4 together cover columns 2 to 6. Column 3 is in two of them but is
  // removed once, so the long record loses five characters and not six.
  EXPECT_EQ(folder.file("out.txt").str(), "agh\r\na\n\n" + std::string(1995, 'x') + "y\n");
}

TEST(Eselect, KeepsTheRecordsWhoseKeysOccur) {
  const Scratch folder;
  // The key file repeats "k2"; a key in columns beyond a record's end is blank.
  folder.write("keys.txt", "..k2\n..k1\n..k2\n..\n");
  // The empty record has a blank key and matches the key record "..", whose columns 3 and 4 lie
  // beyond its end. No key record holds k3.
  const std::vector<std::string> records = {"k1 a", "k3 b", "k2 c", "k1 d", "", "k2 e"};
  folder.write("in.txt", joined(records));
  const std::pair<std::string, std::string> cases[] = {
      {"", "k1 a\nk2 c\nk1 d\n\nk2 e\n"},
      {",opt=2", "k1 a\nk2 c\n\n"},
  };
  // With opt=2 only the first record for each key is kept, so "k1 d" and "k2 e" are dropped.
  for (const auto& [option, expected] : cases) {
    // The first pair of sk= is the key in keys.txt, the second the key in in.txt. The four keys
    // read include the repeated one.
    const Outcome run = folder.run("eselect(sk=3,4,1,2,if=keys.txt,df=out.txt" + option + ")=in.txt;");
    EXPECT_TRUE(run.out.contains("Read 4 keys from keys.txt")) << option;
    EXPECT_EQ(folder.file("out.txt").str(), expected) << option;
  }
}

TEST(Eselect, RefusesBadKeys) {
  // Here noc= limits the number of keys, and three keys exceed 2. In esort it sets the size of a
  // run instead.
  const std::pair<std::string, std::string> cases[] = {
      {"sk=1,2,if=keys.txt,df=out.txt", "Error: need exactly two keys."},
      {"sk=1,2,4,6,if=keys.txt,df=out.txt", "Error: keys should have identical length."},
      {"sk=1,2,3,4,df=out.txt", "need a file."},
      {"sk=1,2,3,4,noc=2,if=keys.txt,df=out.txt", "Error: exceeded max number of keys."},
  };
  for (const auto& [options, message] : cases) {
    const Scratch folder;
    folder.write("keys.txt", "a\nb\nc\n");
    folder.write("in.txt", "a\n");
    EXPECT_TRUE(folder.run("eselect(" + options + ")=in.txt;").failed_with(message)) << options;
  }
}

TEST(RecordUtilities, OnAFullDeviceDoNotSayThatTheyWroteRecords) {
  const std::string commands[] = {
      "esort(sk=1,1,df=/dev/full)=in.txt;",
      "eskip(sk=1,1,df=/dev/full)=in.txt;",
      "eselect(sk=1,1,1,1,if=in.txt,df=/dev/full)=in.txt;",
      "emerge(df=/dev/full,mf=in.txt[1,1,1,1])=in.txt;",
      "ejoin(if1=in.txt)=/dev/full;",
  };
  for (const std::string& command : commands) {
    const Scratch folder;
    // These records are sorted on column 1 and are valid episodes too, so each command accepts its
    // input and only the device can make it fail.
    folder.write("in.txt", "1 0 0 0 10 3\n2 0 0 0 5 1\n");
    // Every write to /dev/full fails for want of space. So little output may sit in a buffer until
    // it is flushed, so success can be reported only after that.
    const Outcome run = folder.run(command);
    EXPECT_TRUE(run.failed_on_full_device()) << command;
  }
}

}  // namespace
}  // namespace zub::test
