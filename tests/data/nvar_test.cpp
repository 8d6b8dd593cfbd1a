/*
 * Runs nvar on small data files and compares the matrix it builds, or the message it gives, with
 * what is expected. A test passes file contents and a script to the fixture, which writes in.dat,
 * runs the script and has pdata write out.dat; the test then reads out.dat or the captured output.
 * The tests go from splitting records into fields, through faults, case limits, selection,
 * matching and blocks, to values that do not survive their storage. Within a test the runs share
 * one folder, so out.dat belongs to the last run that wrote it.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <regex>

#include "support/scratch.h"

namespace zub::test {
namespace {

// Each test gets its own fixture object and thus its own Scratch. Call holds after a run that
// wrote out.dat, since it looks at the file and not at the outcome of the run.
class Nvar : public testing::Test {
 protected:
  /// Runs `script` with `contents` in the file in.dat, and writes the data matrix.
  Outcome read(std::string_view contents, const std::string& script) const {
    folder.write("in.dat", contents);
    return folder.run(script + "\npdata=out.dat;");
  }

  testing::AssertionResult holds(const Rows& expected) const {
    return near(folder.file("out.dat").rows(), expected);
  }

  const Scratch folder;
};

TEST_F(Nvar, SplitsRecordsIntoFields) {
  // Without isc, separators in a row count as one, and blank lines and # lines are skipped; with
  // isc=, two commas enclose a blank field, which becomes -1. Byte 0x1A ends the data. nmrec=2
  // joins two lines into a record, and dreclen=5 cuts one every five bytes without looking for
  // line ends. A byte-order mark is dropped before that count begins. In " 12 43459" the ffmt
  // columns 1-5 hold " 12 4" and give 12, columns 6-8 give 345; the columns of ffmt may overlap.
  const struct {
    std::string contents;
    std::string options;
    Rows rows;
  } cases[] = {
      {"  12, 7;;3\r\n# note\n\n  \n-1\t.5 1e2", "", {{12, 7, 3}, {-1, 0.5, 100}}},
      {"1 2 3\n\x1a\n4 5 6\n", "", {{1, 2, 3}}},
      {"1,,3\n,5,\n 6 , 7,8,9\n", "isc=,,", {{1, -1, 3}, {-1, 5, -1}, {6, 7, 8}}},
      {"1\t\t3\n", "isc=t,mblnk=0,", {{1, 0, 3}}},
      {"1.2.3\n", "isc=.,", {{1, 2, 3}}},
      {"* . NA\n", "mstar=-2,mpnt=-3,mgen=-4,", {{-2, -3, -4}}},
      {"1\r\n2,3\r\n4\n5,6\n", "nmrec=2,isc=,,", {{1, 2, 3}, {4, 5, 6}}},
      {"1 2 34 5 6", "dreclen=5,", {{1, 2, 3}, {4, 5, 6}}},
      {"\xEF\xBB\xBF"
       "1 2 3\n",
       "mgen=-9,",
       {{1, 2, 3}}},  // a byte-order mark
      {"\xEF\xBB\xBF"
       "1 2 34 5 6",
       "dreclen=5,",
       {{1, 2, 3}, {4, 5, 6}}},
      {" 12 43459\n     1.5\n", "ffmt=c1(1-5),c2(6,8),c3(9),", {{12, 345, 9}, {-1, 1.5, -1}}},
      {"123456\n", "ffmt=c1(5-6),c2(1-2),c3(2-4),", {{56, 12, 234}}},
      {std::string(30000, ' ') + "1 2 3\n", "", {{1, 2, 3}}},
  };
  for (const auto& [contents, options, rows] : cases) {
    EXPECT_TRUE(read(contents, "nvar(dfile=in.dat," + options + "X{3}=c1,);").succeeded()) << options;
    EXPECT_TRUE(holds(rows)) << options;
  }
}

TEST_F(Nvar, PassesOverStringsAndUnusedColumns) {
  // The c numbers count fields outside the columns taken by strings, so c1 is the 1 after "a b".
  // The record ends at column 13, and Long, which asks for 13 to 15, is filled up with blanks.
  read("a b 1 \"x y\" 2\n", "nvar(dfile=in.dat, S=str(1,3), Long=str(13,15), X=c1);");
  EXPECT_EQ(folder.file("out.dat").str(), "a b 2   1 \n");
  // A quoted "x y" is one field, which makes the 2 at the end c4. The unused texts raise no fault.
  read("text 1 \"x y\" 2\n", "nvar(dfile=in.dat, X=-c4, Y=c2);");
  EXPECT_TRUE(holds({{-2, 1}}));

  std::string wide;
  for (int i = 1; i <= 12000; ++i) wide += std::to_string(i) + ' ';
  read(wide, "nvar(dfile=in.dat, X=c12000);");
  EXPECT_TRUE(holds({{12000}}));
}

TEST_F(Nvar, ReportsFaults) {
  // Two ways of counting meet here. The # line counts when a field cannot be read, so 4a is in
  // record 3, but not when an expression fails: log(3-c1) fails in the same line and names record
  // 2.
  const std::pair<std::string, std::string> cases[] = {
      {"X=c3", "Can't read c3 in data file in.dat, record 1."},
      {"X=c2", "Can't read c2 in data file in.dat, record 3."},
      {"X=c2,isc=,", "Can't read c2 in data file in.dat, record 1."},
      {"X=c1,ffmt=c1(3-9)", "Can't read c1"},
      {"X=c1,Y=c2,ffmt=c1(1)", "c2    error, need column information"},
      {"X=c1,ffmt=c1(1),c0(2)", "Error in ffmt parameter."},
      {"X=c1,ffmt=c1(0)", "Syntax error: ffmt=c1(0)"},
      {"X=c1,dfile=absent.dat", "Can't open data file: absent.dat"},
      {"X=c1,noc=0", "Syntax error: noc=0"},
      {"X=c1,isel=X", "Reference error in isel expression."},
      {"X=c1,vsel=mean(X)", "vsel expressions may not contain type 2 and 3 operators."},
      {"X=c1,M=mean(X),break=M", "break expression may only refer to variables of type 1 - 3."},
      {"X=c1,dblock=X,bsel=c1", "bsel expressions must not refer to c terms."},
      {"S=str(1,1),dblock=S", "Error: cannot use string variables for dblock."},
      {"X=log(3-c1)", "for case 2.\nEvaluation based on data file record 2."},
      {"X=(1-c1)^0.5", "record 2.\nError type: negative base with a fractional or differentiated exponent."},
      {"X=c1,Y=(1-mean(X))^0.5", "Error type: negative base with a fractional or differentiated exponent."},
      {"X=c1,vsel=0", "No data matrix created."},
      {"X=c1,M=mean(X),df=x.dat", "df option allows only variable types 1,2,3."},
      {"X=c1,df=x.dat,drop=X", "Error: all variables dropped."},
      {"X=c1,df=in.dat", "Error: can't open: in.dat"},
      {"X=c1,df=/dev/full", "Error: can't write: /dev/full"},
  };
  for (const auto& [list, message] : cases) {
    EXPECT_TRUE(read("1 2\n#\n3 4a\n", "nvar(dfile=in.dat," + list + ");").failed_with(message)) << list;
    // A refused command must not leave an output file, and df=in.dat must not overwrite the data
    // being read.
    EXPECT_FALSE(folder.exists("x.dat"));
    EXPECT_EQ(folder.file("in.dat").lines().size(), 3U);
  }
}

/// The records with every number written with more digits than the quick way of reading numbers takes.
std::string lengthened(const std::string& records) {
  static const std::regex fraction(R"((\.[0-9]+))");
  // The lookahead does not consume the character after a number, so the same blank can open the
  // next match; otherwise every second number of "1 2 3" would be passed over. Digits next to a
  // point are not matched, as the first pattern has dealt with them: "-4 0.5 6" becomes
  // "-4.00000000 0.500000000 6.00000000".
  static const std::regex whole(R"((^|[^0-9.])(-?[0-9]+)(?=[^0-9.]|$))");
  return std::regex_replace(std::regex_replace(records, fraction, "$&00000000"), whole, "$1$2.00000000");
}

// Where a record ends, in the last field or after separators, and where fields are passed over.
TEST_F(Nvar, ReadsTheEndsOfRecordsAlikeInShortAndLongNumbers) {
  const struct {
    std::string contents;
    std::string list;
    Rows rows;              ///< those read, if they are all read
    std::string message{};  ///< otherwise the fault
  } cases[] = {
      {"1 2 3\n-4 0.5 6", "X{3}=c1", {{1, 2, 3}, {-4, 0.5, 6}}},
      {"1 2 3 \t\n7 -2.5 3\r\n", "X{3}=c1", {{1, 2, 3}, {7, -2.5, 3}}},
      {"1 2 3 4 5\n1 2 3\n", "X{4}=c1", {}, "Can't read c4 in data file in.dat, record 2."},
      {"1 2 3 4 5\n6 7\n", "X=c1,Y=c3", {}, "Can't read c3 in data file in.dat, record 2."},
      {"1 2 3 4 5\n6 7 8\n", "X=c1,Y=c3", {{1, 3}, {6, 8}}},
      {"1,2,\n4,5,6", "isc=,,X{3}=c1", {{1, 2, -1}, {4, 5, 6}}},
      {"1,2,3,4\n5,6", "isc=,,X=c1,Y=c3", {}, "Can't read c3 in data file in.dat, record 2."},
      {"1\t2\t\n", "isc=t,X{3}=c1", {{1, 2, -1}}},
  };
  for (const auto& [contents, list, rows, message] : cases) {
    // The lengthened records have the same values and separators, so the same rows or the same
    // fault must come out.
    for (const std::string& records : {contents, lengthened(contents)}) {
      const Outcome run = read(records, "nvar(dfile=in.dat," + list + ");");
      if (message.empty()) {
        EXPECT_TRUE(run.succeeded()) << records;
        EXPECT_TRUE(holds(rows)) << records;
      } else {
        EXPECT_TRUE(run.failed_with(message)) << records;
      }
    }
  }
}

TEST_F(Nvar, HoldsEveryRecordUnlessNocSaysFewer) {
  std::string records;  // a digit as a string, the record number, and a block for every hundred records
  for (int i = 1; i <= 2500; ++i) {
    records +=
        "s" + std::to_string(i % 10) + " " + std::to_string(i) + " " + std::to_string((i + 99) / 100) + "\n";
  }
  // 2500 records are more than the 1000 cases that nvar makes when it has neither noc nor c terms
  // to read, so a file is not cut at that number. X=case with a data file does not read it and
  // also ends at 1000.
  const struct {
    std::string list;
    std::size_t cases;
    std::string last;  ///< the last case, as pdata writes it
    std::vector<std::string> shown;
  } cases[] = {
      {"dfile=in.dat, S=str(1,2), X=c1", 2500, "s0 2500 ", {"Read records 2500", "Number of cases 2500"}},
      {"dfile=in.dat, noc=1200, X=c2",
       1200,
       "1200 ",
       {"Maximum number of cases 1200", "Number of cases 1200"}},
      {"dfile=in.dat, isel=c2%2, X=c2", 1250, "2499 ", {"Read records 2500", "Number of cases 1250"}},
      {"dfile=in.dat, X=c2, B=c3, M=mean(X), dblock=B",
       2500,
       "2500 25 2450.5 ",
       {"Number of cases 2500", "Number of blocks 25", "Max number of cases per block 100"}},
      {"X=case", 1000, "1000 ", {"Maximum number of cases 1000", "Number of cases 1000"}},
      {"dfile=in.dat, X=case", 1000, "1000 ", {"will be ignored", "Maximum number of cases 1000"}},
  };
  for (const auto& [list, count, last, shown] : cases) {
    const Outcome run = read(records, "nvar(" + list + ");");
    EXPECT_TRUE(run.out.shows(shown)) << list;
    EXPECT_TRUE(run.out.lacks("Warning: file")) << list;
    const auto bounds = [](const std::string& line) { return line.starts_with("Maximum"); };
    // A maximum may be printed only where the expected lines name one, that is, with noc or
    // without records to read.
    if (std::ranges::none_of(shown, bounds)) {
      EXPECT_TRUE(run.out.lacks("Maximum number")) << list;
    }
    const std::vector<std::string> lines = folder.file("out.dat").lines();
    EXPECT_EQ(lines.size(), count) << list;
    EXPECT_EQ(lines.back(), last) << list;
  }
  // The second nvar adds to a matrix of 2500 cases and must take that many records too; nocdm
  // gives 2500.
  read(records, "nvar(dfile=in.dat, X=c2);\nnvar(dfile=in.dat, Y=2*X, N=nocdm, S=str(1,2));");
  EXPECT_EQ(folder.file("out.dat").lines().back(), "2500 5000 2500 s0 ");
}

// Definitions that read their case only are computed for many cases at once; a fault names the first case
// that has none, and in that case the first variable, as when each case is computed on its own.
TEST_F(Nvar, NamesTheFirstCaseAndVariableWithoutAValue) {
  std::string records;
  // Note lines after every seventh record check that they do not count in the record number of the
  // message.
  for (int i = 1; i <= 2500; ++i) records += std::to_string(i) + (i % 7 == 0 ? "\n# a note\n" : "\n");
  // log(1500.5-X) fails from case 1501 and log(1200.5-X) from 1201, so B is named although A is
  // defined first. When both fail at 1301, A is named.
  const std::pair<std::string, std::string> cases[] = {
      {"A=log(1500.5-X), B=log(1200.5-X)",
       "Can't evaluate variable B for case 1201.\n"
       "Evaluation based on data file record 1201."},
      {"A=log(1300.5-X), B=log(1300.5-X)", "Can't evaluate variable A for case 1301."},
      {"A=log(X-1), B=-X", "Can't evaluate variable A for case 1.\nEvaluation based on data file record 1."},
      {"A=X, B=log(2500-A)", "Can't evaluate variable B for case 2500."},
  };
  for (const auto& [list, message] : cases) {
    EXPECT_TRUE(read(records, "nvar(dfile=in.dat, X=c1, " + list + ");").failed_with(message)) << list;
  }
  // A record that cannot be read after them does not hide the cases before it that have no value.
  const Outcome both = read("1\n2\n3\n4\nx\n", "nvar(dfile=in.dat, X=c1, A=log(2.5-X));");
  // A has no value from case 3 on, and record 5 cannot be read. The command fails for case 3, and
  // the reading fault is shown as well.
  EXPECT_TRUE(both.failed_with("Can't evaluate variable A for case 3."));
  EXPECT_TRUE(both.out.shows({"Can't read c1 in data file in.dat, record 5."}));

  ASSERT_TRUE(read(records, "nvar(dfile=in.dat, X=c1, A=2*X, B=if(gt(A,3000))then(A)else(-X));").succeeded());
  const Rows rows = folder.file("out.dat").rows();
  ASSERT_EQ(rows.size(), 2500U);
  // 1023 and 1024 lie on either side of the 1024th case, 1499 and 1500 on either side of the
  // switch in B: for X=1500, 2*X is 3000, not greater, and B is -1500; for 1501 it is 3002.
  for (const std::size_t i : {0, 1023, 1024, 1499, 1500, 2499}) {
    const double x = static_cast<double>(i + 1);
    EXPECT_EQ(rows[i], (std::vector<double>{x, 2 * x, 2 * x > 3000 ? 2 * x : -x})) << i;
  }
}

TEST_F(Nvar, TakesNocAsABoundOnTheRecordsAndNotAsTheirNumber) {
  // Ten records and room for a hundred million of them: the columns hold what was read, in files and in an
  // archive alike, and noc= still stops the reading where it says.
  const std::string ten = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
  folder.fetch("quakes.zoo");
  folder.fetch("quakes.arc");
  const struct {
    std::string script;
    std::size_t cases;
  } cases[] = {
      {"nvar(dfile=in.dat, noc=100000000, X<8>=c1, Y<8>=2*X);", 10},
      {"nvar(dfile=in.dat, noc=100000000, X<8>=c1, isel=c1%2);", 5},
      {"nvar(dfile=in.dat, noc=100000000, X<8>=c1, B=le(X,4), dblock=B);", 10},
      {"arcd=quakes.arc;\nnvar(noc=100000000, X<8>=A:LAT, Y<8>=A:MAG);", 1000},
      {"nvar(dfile=in.dat, noc=7, X<8>=c1);", 7},
  };
  for (const auto& [script, count] : cases) {
    const Outcome run = read(ten, script);
    ASSERT_TRUE(run.succeeded()) << script;
    EXPECT_EQ(folder.file("out.dat").lines().size(), count) << script;
    // Full room for X<8> alone would be 8 bytes times a hundred million, or 800 million bytes.
    EXPECT_LT(run.out.number_after("Max memory used:"), 4e6) << script;
    // The maximum printed is the noc that was asked for, not the count that was read.
    EXPECT_TRUE(run.out.shows({"Maximum number of cases " + std::to_string(count == 7 ? 7 : 100000000)}))
        << script;
  }
}

TEST_F(Nvar, WarnsOfRecordsThatAreNotRead) {
  // Three lines make one record of two and leave a line over. Below, five bytes cut by twos leave
  // one byte.
  EXPECT_TRUE(read("1\n2\n3\n", "nvar(dfile=in.dat, nmrec=2, X=c2);")
                  .out.shows({"Warning multiple of 2 records", "Read records 1 2 physical"}));
  EXPECT_TRUE(
      read("1 2 3", "nvar(dfile=in.dat, dreclen=2, X=c1);").out.contains("(1 bytes) will be ignored"));
}

TEST_F(Nvar, SelectsRecords) {
  const std::string numbers = "1\n2\n3\n4\n5\n6\n7\n8\n";
  // isel passes 1, 3 and 5 and vsel then drops 3. The record 7 would pass both, but it lies beyond
  // noc=6: it is counted as read and not taken. Case numbers the cases that are kept, so 5 gets 2.
  EXPECT_TRUE(read(numbers, "nvar(dfile=in.dat, noc=6, X=c1, Case=case, isel=c1%2, vsel=ne(X,3));")
                  .out.shows({"Read records 7", "Selected for data matrix 2"}));
  EXPECT_TRUE(holds({{1, 1}, {5, 2}}));
  // The case that meets the break condition is itself left out, so the sum is 1+2.
  read(numbers, "nvar(dfile=in.dat, X=c1, Sum=sum(X), break=eq(X,3));");
  EXPECT_TRUE(holds({{1, 3}, {2, 3}}));
}

TEST_F(Nvar, EndsWithoutASource) {
  // Without a file there is no end of data to stop at; even a selection that accepts nothing must
  // come to an end.
  EXPECT_TRUE(folder.run("nvar(X=case, isel=0);").failed_with("No data matrix created."));
  EXPECT_TRUE(folder.run("nvar(X=case, df=out.dat);").out.contains("1000 records written"));
  // The braces make a list with the one value 1000, not a thousand zeros.
  EXPECT_EQ(folder.file("out.dat").rows().back(), Numbers{1000});
}

TEST_F(Nvar, AddsVariablesInCaseOrder) {
  const Outcome run = read("5\n7\n", "nvar(noc=3, Id=case);\nnvar(dfile=in.dat, X=c1, K=9, Sum=sum(X));");
  EXPECT_TRUE(run.out.contains("Number of cases with no match: 1"));
  // Case 3 has no record and gets -3 in X and in Sum, while the constant K is 9 throughout. The
  // sum includes that code: 5+7-3=9.
  EXPECT_TRUE(holds({{1, 5, 9, 9}, {2, 7, 9, 9}, {3, -3, 9, -3}}));
}

TEST_F(Nvar, MatchesRecordsToCases) {
  // Year is 1, 0, 1, 0, 1 and Id is 0, 0, 1, 1, 1.
  const std::string cases = "nvar(noc=5, Year=case%2, Id=gt(case,2));\n";
  const Outcome run = read("1 2 10\n0 1 20\n1 2 30\n7 7 40\n0 2 50\n",
                           cases +
                               "nvar(dfile=in.dat, Y=c1, From1=c2, I=From1-1, X=c3, vsel=ne(X,50),\n"
                               "     match=Y,Year,I,Id, mmatch=-9);\nclear=Y,From1,I;");
  EXPECT_TRUE(run.out.shows({"no match 2", "Warning: values in variable(s) Y,I are not unique."}));
  EXPECT_TRUE(holds({{1, 0, -9}, {0, 0, 20}, {1, 1, 10}, {0, 1, -9}, {1, 1, 10}}));

  // K is needed to find the case, but it reads Year, which is known only once the case is found.
  EXPECT_TRUE(read("1\n", cases + "nvar(dfile=in.dat, K=c1+Year, match=K,Id);")
                  .failed_with("Can't evaluate variable K for sorted case 1 (record 1)."));
  // A key may be computed from a string of the record, and one record can serve several cases,
  // here 3 to 5.
  read("1 a\n", cases + "nvar(dfile=in.dat, S=str(1,1), K=strv(S), match=K,Id);\nclear=Year,S;");
  EXPECT_TRUE(holds({{0, -3}, {0, -3}, {1, 1}, {1, 1}, {1, 1}}));
}

TEST_F(Nvar, ComputesAndSelectsWithinBlocks) {
  const std::string blocks = "1 2\n1 -1\n1 5\n2 -4\n1 6\n1 8\n3 0\n";
  // The bracket is left open for each run below to add its options and close it.
  const std::string start = "nvar(dfile=in.dat, B=c1, X=c2, M=mean(X), N=bnum, dblock=B, bsel=gt(X,0)";
  // M is computed over the whole block before bsel drops cases: (2-1+5)/3=2, not 3.5. bnum counts
  // the blocks that keep a case, so the second run of B=1 is number 2.
  const Rows kept = {{1, 2, 2, 1}, {1, 5, 2, 1}, {1, 6, 7, 2}, {1, 8, 7, 2}};
  EXPECT_TRUE(read(blocks, start + ");").out.shows({"Number of blocks 2", "Min 2", "Max 2"}));
  EXPECT_TRUE(holds(kept));

  // bsize must hold a block as it is read. The largest has three cases, so 3 is enough and 2 fails
  // below, although two are kept.
  EXPECT_TRUE(folder.run(start + ", bsize=3, df=out.dat);").succeeded());
  EXPECT_TRUE(holds(kept));
  folder.run(start + ", df1=out.dat, keep=M,B);");
  // df1 writes one record per block, in the order given by keep.
  EXPECT_TRUE(holds({{2, 1}, {7, 1}}));
  EXPECT_TRUE(folder.run(start + ", bsize=2, df=out.dat);").failed_with("exceeded max block size"));
}

TEST_F(Nvar, ReadsBackTheInfinitiesAndUndefinedValuesThatPdataWrites) {
  // The second case holds a float that overflowed, minus infinity and an undefined value, each written as
  // printf writes them, in every layout of pdata; read back, each writes as the first file does.
  const Outcome written = folder.run(
      "nvar(noc=2, X<4>=(case-1)*4e38+1.5, Y=2.25-(case-1)*1e308*10, N=(case-1)*(Y-Y),\n"
      "     F[8.2]=X, G[8.2]=Y, M[8.2]=N, E[-11.2]=X, D[-11.2]=Y, U[-11.2]=N);\n"
      "pdata(keep=X,Y,N)=plain.dat;\n"
      "pdata(keep=X,Y,N,sepc=\",\")=commas.dat;\n"
      "pdata(keep=F,G,M,l0=1)=zeros.dat;\n"
      "pdata(keep=E,D,U)=exponents.dat;");
  ASSERT_TRUE(written.succeeded());
  // The comparison stops before the third value, because printf may write a NaN with or without a
  // minus sign.
  ASSERT_TRUE(folder.file("plain.dat").str().starts_with("1.5 2.25 0 \ninf -inf "));
  // zeros.dat is read twice, by separators and by columns: three values of width 8 with one
  // character between them stand at 1-8, 10-17 and 19-26.
  const std::pair<std::string, std::string> readings[] = {
      {"plain.dat", ""},     {"commas.dat", "isc=,,"},
      {"zeros.dat", ""},     {"zeros.dat", "ffmt=c1(1-8),c2(10-17),c3(19-26),"},
      {"exponents.dat", ""},
  };
  for (const auto& [file, options] : readings) {
    const Outcome run =
        folder.run("nvar(dfile=" + file + "," + options + "A=c1,B=c2,C=c3);\npdata=back.dat;");
    EXPECT_TRUE(run.succeeded()) << file << options;
    EXPECT_EQ(folder.file("back.dat").str(), folder.file("plain.dat").str()) << file << options;
  }
}

TEST_F(Nvar, WarnsAtTheEndOfACommandOfValuesThatTheStorageCannotHold) {
  // Each variable once, with its count; 3e9 is beyond 32 bits and 200 beyond 8 bits, and 1e39 beyond the
  // largest float (about 3.4e38). The values kept follow the storage codes, as without the warning.
  const Outcome run = read("1e39\n1\n3e9\n",
                           "nvar(dfile=in.dat, A=c1, B<1>=200*c1, C<5>=c1, D<8>=c1, E<0>=c1);\n"
                           "recode(D=D*1e300, B=B*3);");
  EXPECT_TRUE(
      run.out.contains("Warning: 1 value(s) stored in variable A do not fit its storage code 4.\n"
                       "Warning: 3 value(s) stored in variable B do not fit its storage code 1.\n"
                       "Warning: 2 value(s) stored in variable C do not fit its storage code 5.\n"
                       "Warning: 2 value(s) stored in variable E do not fit its storage code 0.\n"
                       "-----"));
  EXPECT_TRUE(
      run.out.contains("Recoding: B         = B*3\n"
                       "Warning: 1 value(s) stored in variable B do not fit its storage code 1.\n"
                       "-----"));
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  // In B the stored value 200 has become -56. Times 3 that is -168, which 8 bits keep as 88, the
  // one misfit of the recode. Storage 5 turns what is too large into the lowest 32-bit value,
  // storage 0 holds 1, and D, with storage 8, becomes infinite without a warning.
  EXPECT_TRUE(holds({{inf, 0, lowest, inf, 1}, {1, 88, 1, 1e300, 1}, {3e9, 0, lowest, inf, 1}}));

  // Written directly, the variables are gone at the end of the command, but not their warning.
  const Outcome direct = folder.run("nvar(noc=2, df1=out.dat, K<2>=40000*case);");
  EXPECT_TRUE(direct.out.contains("Warning: 2 value(s) stored in variable K do not fit its storage code 2."));
  // 16 bits keep 40000 as 40000-65536=-25536 and 80000 as 80000-65536=14464.
  EXPECT_EQ(folder.file("out.dat").str(), "-25536 \n 14464 \n");
}

}  // namespace
}  // namespace zub::test
