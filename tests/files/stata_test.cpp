// rstata and wstata. The fixture air.dta was written by R's foreign::write.dta from airquality (release
// 108); the other files are built here byte by byte, as the format describes them.

#include <bit>
#include <cmath>
#include <cstdint>
#include <variant>

#include "base/array.h"
#include "support/scratch.h"
#include "zoo_maker.h"

namespace zub::test {
namespace {

/// A Stata file of releases 102 to 108 in either byte order.
class StataBuilder {
 public:
  using Value = std::variant<double, std::string>;

  // The order of the members matters: the tests fill them by position and leave out trailing ones,
  // so {'b', "x", "%8.0g"} has an empty label and no table.
  struct Variable {
    // For strings the sum carries the width: 127 + 6 = 133 is a string of 6 bytes. A value above
    // 127 is taken for a string throughout the builder, and an unsigned char ends at 255, which is
    // a width of 128.
    unsigned char type;  ///< b, i, l, f, d, or 127 + n
    std::string name;
    std::string format;
    std::string label;
    std::string table;  ///< of value labels
  };

  // Both settings are fixed here because add_table() encodes its numbers at once, while bytes()
  // encodes the rest later; the two parts must agree on the byte order.
  StataBuilder(unsigned char release, bool high_first) : release_(release), high_first_(high_first) {}

  void add(Variable variable) { variables_.push_back(std::move(variable)); }
  // The values must follow the order of the variables, at least one for each, as bytes() pairs
  // them by index without a check. A number must be given as a double (1.0, not 1) and a text as
  // std::string, or std::get in value() throws.
  void add_record(std::vector<Value> values) { records_.push_back(std::move(values)); }

  /// A table of value labels, to follow the data.
  void add_table(const std::string& name, const std::vector<std::pair<int, std::string>>& labels) {
    // The texts are collected apart from the table because their total length has to be written
    // before them.
    std::string texts;
    std::string table;
    // Layout of the table: count, length of the texts, offsets, codes, texts. For {1, "good"}, {2,
    // "fair"} that is 2, 10, offsets 0 and 5, codes 1 and 2, then both words with a zero byte
    // after each, 34 bytes in all.
    number(table, labels.size(), 4);
    for (const auto& [value, text] : labels) texts += text + '\0';
    number(table, texts.size(), 4);
    // An offset counts from the start of the texts, and the 1 added is the zero byte that ends a
    // text. The offset is advanced with the size of the current label, so that step must come
    // before ++i.
    for (Index i = 0, offset = 0; i < std::ssize(labels); offset += labels[i].second.size() + 1, ++i) {
      number(table, offset, 4);
    }
    for (const auto& [value, text] : labels) number(table, static_cast<std::uint32_t>(value), 4);
    table += texts;
    // The length put in front covers the table alone, not the 9 bytes of the name or the 3 bytes
    // of padding after it.
    number(tables_, table.size(), 4);
    field(tables_, name, 9);
    tables_.append(3, '\0');
    tables_ += table;
  }

  // Builds the file front to back: header, dictionary stored by attribute (all types, then all
  // names, and so on), records, tables. Nothing is cached, so the builder can be extended and
  // asked again. Release 0x6c has the header in bytes 0 to 108, which puts the first type at byte
  // 109; tests that patch single bytes count on this.
  std::string bytes() const {
    const bool old = release_ == 0x66;
    const bool before_105 = release_ < 0x69;
    std::string out;
    out += static_cast<char>(release_);
    // The byte order is told by 1 for the high byte first and 2 for the low byte first, except
    // that release 0x66 gets 0 for the latter.
    out += static_cast<char>(high_first_ ? 1 : old ? 0 : 2);
    out += '\1';
    out += '\0';
    number(out, variables_.size(), 2);
    number(out, records_.size(), old ? 2 : 4);
    // A data set label and what follows it, of a size that depends on the release. It is filled
    // without a zero byte, so a reader has to step over it by size and cannot look for an end of
    // text.
    out.append(release_ == 0x6c ? 99 : before_105 ? 32 : 50, 'L');
    for (const Variable& entry : variables_) out += static_cast<char>(entry.type);
    for (const Variable& entry : variables_) field(out, entry.name, 9);
    // The sort list: two bytes per variable and two more for its end. All zeros means that the
    // file is not sorted.
    out.append(2 * (variables_.size() + 1), '\0');
    for (const Variable& entry : variables_) field(out, entry.format, before_105 ? 7 : 12);
    for (const Variable& entry : variables_) field(out, entry.table, 9);
    for (const Variable& entry : variables_) field(out, entry.label, release_ == 0x6c ? 81 : 32);
    // The field has type 1, a length of 2 and the bytes "xy"; three zero bytes, a type and a
    // length of 0, close the list. With real content in it, a reader that ignores the length would
    // take the records from the wrong place.
    if (!before_105) {  // one expansion field, and their end
      out += '\1';
      number(out, 2, 2);
      out += "xy";
      out.append(3, '\0');
    }
    for (const std::vector<Value>& record : records_) {
      // Records are packed without padding, so the types alone determine the length of a record.
      for (Index j = 0; j < std::ssize(variables_); ++j) value(out, variables_[j].type, record[j]);
    }
    return out + tables_;
  }

 private:
  // Writes the lowest `size` bytes of the value in the order of the file and drops higher ones.
  // 999 is 0x03e7, so in two bytes it becomes 03 e7 with the high byte first and e7 03 otherwise.
  void number(std::string& out, std::uint64_t value, int size) const {
    for (int i = 0; i < size; ++i) {
      const int shift = high_first_ ? 8 * (size - 1 - i) : 8 * i;
      out += static_cast<char>(value >> shift & 0xff);
    }
  }

  // Cuts a text that is too long and fills a short one with zero bytes. A text of exactly `size`
  // bytes gets no zero at its end, so "abcdef" in a string of 6 must be read by its width.
  static void field(std::string& out, const std::string& text, Index size) {
    out += text.substr(0, size);
    out.append(size - std::min<Index>(size, std::ssize(text)), '\0');
  }

  // Integers pass through the signed type first, because converting a negative double straight to
  // an unsigned type is undefined. As a byte, -100.0 becomes -100 and then 156, or 0x9c. Numbers
  // outside the range of the signed type must not be passed in.
  void value(std::string& out, unsigned char type, const Value& value) const {
    if (type > 127) return field(out, std::get<std::string>(value), type - 127);
    const double x = std::get<double>(value);
    switch (type) {
      case 'b': return number(out, static_cast<std::uint8_t>(static_cast<std::int8_t>(x)), 1);
      case 'i': return number(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(x)), 2);
      case 'l': return number(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(x)), 4);
      case 'f': return number(out, std::bit_cast<std::uint32_t>(static_cast<float>(x)), 4);
      // Takes 'd' and also any other type up to 127, so a mistyped letter yields 8 bytes and no
      // error.
      default: return number(out, std::bit_cast<std::uint64_t>(x), 8);
    }
  }

  unsigned char release_;
  bool high_first_;
  std::vector<Variable> variables_;
  std::vector<std::vector<Value>> records_;
  std::string tables_;
};

/// One variable of each type, and records with the values that stand for missing ones.
StataBuilder every_type(unsigned char release, bool high_first) {
  StataBuilder file(release, high_first);
  file.add({'b', "small", "%8.0g", "one byte"});
  file.add({'i', "mid", "%6.0f"});
  file.add({'l', "large", "%12.0g"});
  file.add({'f', "single", "%9.3f", "a float (4 bytes)"});
  file.add({'d', "_double", "%10.0g"});
  file.add({127 + 6, "text", "%6s"});
  // Ordinary values, some of them too large for the next smaller type. A record takes 1 + 2 + 4 +
  // 4 + 8 + 6 = 25 bytes, a length that the tests of cut files rely on.
  file.add_record({-100.0, 30000.0, -2000000000.0, 1.5, 0.25, std::string("ab")});
  // The smallest missing value of each numeric type, five in all; the text has no missing value
  // and fills its field to the last byte.
  file.add_record({127.0, 32767.0, 2147483647.0, 0x1p127, 0x1p1023, std::string("abcdef")});
  // The integers 126 and 2147483646 lie one below the missing values and must stay data. So must
  // 127.0, which means missing in a byte but not in a double.
  file.add_record({126.0, -32767.0, 2147483646.0, -2.25, 127.0, std::string("")});
  return file;
}

// What pdata prints for every_type() with the default code -5: each column has its width and one
// blank after it. The double, declared as %10.0g, is shown with 6 decimals because it holds
// fractions.
const std::string every_type_rows =
    "    -100  30000  -2000000000     1.500   0.250000 ab     \n"
    "      -5     -5           -5    -5.000  -5.000000 abcdef \n"
    "     126 -32767   2147483646    -2.250 127.000000        \n";

struct Layout {
  unsigned char release;
  bool high_first;
};

// Needs no members of its own; TEST_P takes a fixture class, and the layout comes from GetParam().
class EveryLayout : public testing::TestWithParam<Layout> {};

TEST_P(EveryLayout, GivesTheSameDataMatrix) {
  const Scratch folder;
  folder.write("t.dta", every_type(GetParam().release, GetParam().high_first).bytes());
  const Outcome run = folder.run("rstata=t.dta;\npdata=rows.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.shows({"Small one byte 3 1 8.0 stata(b)", "Mid 3 2 6.0 stata(i)", "Large 3 5 12.0 stata(l)",
                     "Single a float [4 bytes] 3 4 9.3 stata(f)", "_double 3 8 10.6 stata(d)",
                     "Text 1 6 0.0 stata(6)", "Created a data matrix with 6 variables and 3 cases",
                     "Number of system missing values (substituted by -5): 5"}));
  EXPECT_EQ(folder.file("rows.dat").str(), every_type_rows);
}

// The releases are chosen where the layout changes: 0x68 widens the count of records from 2 to 4
// bytes, 0x69 lengthens the formats and adds expansion fields, 0x6c lengthens the labels.
INSTANTIATE_TEST_SUITE_P(Stata, EveryLayout,
                         testing::Values(Layout{0x66, false}, Layout{0x66, true}, Layout{0x68, false},
                                         Layout{0x68, true}, Layout{0x69, false}, Layout{0x69, true},
                                         Layout{0x6c, false}, Layout{0x6c, true}));

TEST(ReadStata, TakesTheFileOfAPeer) {
  // The means are those of R over the values that are not NA.
  const Scratch folder;
  // Missing Ozone values arrive as -1, so gt(Ozone,0) makes them 0 in the sum and cntgt leaves
  // them out of the count. The mean is thus taken over the valid values. The noc=5 limits the
  // printing, not the means.
  const Outcome run = folder.run(
      "rstata(msys=-1)=air.dta;\n"
      "nvar(MO<8>[12.6]=sum(Ozone*gt(Ozone,0))/cntgt(Ozone,0), MW<8>[12.6]=mean(Wind));\n"
      "pdata(noc=5)=rows.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Release 0x6c version 6", "Number of variables 5", "Number of cases 153",
                             "Ozone ozone 3 5 9.0 stata(l)", "Solar solar 3 8 9.6 stata(d)",
                             "Month month 1 9 0.0 stata(9)", "Hot hot 3 1 9.0 stata(b)",
                             "Created a data matrix with 5 variables and 153 cases",
                             "Number of system missing values (substituted by -1) 44"}));
  EXPECT_TRUE(folder.file("rows.dat")
                  .shows({"41 19.000000 7.400000 May 0 42.129310 9.957516",
                          "-1 -1.000000 14.300000 May 0 42.129310 9.957516"}));
}

TEST(ReadStata, DescribesTheValueLabelsOfAPeer) {
  // labels.dta: two factors and a real with NA, by foreign::write.dta.
  const Scratch folder;
  const Outcome run = folder.run("rstata(df=l.dat,dvar=l.vdf)=labels.dta;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_EQ(
      folder.file("l.dat").str(),
      "        2         1  1.500000 \n        1         2 -5.000000 \n        2         1  3.000000 \n");
  // The second number after a name is the position of the column in l.dat: a width of 9 and a
  // blank make 0, 10 and 20.
  EXPECT_EQ(folder.file("l.vdf").str(),
            "# Variable description file based on: labels.dta\n"
            "Grade           1     0    9.0   grade\n"
            "      1  fair\n"
            "      2  good\n"
            "Level           1    10    9.0   level\n"
            "      1  low\n"
            "      2  high\n"
            "Score           1    20    9.6   score\n");
}

TEST(ReadStata, StoresTheCodeOfMissingValuesWhereverItFits) {
  const Scratch folder;
  folder.write("t.dta", every_type(0x6c, false).bytes());
  // One byte cannot hold -999, so Small grows to 2 bytes, while Single keeps its 4, as a float
  // holds the code exactly.
  const Outcome run = folder.run("rstata(msys=-999)=t.dta;\npdata(keep=Small,Single)=rows.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Small one byte 3 2 8.0", "Single a float [4 bytes] 3 4 9.3"}));
  EXPECT_EQ(folder.file("rows.dat").str(), "    -100     1.500 \n    -999  -999.000 \n     126    -2.250 \n");

  // A code with a fraction fits no integer type, so Small becomes an 8-byte real. Its width of 11
  // is that of -100.000000.
  const Outcome fraction = folder.run("rstata(msys=-0.5)=t.dta;\npdata(keep=Small)=rows.dat;");
  EXPECT_TRUE(fraction.out.shows({"Small one byte 3 8 11.6"}));
  EXPECT_EQ(folder.file("rows.dat").str(), "-100.000000 \n  -0.500000 \n 126.000000 \n");
}

TEST(ReadStata, TakesTheOldCodeOfMissingDoublesOnlyInOldReleases) {
  // 2^333 stands for a missing double up to release 0x69. In 0x6c it is an ordinary number, as the
  // limit there is 2^1023, and nothing may be counted as missing.
  for (const auto& [release, missing] : {std::pair{0x69, 1}, std::pair{0x6c, 0}}) {
    StataBuilder file(release, false);
    file.add({'d', "x", "%9.2e"});
    file.add_record({0x1p333});
    const Scratch folder;
    folder.write("t.dta", file.bytes());
    const Outcome run = folder.run("rstata=t.dta;");
    EXPECT_TRUE(
        run.out.shows({"Number of system missing values substituted by -5 " + std::to_string(missing)}));
  }
}

TEST(ReadStata, MakesNamesThatCommandsCanUse) {
  StataBuilder file(0x6c, false);
  // One name for each case: a small first letter, an underscore in front, a name to be left alone,
  // a digit in front and a character that names cannot hold. With n=2 the letters also become
  // capitals.
  for (const char* name : {"x1", "_x", "Ab", "1st", "a.b"}) file.add({'b', name, "%8.0g"});
  file.add_record({1.0, 2.0, 3.0, 4.0, 5.0});
  const Scratch folder;
  folder.write("t.dta", file.bytes());
  EXPECT_TRUE(folder.run("rstata=t.dta;").out.shows({"X1", "_x", "Ab", "_1st", "A_b"}));
  EXPECT_TRUE(folder.run("rstata(n=2)=t.dta;").out.shows({"X1", "_X", "AB", "_1ST", "A_B"}));
}

TEST(ReadStata, ChoosesWidthsThatTheValuesFit) {
  StataBuilder file(0x6c, false);
  file.add({'d', "whole", "%9.0g"});
  file.add({'d', "real", "%9.0g"});
  file.add({'d', "fixed", "%5.2f"});
  // Whole has no fractions and gets just the 6 places of 123456. Real has some, and its format
  // names no decimals, so it takes 8.3 from fmt. Fixed keeps its own 2 decimals but is widened
  // from 5 to 8, as 12345.68 needs.
  file.add_record({123456.0, 2.5, 12345.678});
  file.add_record({-7.0, -0.125, 1.0});
  const Scratch folder;
  folder.write("t.dta", file.bytes());
  const Outcome run = folder.run("rstata(fmt=8.3)=t.dta;\npdata=rows.dat;");
  EXPECT_TRUE(run.out.shows({"Whole 3 8 6.0", "Real 3 8 8.3", "Fixed 3 8 8.2"}));
  EXPECT_EQ(folder.file("rows.dat").str(), "123456    2.500 12345.68 \n    -7   -0.125     1.00 \n");
}

TEST(ReadStata, WritesADataFileWithItsDescriptions) {
  StataBuilder file(0x6c, false);
  // Two variables share the table "marks", so its labels have to appear under both in the
  // description.
  file.add({'b', "grade", "%2.0f", "", "marks"});
  file.add({'l', "score", "%2.0f", "", "marks"});
  file.add({127 + 4, "name", "%4s", "first name"});
  file.add_record({1.0, 2.0, std::string("Ann")});
  file.add_record({2.0, 1.0, std::string("Bert")});
  file.add_table("marks", {{1, "good"}, {2, "fair"}});
  const Scratch folder;
  folder.write("t.dta", file.bytes());
  // With df= the records go straight to the file and no data matrix is made, which the data
  // command at the end confirms.
  const Outcome run = folder.run("rstata(df=d.dat,dvar(fn=2,p=2)=v.dat,arcd(vdf=v.dat)=a.arc)=t.dta;\ndata;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"2 records written to d.dat", "Variable description file written to v.dat",
                             "No data matrix defined"}));
  EXPECT_EQ(folder.file("d.dat").str(), " 1  2 Ann  \n 2  1 Bert \n");
  // A string is described whole and again in parts of p=2 characters: Name begins at 6 with width
  // 4, its parts at 6 and 8.
  EXPECT_EQ(folder.file("v.dat").str(),
            "# Variable description file based on: t.dta\n"
            "Grade           2     0    2.0   \n"
            "      1  good\n"
            "      2  fair\n"
            "Score           2     3    2.0   \n"
            "      1  good\n"
            "      2  fair\n"
            "Name            2     6   -4     first name\n"
            "Name00          2     6   -2     first name, part 00\n"
            "Name01          2     8   -2     first name, part 01\n");
  // A record of d.dat has 2+1+2+1+4+1 characters and the line end, which is 12; there are 2
  // records and 5 variables, the parts of Name included. The description file has 10 lines.
  EXPECT_TRUE(folder.file("a.arc").shows({"2 d.dat 1 12 2 5", "999 v.dat 2 0 10 0"}));

  // Packed into an archive, the description gives the values back.
  folder.write("a.zoo",
               zoo_archive({{"d.dat", folder.file("d.dat").str()}, {"v.dat", folder.file("v.dat").str()}}));
  folder.write("b.arc", "a.zoo\n" + folder.file("a.arc").str());
  // Name01 is the second half of the string, so "Ann " gives "n " and "Bert" gives "rt".
  const Outcome back = folder.run("arcd=b.arc;\nnvar(G=A:Grade, S=A:Score, N=A:Name01);\npdata=back.dat;");
  ASSERT_TRUE(back.succeeded()) << back.out.str();
  EXPECT_EQ(folder.file("back.dat").str(), " 1  2 n  \n 2  1 rt \n");
}

TEST(ReadStata, RefusesFilesOfOtherKinds) {
  StataBuilder good(0x6c, false);
  good.add({'b', "x", "%8.0g"});
  good.add_record({1.0});
  const std::string bytes = good.bytes();
  // Each case differs from a good file in one byte, so the message can come from that byte alone.
  // Byte 4 is the low byte of the number of variables, which becomes 0, and byte 109 is the type
  // of the first variable.
  const auto changed = [&](Index at, char to) {
    std::string copy = bytes;
    copy[at] = to;
    return copy;
  };
  const std::pair<std::string, std::string> cases[] = {
      // Release 113, as R haven writes, and the XML-like header of later releases.
      {changed(0, 0x71),
       "Can't identify version.\nError: zub reads releases 102 to 108 (Stata 3 to 6); R "
       "writes release 108 with foreign::write.dta(version = 6).\n"},
      {"<stata_dta><header>", "Release: 0x3c Can't identify version.\nError: zub reads releases 102 to 108"},
      {changed(1, 3), "Can't identify HiLo indicator. Found: 0x03"},
      {changed(2, 2), "Probably not a stata data file (found: 0x02)"},
      {changed(4, 0), "Probably an error."},
      {changed(109, 'x'), "Error: unknown type 0x78 of variable 1."},
  };
  for (const auto& [contents, message] : cases) {
    const Scratch folder;
    folder.write("t.dta", contents);
    const Outcome run = folder.run("rstata=t.dta;\ndata;");
    EXPECT_TRUE(run.failed_with(message)) << message;
  }
}

TEST(ReadStata, LeavesNoDataMatrixBehindADamagedDictionary) {
  const std::string bytes = every_type(0x6c, false).bytes();
  // The file has no tables, so the three records of 25 bytes are its end. Lengths below this cut
  // the header or the dictionary, and never a record.
  const Index data_start = std::ssize(bytes) - 3 * 25;
  for (Index length = 0; length < data_start; length += 7) {
    const Scratch folder;
    folder.write("t.dta", bytes.substr(0, length));
    // After ierr the script goes on past the error, so that data can report whether a matrix was
    // left.
    const Outcome run = folder.run("ierr;\nrstata=t.dta;\ndata;");
    EXPECT_TRUE(run.out.shows({"No data matrix defined"})) << length;
  }
}

TEST(ReadStata, KeepsTheRecordsBeforeACut) {
  const std::string bytes = every_type(0x6c, false).bytes();
  const Scratch folder;
  // Takes away the third record and 10 bytes of the second: one whole record stays, followed by 15
  // of 25 bytes.
  folder.write("t.dta", bytes.substr(0, bytes.size() - 25 - 10));
  for (const auto& [command, kept] : {std::pair{"rstata=t.dta;", "6 variables and 1 cases"},
                                      std::pair{"rstata(df=rows.dat)=t.dta;", "1 records written to"}}) {
    const Outcome run = folder.run(command);
    ASSERT_TRUE(run.succeeded()) << command;
    EXPECT_TRUE(run.out.shows({"Warning: break with reading 15 instead of 25 bytes.", kept,
                               "Warning: the file holds only 1 of the 3 records that its header announces."}))
        << command;
    // That message belongs to a limit set by noc and must not turn up when the file itself ends
    // early.
    EXPECT_TRUE(run.out.lacks("more than")) << command;
  }
  folder.write("t.dta", bytes.substr(0, bytes.size() - 25));  // ends between two records
  EXPECT_TRUE(folder.run("rstata=t.dta;").out.shows({"2 cases", "holds only 2 of the 3 records"}));
  folder.write("t.dta", bytes);
  EXPECT_TRUE(
      folder.run("rstata(noc=2)=t.dta;").out.shows({"2 cases", "file contains more than 2 records."}));
}

TEST(ReadStata, SelectsRecordsAndRefusesASecondDataMatrix) {
  const Scratch folder;
  folder.write("t.dta", every_type(0x6c, false).bytes());
  // The selection sees the code and not the stored value: Mid is 30000, -5 and -32767, so one
  // record passes. With the raw 32767 the second would pass too. The second rstata has to fail
  // because the first matrix is still there.
  const Outcome run = folder.run("rstata(vsel=gt(Mid,0))=t.dta;\npdata=rows.dat;\nierr;\nrstata=t.dta;");
  EXPECT_TRUE(run.out.shows({"Selected: 1.", "Created a data matrix with 6 variables and 1 cases",
                             "Error: a data matrix already exists."}));
  EXPECT_EQ(folder.file("rows.dat").str(), every_type_rows.substr(0, every_type_rows.find('\n') + 1));
}

const std::string names_file = "Ann 7\nBob 8\nCyd 9\nDee 10\n";

TEST(WriteStata, GivesBackWhatItWrote) {
  const Scratch folder;
  folder.write("in.dat", names_file);
  // The clear is needed because rstata refuses to run while a data matrix exists. Comparing the
  // two printouts checks the values and the print formats together.
  const Outcome run = folder.run(
      "nvar(dfile=in.dat, Name=str(1,3), Id<1>=case, Big<5>=100000*c1-900000,\n"
      "  Half<4>[6.2](\"a label that is longer than thirty characters\")=case/2,\n"
      "  Root<8>[-12.4]=sqrt(case), Flag<0>=gt(case,2), Mid<2>=-300*case);\n"
      "pdata=before.dat;\nwstata=w.dta;\nclear;\nrstata=w.dta;\npdata=after.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"4 records with 7 variables written to w.dta", "Name 1 3 0.0 stata(3)",
                             "Id 3 1 4.0 stata(b)", "Big 3 5 11.0 stata(l)",
                             "Half a label that is longer than th 3 4 6.2 stata(f)",
                             "Root 3 8 -12.4 stata(d)", "Flag 3 1 2.0 stata(b)", "Mid 3 2 6.0 stata(i)"}));
  EXPECT_EQ(folder.file("after.dat").str(), folder.file("before.dat").str());
  const std::string bytes = folder.file("w.dta").str();
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x6c\x02\x01\x00", 4));
  // The types start at 10 + 99 bytes. 0x82 is 130, a string of 127 + 3. The literal is split
  // because the b after \x82 would otherwise be read as another hexadecimal digit.
  EXPECT_EQ(bytes.substr(10 + 99, 7),
            "\x82"
            "blfdbi");
}

TEST(WriteStata, WritesTheOlderRelease) {
  const Scratch folder;
  const Outcome run =
      folder.run("nvar(noc=3, Id<1>=case, Area<5>=1000-case);\nwstata(ptyp=4,sort=Area)=old.dta;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"For Stata release: 4", "3 records with 2 variables written to old.dta"}));
  const std::string bytes = folder.file("old.dta").str();
  // Header, label, two variables of 63 bytes each, sort list and the end of the expansion fields
  // make 195 bytes; three records of 1 + 4 bytes follow.
  const Index dictionary = 10 + 50 + 2 * (1 + 9 + 12 + 9 + 32) + 2 * 3 + 3;
  ASSERT_EQ(std::ssize(bytes), dictionary + 3 * 5);
  EXPECT_EQ(bytes[0], 105);
  // Sorting by Area turns the cases round: 997 (0x03e5) with Id 3 comes first, then 998 with 2 and
  // 999 with 1.
  EXPECT_EQ(bytes.substr(dictionary),
            std::string("\x03\xe5\x03\x00\x00\x02\xe6\x03\x00\x00\x01\xe7\x03\x00\x00", 15));
}

TEST(WriteStata, WidensIntegersThatWouldReadAsMissing) {
  const Scratch folder;
  // The first values, 127 and 2147483647, are the missing values of the types b and l, so the
  // variables are written as i and d. The second values exceed their storage and wrap round to
  // -128 and -2147483648 in the matrix, before anything is written.
  const Outcome run = folder.run(
      "nvar(noc=2, Small<1>=126+case, Whole<5>=2147483646+case);\npdata=before.dat;\n"
      "wstata=w.dta;\nclear;\nrstata=w.dta;\npdata=after.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Small 3 2 4.0 stata(i)", "Whole 3 8 11.0 stata(d)",
                             "Number of system missing values (substituted by -5): 0"}));
  EXPECT_EQ(folder.file("before.dat").str(), " 127  2147483647 \n-128 -2147483648 \n");
  EXPECT_EQ(folder.file("after.dat").str(), folder.file("before.dat").str());
}

TEST(WriteStata, WidensFloatsAndWarnsOfRealsThatWouldReadAsMissing) {
  // Floats from 2^127 on, doubles from 2^1023 on and, in release 105, doubles from 2^333 on are missing
  // values to readers that follow the format; R's haven reads them so.
  const Scratch folder;
  // 2^127 is about 1.7e38, so 2e38 forces Single into a double. 2^1023 is about 9e307, which 1e308
  // passes. 2^333 is about 1.75e100: in the older release both values of Large lie beyond it, and
  // the second of Old.
  const Outcome run = folder.run(
      "nvar(noc=2, Single<4>=case*1e38, Large<8>=case*5e307, Old<8>=case*1e100);\n"
      "wstata=w.dta;\nwstata(ptyp=4)=old.dta;\nclear;\nrstata=w.dta;\npdata=after.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows(
      {"Writing Stata file w.dta", "Warning: 1 values of Large will be read as missing values.",
       "Writing Stata file old.dta", "Warning: 2 values of Large will be", "Warning: 1 values of Old will be",
       "Single 3 8 -24.16 stata(d)", "Number of system missing values (substituted by -5): 1"}));
  EXPECT_TRUE(run.out.lacks("values of Single"));
  // The file read back is w.dta, of the newer release, so 2e100 survives and only 1e308 turns into
  // -5.
  EXPECT_TRUE(near(folder.file("after.dat").rows(), {{1e38, 5e307, 1e100}, {2e38, -5, 2e100}}, 1e-7));
}

TEST(WriteStata, MakesNamesValidAndUnique) {
  const Scratch folder;
  // Names are cut to 8 characters, which makes Househol of the first two. The second gets a digit
  // instead of its last letter, and Househo1 is not available, as the fifth variable bears that
  // name and keeps it.
  const Outcome run = folder.run(
      "nvar(noc=1, Household1=1, Household2=2, $x=3, @y=4, "
      "Househo1=5);\nwstata=w.dta;\nclear;\nrstata=w.dta;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Variable Household2 written as Househo2.", "Variable $x written as _x.",
                             "Variable @y written as _y.", "Househol", "Househo2", "_x", "_y", "Househo1"}));
}

TEST(WriteStata, RefusesStringsWiderThanTheFormatAllows) {
  const Scratch folder;
  // One character more than a string type can express: 127 + 128 is 255, the largest value of the
  // type byte.
  folder.write("in.dat", std::string(129, 'x') + "\n");
  const Outcome run = folder.run("nvar(dfile=in.dat, Long=str(1,129));\nwstata=w.dta;");
  EXPECT_TRUE(run.failed_with("Error: exceeded max string length (128 bytes)."));
  // A refused variable must not leave a file behind, not even an empty one.
  EXPECT_FALSE(folder.exists("w.dta"));
}

}  // namespace
}  // namespace zub::test
