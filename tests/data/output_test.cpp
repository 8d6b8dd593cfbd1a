// pdata with its descriptions, and the system file.

#include "base/format.h"
#include "support/scratch.h"

namespace zub::test {
namespace {

using namespace std::string_literals;

/// A variable of every kind.
const std::string mixed_variables =
    "nvar(dfile=in.dat, Id<1>(\"it's #1; or so\")=c1, Name=str(1,5), Odd<0>=Id%2, K=2.5,\n"
    "     Tiny<8>[-12.3]=c2/1e9, Big<5>=Id*1e6, Short<2>=-Id, Mean[6.2]=mean(Id));\n";
// The names take five columns and contain blanks and digits: split at blanks, "Di 12 4 6" would
// give other fields than Id=4.
const std::string mixed_records = "Ann B 1 7\nBob   2 8\nCy    3 9\nDi 12 4 6\n";

TEST(Pdata, LaysOutRecords) {
  // B is 1.0, 0.5, 0.0, -0.5, so sort=B puts case 4 first. nq=3 writes three cases to a record and
  // leaves the last one short. nn=4,9 stops at the last case without a fault. prn=1 writes lines
  // that grow by one value, prn=2 a square. l0=1 fills the width of 4 with zeros, as in 01.0.
  const std::pair<std::string, std::string> cases[] = {
      {"nn=2,3,drop=A", " 0.5 \n 0.0 \n"},    {"sort=B,noc=1", "4 -0.5 \n"},
      {"nq=3,keep=A", "1 2 3 \n4 \n"},        {"nc=1,noc=1,sepc=t", "1\t\n 1.0\t\n"},
      {"sepc=none,l0=1,nn=4,9", "4-0.5\n"},   {"l0=1,noc=1,sepc=%", "1%01.0%\n"},
      {"transp,noc=2", "1 2 \n 1.0  0.5 \n"}, {"prn=1,keep=A", "1 \n2 3 \n4 \n"},
      {"prn=2,keep=A", "1 2 \n3 4 \n"},
  };
  for (const auto& [options, text] : cases) {
    const Scratch folder;
    folder.run("nvar(noc=4, A=case, B[4.1]=1.5-A/2);\npdata(" + options + ")=out.dat;");
    EXPECT_EQ(folder.file("out.dat").str(), text) << options;
  }
}

TEST(Pdata, WithoutAFormatWritesTheFewestDigitsThatReadBack) {
  // 1/3 as Python's repr writes a double and numpy's repr a float32; 6000001 has 7 digits.
  const Scratch folder;
  // Lost adds up the differences between the values and their copies read back from out.dat; it is
  // exactly 0 only if no digit was lost in any of the three. W has a format and keeps its four
  // decimals.
  const Outcome run = folder.run(
      "nvar(noc=3, df1=direct.dat, Y=case/3, Z<8>=case/3);\n"
      "nvar(noc=3, X<8>=6000000+case, Y=case/3, Z<8>=case/3, W<8>[8.4]=case/3);\npdata=out.dat;\n"
      "nvar(dfile=out.dat, RX<8>=c1, RY=c2, RZ<8>=c3, Lost<8>=abs(RX-X)+abs(RY-Y)+abs(RZ-Z));\n"
      "pdata(keep=Lost)=lost.dat;\n"
      "edef(org=0, des=1, ts=0, tf=1);\nepdat(v=Y,Z,W)=pieces.dat;");
  EXPECT_TRUE(run.succeeded());
  EXPECT_EQ(folder.file("out.dat").lines()[0], "6000001 0.33333334 0.3333333333333333   0.3333 ");
  EXPECT_EQ(folder.file("direct.dat").lines()[0], "0.33333334 0.3333333333333333 ");
  EXPECT_EQ(folder.file("lost.dat").str(), "0 \n0 \n0 \n");
  EXPECT_TRUE(folder.file("pieces.dat").lines()[0].ends_with(" 0.33333334 0.3333333333333333   0.3333 "));
}

TEST(Pdata, RefusesWithoutTouchingTheFile) {
  // With prn=2 the values must fill a square, which three cases cannot.
  const std::pair<std::string, std::string> cases[] = {
      {"keep=A,drop=B", "keep and drop options not compatible"},
      {"drop=A,B", "No variables selected."},
      {"prn=1", "prn options can only be used with a single variable"},
      {"prn=2,keep=A", "number of cases not compatible with prn=2"},
  };
  for (const auto& [options, message] : cases) {
    const Scratch folder;
    // The old contents must survive, so the options have to be checked before the file is opened
    // for writing.
    folder.write("out.dat", "old");
    EXPECT_TRUE(
        folder.run("nvar(noc=3, A=case, B=A);\npdata(" + options + ")=out.dat;").failed_with(message));
    EXPECT_EQ(folder.file("out.dat").str(), "old");
  }
}

TEST(Description, ReadsBackWhatWasWritten) {
  // Each pass writes the matrix plainly, writes it again with a description, clears it, runs the
  // description as a command file and compares a second plain copy with the first. The label, with
  // its quote, # and semicolon, and the file name, with a blank and a #, go through the same trip.
  for (const std::string options : {"noc=9", "sepc=|", "sepc=t,nc=3", "sepc=\"#\",nc=2", "sepc=;,l0=1"}) {
    const Scratch folder;
    folder.write("in.dat", mixed_records);
    // A semicolon ends a command, so the options that contain one are passed in quotes.
    const std::string quoted = options.starts_with("sepc=;") ? '"' + options + '"' : options;
    const Outcome run = folder.run(mixed_variables + "pdata=before.dat;\npdata(" + quoted +
                                   ",dzub=d.cf)=\"a #b.dat\";\nclear;\ncf=d.cf;\npdata=after.dat;");
    EXPECT_TRUE(run.out.lacks("Warning")) << options;
    EXPECT_TRUE(run.out.after("Deleted whole").contains("it's #1; or so")) << options;
    EXPECT_EQ(folder.file("after.dat").str(), folder.file("before.dat").str()) << options;
  }
}

TEST(Description, PutsTheNumbersBeforeItsStringsInColumnsOfTheirWidestValue) {
  // Numbers of general notation, and one too wide for its format, have a different width in each record.
  for (const std::string options : {"", "sepc=|,nc=2,", "l0=1,"}) {
    const Scratch folder;
    // The strings are read from fixed columns. If the numbers before them kept their own widths,
    // from 1 to 333 in I, the strings would begin at a different column in each record. 123.25 and
    // 1e30 do not fit the format [3.1] of F.
    folder.write("v.dat", "xy   1 123.25\nabcd 22 7\nz    333 -0.5\nq    4 1e30\n");
    const Outcome run = folder.run(
        "nvar(dfile=v.dat, I<2>=c1, X<8>=c2, F[3.1]=c2, S<-4>=str(1,4), T<-2>=str(1,2));\n"
        "pdata=before.dat;\npdata(" +
        options + "dzub=d.cf)=w.dat;\nclear;\ncf=d.cf;\npdata=after.dat;");
    EXPECT_TRUE(run.out.lacks("Warning")) << options;
    EXPECT_EQ(folder.file("after.dat").str(), folder.file("before.dat").str()) << options;
  }
  // nvar writes each record as it reads it: its numbers take the widest columns that their storage allows.
  const Scratch folder;
  folder.write("v.dat", "xy   1 123.25\nabcd 22 7\nz    333 -0.5\nq    4 1e30\n");
  // c1 and c2 are taken with several storage codes, so that the width chosen for each code is
  // tried.
  const std::string definitions = "I<2>=c1, B<0>=c1, K<1>=c1, L<5>=c1, X<8>=c2, F<4>=c2, S<-4>=str(1,4)";
  const Outcome run =
      folder.run("nvar(dfile=v.dat, " + definitions + ");\npdata=before.dat;\nclear;\n" +
                 "nvar(dfile=v.dat, " + definitions + ", df=w.dat, dzub=d.cf);\ncf=d.cf;\npdata=after.dat;");
  EXPECT_TRUE(run.out.lacks("Warning: the description"));
  EXPECT_EQ(folder.file("after.dat").str(), folder.file("before.dat").str());
}

TEST(Description, NumbersTheCasesOfARecord) {
  const Scratch folder;
  // Two cases to a record make A1 and A2 out of A, both with its label, and noc counts the 2
  // records, not the 4 cases.
  folder.run("nvar(noc=4, A<1>(age)=case);\npdata(nq=2,dzub=d.cf,dspss=d.sps)=out.dat;");
  EXPECT_EQ(folder.file("d.cf").str(),
            "nvar(\n  dfile = out.dat,\n  noc = 2,\n"
            "  A1       <1>[4.0](age) = c1,\n  A2       <1>[4.0](age) = c2,\n);\n");
  EXPECT_EQ(
      folder.file("d.sps").str(),
      "DATA LIST FILE='out.dat' FREE/\n A1 A2.\nVARIABLE LABELS\n A1        'age'/\n A2        'age'.\n");
}

TEST(Description, OfManyVariablesReadsBackWithTheDefaultCommandBuffer) {
  // 1403 variables: strings with blanks, separators and quotes, or none at all, before and between the
  // columns that the later nvar commands read.
  const std::string strings[3][3] = {
      {"say hi", "a, b;c  ", "\"q\"x"}, {"      ", "        ", "x    "}, {"a|b \"", "  ;  , ", "     "}};
  std::string records;
  for (int r = 0; r < 3; ++r) {
    records += strings[r][0] + ' ';
    // The columns of the first record: six characters and a blank, then 700 numbers of four
    // characters, put the second string at 7+2800+1=2808. It takes eight and a blank, and 700
    // numbers of six then put the third at 7017. Values stay below 997, so %3d is not exceeded.
    for (int i = 1; i <= 700; ++i) records += formatted("%3d ", (i * (r + 2)) % 997);
    records += strings[r][1] + ' ';
    for (int i = 1; i <= 700; ++i) records += formatted("%5.1f ", i / (r + 3.0));
    records += strings[r][2] + '\n';
  }
  for (const std::string options : {"", "sepc=|,"}) {
    const Scratch folder;
    folder.write("in.dat", records);
    folder.run(
        "nvar(dfile=in.dat, A=str(1,6), X{1,700}<2>[3.0]=c1, B=str(2808,2815), Y{1,700}[5.1](y)=c701,\n"
        "     C=str(7017,7021));\npdata=before.dat;\npdata(" +
        options + "dzub=wide.cf)=wide.dat;");
    // Makes sure that the description is long enough for the test to mean something.
    EXPECT_GE(std::ssize(folder.file("wide.cf").str()), 40000) << options;
    const Outcome run = folder.run("cf=wide.cf;\npdata=after.dat;");
    EXPECT_TRUE(run.succeeded()) << options;
    EXPECT_TRUE(run.out.lacks("Warning")) << options;
    // EXPECT_TRUE on the comparison, so that a failure does not print two large files.
    EXPECT_TRUE(folder.file("after.dat").str() == folder.file("before.dat").str()) << options;
  }
}

TEST(Description, WarnsWhenTheStandInsOfItsStringsLeaveNoRoom) {
  std::string record, definitions;
  for (int i = 1; i <= 1000; ++i) {
    record += "a ";
    // One-character strings at the odd columns: S1 at 1, S2 at 3, S1000 at 1999.
    definitions += formatted("S%d=str(%d,%d),", i, 2 * i - 1, 2 * i - 1);
  }
  const Scratch folder;
  folder.write("in.dat", record + "1\n");
  folder.write("make.cf", "nvar(dfile=in.dat," + definitions + "X=c1);\npdata(dzub=d.cf)=out.dat;\n");
  EXPECT_TRUE(folder.shell("zub cblen=100000 cf=make.cf")
                  .out.contains("Warning: the description cannot read out.dat: its strings leave no room"));
}

TEST(Description, OnAFullDeviceIsNotSaidToBeWritten) {
  for (const std::string option : {"dzub", "dspss"}) {
    // /dev/full takes an open but reports a full device on writing, so the fault may show up as
    // late as the flush or the close.
    const Outcome run = run_script("nvar(noc=2, A=case);\npdata(" + option + "=/dev/full)=out.dat;");
    EXPECT_TRUE(run.failed_on_full_device("description written to")) << option;
  }
}

TEST(Description, WarnsWhenItCannotReadTheFile) {
  // Without separators the values run together, nq=3 divides four cases into records of three and
  // one, and keep=Id,Id gives one name twice.
  for (const std::string options : {"sepc=none", "nq=3", "keep=Id,Id"}) {
    const Scratch folder;
    folder.write("in.dat", mixed_records);
    EXPECT_TRUE(folder.run(mixed_variables + "nvar(Ten=Id*4);\npdata(" + options + ",dzub=d.cf)=out.dat;")
                    .out.contains("Warning: the description cannot read out.dat"))
        << options;
  }
}

TEST(Description, ALabelCannotBreakTheCommand) {
  const Scratch folder;
  // The label contains a quote, a closing bracket and a semicolon, which written as they are could
  // end both label and command.
  folder.write("zub.sys", "ZUB System File\n1 1\nX c1 a\");$b`<[c]\t( \n3 1 2 0\n\x07");
  const Outcome run = folder.run("rsys;\npdata(dzub=d.cf)=out.dat;\nclear;\ncf=d.cf;");
  EXPECT_TRUE(run.succeeded());
  // The quote is written by closing the string, giving it between backquotes and opening the
  // string again. The unpaired ), < and ( and the tab become blanks, while the pair [c] stays.
  EXPECT_TRUE(folder.file("d.cf").contains("(\"a\"`\"`\" ;$b` [c]  \") = c1,"));
  EXPECT_TRUE(
      run.out.contains("Warning: a description cannot hold the label of X as it is: its control "
                       "characters and unpaired brackets are written as blanks."));
  EXPECT_TRUE(run.out.after("Reading command file: d.cf").contains(" a\" ;$b` [c]   "));
}

TEST(Description, KeepsEveryCharacterOfALabelThatItCanHold) {
  // Every printable character; the brackets of each kind open as often as they close, though not in order.
  const std::string label = " x!\"#$%&'*+,-./:;=?@\\^_`|~ (a[b]c<d>e{f}g) ]h[ >i< }j{ ";
  const Scratch folder;
  // The label stands between backquotes; the backquote within it is given between double quotes,
  // in the same way as a quote in the description.
  const Outcome run = folder.run(
      "nvar(noc=2, X(` x!\"#$%&'*+,-./:;=?@\\^_`\"`\"`|~ (a[b]c<d>e{f}g) ]h[ >i< }j{ `)=case);\n"
      "pdata(dzub=d.cf, nq=2)=out.dat;\nclear;\ncf=d.cf;");
  EXPECT_TRUE(run.succeeded());
  EXPECT_FALSE(run.out.contains("Warning"));
  EXPECT_TRUE(run.out.after("Reading command file: d.cf")
                  .contains("X1       " + label +
                            "  3   4   0.0  c1\n"
                            "  2 X2       " +
                            label + "  3   4   0.0  c2\n"));
}

TEST(Description, ReadsStringsForSpssFromTheirColumns) {
  // PSPP 1.6 reads every value of these files back with these descriptions, X too, whose 1 has no decimal
  // point. In free format a blank, a comma or a quote in a string, or an empty string, would shift the
  // values behind it.
  const std::string label = "'it''s #1'";
  // Id takes columns 1-4, Name 6-17 and X, at most three wide as 0.5 or 1.5, 19-21. The apostrophe
  // in the label is doubled. With nq=2 and nc=1 two cases spread over three lines: Name1, then Id1
  // with Name2, then Id2. Variables without a label get their name.
  const std::pair<std::string, std::string> cases[] = {
      {"pdata(keep=Id,Name,X,dspss=d.sps)=out.dat;",
       "DATA LIST FILE='out.dat' FIXED RECORDS=1\n /1 Id 1-4 (F,0) Name 6-17 (A) X 19-21 (F,0)\n.\n"
       "FORMATS X (F8.2).\nVARIABLE LABELS\n Id       " +
           label + "/\n Name     'Name'/\n X        'X'.\n"},
      {"pdata(keep=Name,Id,nq=2,nc=1,noc=2,dspss=d.sps)=out.dat;",
       "DATA LIST FILE='out.dat' FIXED RECORDS=3\n /1 Name1 1-12 (A)\n /2 Id1 1-4 (F,0) Name2 6-17 (A)\n"
       " /3 Id2 1-4 (F,0)\n.\nVARIABLE LABELS\n Name1     'Name'/\n Id1       " +
           label + "/\n Name2     'Name'/\n Id2       " + label + ".\n"},
      {"clear;\nnvar(dfile=in.dat, Name=str(1,12), Id<1>=c1, df=out.dat, dspss=d.sps);",
       "DATA LIST FILE='out.dat' FIXED RECORDS=1\n /1 Name 1-12 (A) Id 14-17 (F,0)\n.\nVARIABLE LABELS\n"
       " Name     'Name'/\n Id       'Id'.\n"},
      // The strings stand at other columns in each record: nothing can read them.
      {"pdata(keep=X,Name,dspss=d.sps)=out.dat;",
       "DATA LIST FILE='out.dat' FREE/\n X (F8.2) Name (A12).\nVARIABLE LABELS\n"
       " X        'X'/\n Name     'Name'.\n"},
  };
  for (const auto& [command, expected] : cases) {
    const Scratch folder;
    folder.write("in.dat", "say \"hi\", ok 1\n             2\nit's, a 'q'  3\n");
    const Outcome run =
        folder.run("nvar(dfile=in.dat, Name=str(1,12), Id<1>(\"it's #1\")=c1, X=Id/2);\n" + command);
    EXPECT_EQ(folder.file("d.sps").str(), expected) << command;
    // The expected text decides: the warning has to come exactly where the description falls back
    // to FREE.
    EXPECT_EQ(run.out.contains("Warning: the SPSS description cannot read the strings of out.dat"),
              expected.find("FREE") != std::string::npos)
        << command;
  }
}

TEST(SystemFile, KeepsAllStoredRowsAndDefinitions) {
  const Scratch folder;
  folder.write("in.dat", mixed_records);
  // The selection is made before wsys, so a file holding just the selected cases would differ from
  // before.dat.
  const Outcome first = folder.run(mixed_variables + "pdata=before.dat;\ntsel=Odd;\nwsys;");
  // The second rsys reads the file while a data matrix is already there.
  const Outcome second = folder.run("rsys;\npdata=after.dat;\nrsys;");
  EXPECT_TRUE(second.succeeded());
  EXPECT_EQ(folder.file("after.dat").str(), folder.file("before.dat").str());
  // Cuts out the table of variables, from its heading to the next blank line, since the rest of
  // the output differs between the runs.
  const auto listing = [](const Outcome& run) {
    const std::string rest = run.out.after("Idx").str();
    return rest.substr(0, rest.find("\n\n"));
  };
  EXPECT_EQ(listing(second), listing(first));
}

TEST(SystemFile, DamageIsReportedAndLeavesNoDataMatrix) {
  const std::string head = "ZUB System File (6.4).\n";
  // The entries go deeper into the file one by one: header, counts, names, storage lines, data. "X
  // c1" without its trailing blank is already a fault. The s suffix keeps the zero byte, which a
  // plain literal would lose. 2000000000 cases of 8 bytes make 16000000000, more than 32 bits can
  // count.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Error (1)"},
      {"1 2\n", "Probably not a ZUB system file."},
      {head + "0 1\n", "Error (3)"},
      {head + "1 5000\n", "More than the current maximum: 2000."},
      {head + "1 2\nX c1 \n", "Error (4)"},
      {head + "1 2\nX c1 \nX c2 \n", "Error (5)"},
      {head + "1 1\nX c1\n", "Error (6)"},
      {head + "1 1\nX c1 \n3 4 0\n", "Error (8)"},
      {head + "1 1\nX c1 \n5 4 0 0\n", "Error (9)"},
      {head + "1 1\nX c1 \n1 4 0 0\n", "Error (9)"},
      {head + "2000000000 1\nX c1 \n3 8 0 0\n\0"s, "R=0 NOC=2000000000 L=16000000000 J=0"},
  };
  for (const auto& [contents, message] : cases) {
    const Scratch folder;
    folder.write("zub.sys", contents);
    // ierr lets the script go on, and nvar creates a new matrix only if the failed rsys left none.
    EXPECT_TRUE(folder.run("ierr;\nrsys;\nnvar(noc=1,X=1);").out.after(message).contains("Created a new"));
  }
}

TEST(SystemFile, AFailedWriteFailsTheCommand) {
  // The device refuses what is written, so success must not be reported on the strength of the
  // open alone.
  EXPECT_TRUE(run_script("nvar(noc=1,X=1);\nwsys=/dev/full;").failed_with("Error in writing system file"));
}

}  // namespace
}  // namespace zub::test
