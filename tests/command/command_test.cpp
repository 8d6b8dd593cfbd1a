/*
 * Checks how commands read their parameters, which messages a refusal gives, and what becomes of
 * the output files. Tests on the Parameters fixture call parm() directly and read the
 * ParameterStore it returns, or expect null for faulty text; the others run whole scripts and look
 * at their output, status and files. p_clean() closes a command: after a failure an old file keeps
 * its contents, after success the written text is in place, and a write that failed turns success
 * into failure.
 */
#include "command/command.h"

#include <unistd.h>

#include "support/scratch.h"

namespace zub::test {
namespace {

// One command serves all parse() calls of a test, and each returned store is read before the next
// call is made.
class Parameters : public testing::Test {
 protected:
  Parameters() { set_output_level(OutputLevel::nothing); }

  // With the default kind a right-hand side is refused, as "=1" shows further down. Need::optional
  // lets even an empty text pass.
  const ParameterStore* parse(const std::string& text, Rhs kind = Rhs::none) {
    return command.parm(text, kind, Need::optional);
  }

  Command command{"word", 4};
};

TEST_F(Parameters, ListsEndAtTheNextKeyword) {
  // A comma either continues the list of the current keyword or starts the next keyword: in
  // "rd=2,3,rr=5" the 3 belongs to rd and the 5 to rr. The comma before the closing parenthesis is
  // accepted.
  const ParameterStore* pm = parse(
      "(t=1,2,idf=1,rd=2,3,rr=5,xp=3,4[0,10],box=0,1,2,5,ps=[1,?,*],[2,+],rc=-1[2,3],4[5],dm=3,10,"
      "fmt0=4,-9.2,mod=(a.b)+c,xa(0,1)=A,B,prate(tab=0(1)2,A=1)=f,con=b1-b2=0,csf,sepc=t,tolf=1e-3,)=1,2,3",
      Rhs::numbers);
  ASSERT_TRUE(pm);
  EXPECT_TRUE(near(pm->PMTP, {1, 2}));
  // idf has one number here, so its second member holds -1, while rd fills both of its members.
  EXPECT_TRUE(near(Numbers{pm->PMIDFA, pm->PMIDFB, pm->PMRDA, pm->PMRDB}, {1, -1, 2, 3}));
  EXPECT_EQ(pm->PMRRM, 5);
  EXPECT_TRUE(near(pm->PMXA, {2, 0}));
  // box takes its bounds in pairs, here 0 to 1 and 2 to 5, and this member holds the upper ones.
  EXPECT_TRUE(near(pm->PMBoxU, {1, 5}));
  EXPECT_EQ(pm->PMPS, (std::vector<Pattern>{{1, pattern_question_mark, pattern_star}, {2, pattern_plus}}));
  // In rc the new code stands before the bracket and the codes it replaces inside: -1[2,3] and
  // then 4[5].
  EXPECT_EQ(pm->PRC.at(0).new_code, -1);
  EXPECT_EQ(pm->PRC.at(1).old_codes, std::vector{5});
  // The text has the highest bit first: eleven bits, of which 10 and 3 are set. An 11 would lie
  // beyond them and is refused in the test of faulty items.
  EXPECT_EQ(pm->PMDM.to_string(), "10000001000");
  EXPECT_EQ(pm->PMXFmt[0].at(1)(1), "  1.00e+00 ");
  EXPECT_EQ(pm->PMModS.at(0), "(a.b)+c");
  // Terms of this kind are stored as their full text, with the commas inside them. The list A,B
  // ends where prate( begins.
  EXPECT_EQ(pm->covariate_terms.at(0), "xa(0,1)=A,B");
  EXPECT_EQ(pm->rate_tables.at(0), "prate(tab=0(1)2,A=1)=f");
  EXPECT_EQ(pm->constraints.at(0), "con=b1-b2=0");
  EXPECT_TRUE(pm->PMCSF);
  EXPECT_EQ(pm->XSEPC, '\t');
  EXPECT_EQ(pm->TOLF, 1e-3);
  EXPECT_TRUE(near(pm->PMRHSX, {1, 2, 3}));
  EXPECT_FALSE(parse("")->TOLF);
}

TEST_F(Parameters, RangesReachTheirEnd) {
  // A range a(step)b includes its end even when the steps miss it: 0(3)10 gives 0, 3, 6, 9 and
  // then 10.
  EXPECT_TRUE(near(parse("(t=0(3)10,20)")->PMTP, {0, 3, 6, 9, 10, 20}));
  // The ends give the direction and the step is written without a sign, so 2(1)-1 counts down.
  EXPECT_TRUE(near(parse("(x=2(1)-1)")->PMTP, {2, 1, 0, -1}));
  // Steps of 0.1 are not exact in binary. The range must still have seven values, neither dropping
  // the last nor adding one, and must end in exactly 0.1.
  const Array<double>& levels = parse("(qo=0.7(0.1)0.1)")->PMTP;
  EXPECT_EQ(levels.size(), 7U);
  EXPECT_EQ(levels.back(), 0.1);
  EXPECT_TRUE(near(parse("=0(1)3,10,2(0.5)1", Rhs::numbers)->PMRHSX, {0, 1, 2, 3, 10, 2, 1.5, 1}));
  // A zero step, an end that is no number, a missing end and a negative step are refused.
  for (const char* text : {"=1(0)3", "=1(1)x", "=1,2(1)", "=3(-1)1"}) {
    EXPECT_FALSE(parse(text, Rhs::numbers)) << text;
  }
}

TEST_F(Parameters, FaultyItemsAreRefused) {
  // Each text is to be refused for itself. 99999999999 does not fit 32 bits, and 0(0.000001)1
  // would make 1000001 values. Unlike x and qo above, t must ascend, so both 1,3,2 and 10(5)0
  // fail. The last entries have faults in the brackets or a right-hand side that the default kind
  // does not take.
  for (const char* text : {"(n=0)",
                           "(m=3x)",
                           "(m=99999999999)",
                           "(fmt=8)",
                           "(a=1)",
                           "(csf)",
                           "(rr=5,3)",
                           "(t=1,3,2)",
                           "(t=10(5)0)",
                           "(t=0(0.000001)1)",
                           "(gss=0(0.1)2)",
                           "(dm=3,11)",
                           "(ps=[])",
                           "(ps=[1,-2])",
                           "(box=1,0)",
                           "(dfx=f)",
                           "(pfn=f)",
                           "(dvar(p=2,pn=3)=f)",
                           "(mpcov(v=A)=R)",
                           "(mplog=l)",
                           "(cen=Nothing)",
                           "(scost=M)",
                           "(tolf=0)",
                           "(pmval=1,2,3,4,5,6,7,8,9,10,11)",
                           "(n=1",
                           "(,)",
                           "()x",
                           "=",
                           "=1"}) {
    EXPECT_FALSE(parse(text)) << text;
  }
  EXPECT_FALSE(parse("=1,,3", Rhs::numbers));
  EXPECT_FALSE(parse("=" + std::string(121, 'f'), Rhs::output_file));
  // A right-hand side is required here, and the text ends without one.
  EXPECT_FALSE(command.parm("()", Rhs::integer, Need::required));
}

// The model text beyond the last that fits is refused with its own message alone.
TEST(ModelTexts, OneTooManyIsRefusedOnce) {
  std::string items;
  // With the mod=B added below, the command has 52 model texts.
  for (int i = 0; i < 51; ++i) items += "mod=A,";
  const Outcome run = run_script("nvar(noc=4, A=case, B=case);\nloglin(" + items + "mod=B)=A,B;");
  EXPECT_TRUE(run.failed_with("Error: exceeded max number of mod strings.\n---"));
  EXPECT_TRUE(run.out.lacks("Syntax error"));
}

// A list with a name that is no variable says which, once, after its own message.
TEST(VariableLists, NameTheFirstUndefinedName) {
  // Tf is defined by the script and Q is not. In the first case Rr is undefined too, but only Q,
  // which comes first, may be named.
  const std::pair<const char*, const char*> cases[] = {
      {"dstat=Tf,Q,Rr", "Syntax error or undefined variables.\nUndefined variable: Q.\n"},
      {"dstat(v=(Tf),Q)", "Syntax error or undefined variables.\nUndefined variable: Q.\n"},
      {"ple(grp=Q)", "Syntax error or undefined variables.\nUndefined variable: Q.\n"},
      {"ltb(grp=Q, tp=0,2)", "Syntax error or undefined variables.\nUndefined variable: Q.\n"},
      {"rate(xa(0,1)=Tf,Q)=2", "Definition contains undefined variables.\nUndefined variable: Q.\n"},
      {"segr(g=Q)=Tf", "Error: syntax error or undefined variables.\nUndefined variable: Q.\n"},
      {"nlist(L=Tf,Q)", "Error: syntax error or undefined variables.\nUndefined variable: Q.\n"},
  };
  for (const auto& [command, message] : cases) {
    const Outcome run = run_script(
        std::string("nvar(noc=4, Des=1, Tf=case);\nedef(org=0, des=Des, ts=0, tf=Tf);\n") + command + ";");
    EXPECT_TRUE(run.failed_with(message)) << command;
    // Looks behind the first mention, so that a second one would be found.
    EXPECT_TRUE(run.out.after("Undefined variable").lacks("Undefined variable")) << command;
  }
}

TEST(ParameterFiles, OneThatCannotBeOpenedIsNamedInOneMessage) {
  const Scratch folder;
  folder.write("keys.txt", "a\n");
  folder.write("u.txt", "a 1\n");
  // The messages of all the commands are expected from one run, so it has to go on after each
  // error. The names fail for different reasons: one and two do not exist, keys.txt is named for
  // input and output at once, and "." is a directory.
  const Outcome run = folder.run(
      "ierr;\nseqrd(if=one)=out;\nseqrd(if1=two)=out;\neselect(sk=1,1,1,1,if=keys.txt,df=keys.txt)=u.txt;\n"
      "emerge(mf=keys.txt[1,1,1,1],df=keys.txt);\nnvar(noc=2, A=case);\npdata(dzub=.)=x;\n");
  for (const char* name : {"one", "two", "keys.txt", "keys.txt", "."})
    EXPECT_TRUE(run.out.contains(std::string("Error: can't open: ") + name + "\n---")) << name;
  EXPECT_TRUE(run.out.lacks("Syntax error"));
  EXPECT_EQ(folder.file("keys.txt").str(), "a\n");
}

TEST_F(Parameters, OutputFilesAreChangedOnlyByWhatIsWrittenToThem) {
  const Scratch scratch;
  const std::string name = scratch.path("f");
  scratch.write("f", "old");
  // The fault n=0 comes after df= has named the file, which must not have been emptied by then.
  EXPECT_FALSE(parse("(df=" + name + ",n=0)"));
  EXPECT_EQ(command.p_clean(Status::failed), Status::failed);
  // The two names are spelled differently but lead to one file, so comparing the spellings would
  // not be enough.
  EXPECT_FALSE(parse("(df=" + name + ")=" + scratch.path("./f"), Rhs::input_file));
  EXPECT_EQ(command.p_clean(Status::failed), Status::failed);
  EXPECT_EQ(scratch.file("f").str(), "old");

  // The 2 in df2a= becomes the variant, and the a appends, so that "old" and "er" make "older".
  const ParameterStore* pm = parse("(df2a=" + name + ")");
  EXPECT_EQ(pm->PMF1d.variant, 2);
  pm->PMF1d->write("er");
  EXPECT_EQ(command.p_clean(Status::ok), Status::ok);
  EXPECT_EQ(scratch.file("f").str(), "older");

  EXPECT_TRUE(parse("(prot=" + name + ")"));  // named but not written
  EXPECT_EQ(command.p_clean(Status::ok), Status::ok);
  EXPECT_EQ(scratch.file("f").str(), "older");
}

TEST(ParameterFiles, TwoOutputsOfOneFileAreRefusedBeforeAnythingIsWritten) {
  const std::string data = "nvar(noc=3, A=case);\n";
  const std::string episodes = data + "edef(org=0, des=1, ts=0, tf=A);\n";
  // X is named twice in each script, in some of them once as ./X. Where D or Y is named as well,
  // the refusal must not leave that file behind either.
  for (const std::string& script :
       {data + "pdata(dzub=X)=X;", data + "pdata(dspss=X)=X;", episodes + "epdat(dzub=X)=X;",
        std::string("nvar(noc=3, A=case, df=X, dzub=X);"), std::string("rspss(df=X, dvar=X)=spss-small.por;"),
        std::string("rstata(df=X, dvar=X)=air.dta;"), std::string("rstata(df=D, dvar=X, arcd=X)=air.dta;"),
        episodes + "rate(ppar=X, pcov=Y, pres=./X)=2;",
        episodes + "rate(prate(tab=0(1)1)=Y, pres=X, prate(tab=0(1)1)=./X)=2;"}) {
    // A new folder for each script keeps one script's files from being taken for another's.
    const Scratch folder;
    folder.write("X", "old\n");
    const Outcome run = folder.run(script);
    EXPECT_TRUE(run.failed_with("Error: can't open: ")) << script;
    EXPECT_EQ(folder.file("X").str(), "old\n") << script;
    for (const std::string other : {"D", "Y"}) EXPECT_FALSE(folder.exists(other)) << script;
  }
  // A second parameter of one kind replaces the first, also where both name one file.
  const Scratch folder;
  folder.write("X", "old\n");
  // The replaced dzub=Y must not create its file, and the repeated X is no clash, since only the
  // last dzub= counts.
  EXPECT_TRUE(folder.run(data + "pdata(dzub=Y, dzub=X, dzub=X)=Q;").succeeded());
  EXPECT_TRUE(folder.file("X").contains("nvar("));
  EXPECT_FALSE(folder.exists("Y"));
}

TEST(ParameterFiles, AnOutputThatACommandSkipsStaysAsItWas) {
  // Each names the file F for an output that it has nothing to write to.
  for (const std::string script : {
           "nvar(noc=2, X=case, Y=case*case);\n lsreg(pcov=F)=Y,X;",  // too few cases
           "nvar(noc=2, X=case, Y=case*case);\n l1reg(pcov=F)=Y,X;",
           "nvar(noc=3, X=case, Y=2*case);\n glm(v=Y,X, pcov=F);",                        // an exact fit
           "nvar(noc=4, X=case, Y=case+rd);\n nlreg(v=Y,X, xp=1,1, pcov=F)=fn=a*X+0*b;",  // b has no effect
           "nvar(noc=5, X=case);\n fml(pcov=F, xp=1)=fn=-(b1-1)^2;",  // no data: no covariance
           "nvar(noc=5, X=case);\n fml(pres=F, xp=1)=fn=-(b1-1)^2;",  // nor residuals
           "nvar(dfile=admissions.dat, A=c1, B=c2, N=c4);\n loglin(mod=, pcov=F, w=N)=A,B;",  // a constant
           "nvar(dfile=admissions.dat, A=c1, B=c2, N=c4);\n loglin(mod=, df=F, w=N)=A,B;",    // has neither
           "nvar(noc=3, A=case);\n edef(org=0, des=1, ts=0, tf=A);\n ple(csf, prot=F);",      // one group
           // dzub= describes a data file that was not asked for, or that it cannot describe
           "nvar(noc=6, X=case, Y=case+rd);\n glm(v=Y,X, dzub=F);",
           "nvar(noc=6, X=case, Y=case+rd);\n lsreg(dzub=F)=Y,X;",
           "nvar(noc=6, X=case, Y=case+rd, D=case%2);\n lsreg1(yl=Y, cen=D, dzub=F)=X;",
           "nvar(noc=6, X=case, Y=case+rd);\n nlreg(v=Y,X, xp=1, dzub=F)=fn=a*X;",
           "nvar(noc=8, X=case, Y=gt(rd,0.5));\n qreg(dzub=F)=Y,X;",
           "nvar(noc=20, X=case, Y=case+rd);\n npreg(x=1(1)10, opt=4, df=d, dzub=F)=Y,X;",
           "nvar(noc=20, X=case, Y=case+rd);\n npreg(x=1(1)10, opt=5, df=d, dzub=F)=Y,X;",
           "nvar(dfile=admissions.dat, A=c1, B=c2, N=c4);\n loglin(ppar=F, pres=G, w=N)=A,B;",  // no model
           "rstata(arcd=F)=air.dta;",              // an archive needs df=
           "rspss(df=d, arcd=F)=spss-small.por;",  // and dvar=
           // outputs that a command does not write at all
           "nvar(noc=40, X=case%2, End=case/10);\n dstat(ppar=F, dzub=G)=X,End;",
           "nvar(noc=40, X=case%2, End=case/10);\n freq(pcov=F)=X;",
           "nvar(noc=40, X=case%2, End=case/10);\n cov(pres=F)=X,End;",
           "nvar(noc=40, X=case%2, End=case/10);\n corr(prot=F)=X,End;",
           "nvar(noc=40, X=case%2, End=case/10);\n quant(ptab=F)=End;",
           "nvar(noc=40, X=case%2, End=case/10);\n ineq(pcf=F)=End;",
           "nvar(noc=40, X=case%2, End=case/10);\n ineq(dzub=F)=End;",
           "nvar(noc=40, X=case%2, End=case/10);\n l1reg(dzub=F)=End,X;",
           "nvar(noc=5, X=case);\n fml(pres=G, dzub=F, xp=1)=fn=-(b1-1)^2;",
           "nvar(noc=6, End=case);\n edef(org=0, des=1, ts=0, tf=End);\n rate(dzub=F)=2;",
           "nvar(noc=6, End=case);\n edef(org=0, des=1, ts=0, tf=End);\n ple(dzub=F);",
           "nvar(noc=6, End=case);\n edef(org=0, des=1, ts=0, tf=End);\n ltb(tp=0(1)4, dzub=F)=d;",
           "nvar(noc=6, X=case);\n pdata(transp, dzub=F)=d;",
           "nvar(noc=6, X=case);\n pdata(prn=1, dzub=F)=d;",
       }) {
    // An unused output must neither empty a file that exists nor create one that does not, so each
    // script runs both ways.
    for (const bool exists : {true, false}) {
      const Scratch folder;
      if (exists) folder.write("F", "old\n");
      // Success is required, because a failed command would leave F alone for another reason.
      EXPECT_TRUE(folder.run(script).succeeded()) << script;
      if (exists) {
        EXPECT_EQ(folder.file("F").str(), "old\n") << script;
      } else {
        EXPECT_FALSE(folder.exists("F")) << script;
      }
    }
  }
}

TEST(ParameterFiles, AFailedCommandKeepsTheFilesItSaidItWroteAndNoOthers) {
  const Scratch folder;
  // 17 times 2^20 characters, nearly 18 million, in a single line.
  const std::string long_line(Index{17} << 20, '7');
  folder.write("long2.dat", "1 2\n" + long_line + "\n");
  std::string many;
  // 5001 good records precede the faulty last one, so the command fails only after it has read
  // many of them.
  for (int record = 1; record <= 5001; ++record) many += std::to_string(record) + "\n";
  folder.write("long5002.dat", many + long_line + "\n");
  folder.write("bad5002.dat", many + "abc\n");
  struct Case {
    const char* script;
    const char* kept;  ///< the files that it says it wrote, which hold new contents
  };
  // Writing to /dev/full fails for want of space. The first command therefore fails by its ppar
  // file alone, and its three other files are complete and stay.
  const Case cases[] = {
      {"nvar(noc=20, A=case, B=case*case+rd);\n lsreg(ppar=/dev/full, pcov=p2, pres=p3, df=p4)=B,A;",
       "p2 p3 p4"},
      {"eskip(sk=1,1,df=out)=long2.dat;", ""},  // a refused line
      {"nvar(dfile=long5002.dat, A=c1, df=out);", ""},
      {"nvar(dfile=bad5002.dat, A=c1, df=out);", ""},  // a record that cannot be read
  };
  for (const auto& [script, kept] : cases) {
    // All four files are reset before each script, so new contents can come only from the run that
    // follows.
    for (const std::string name : {"out", "p2", "p3", "p4"}) folder.write(name, "old\n");
    const Outcome run = folder.run(script);
    EXPECT_EQ(run.status, 1) << script;
    for (const std::string name : {"out", "p2", "p3", "p4"}) {
      const bool announced = std::string(kept).find(name) != std::string::npos;
      // Holds in both directions: a file listed in kept must have changed, and one that is not
      // listed must still be "old".
      EXPECT_EQ(folder.file(name).str() != "old\n", announced) << script << ": " << name;
      if (announced) {
        EXPECT_TRUE(run.out.contains("written to: " + name + "\n")) << script;
      }
    }
  }
}

TEST(ParameterFiles, ARefusedCommandCreatesNoFileBehindALink) {
  const Scratch folder;
  // The link points to a file that does not exist. Opening d.out for writing would create that
  // target, even though the command is then refused for the undefined Nosuch.
  ASSERT_EQ(symlink("missing", folder.path("d.out").c_str()), 0);
  EXPECT_TRUE(folder.run("nvar(noc=6, X=case, Y=case*case);\n lsreg(pres=d.out)=Y,Nosuch;").failed_with(""));
  EXPECT_FALSE(folder.exists("missing"));
}

TEST_F(Parameters, AFailedWriteFailsTheCommand) {
  // /dev/full can be opened, and the error may show only when buffered text is flushed. p_clean()
  // therefore has to report it, although it is called with Status::ok.
  parse("=/dev/full", Rhs::output_file)->PMFd->write("text");
  EXPECT_EQ(command.p_clean(Status::ok), Status::failed);
}

}  // namespace
}  // namespace zub::test
