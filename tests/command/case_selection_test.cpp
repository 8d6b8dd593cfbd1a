// sel= in the commands that select their cases by it and in those that take every case.

#include "support/scratch.h"

namespace zub::test {
namespace {

// Twelve cases, of which Y selects the last six.
const std::string twelve_cases =
    "nvar(noc=12, X=case, Y=gt(case,6), Z=case*case-3*case, A=1+case%3, B=1+case%4, W=gt(case%5,1));\n";
const std::string episodes = "edef(org=0, des=Y, ts=0, tf=X);\n";
const std::string sequence = "seqdef=A,,B;\n";
const std::string plot_area = "psfile=p.ps;\n psetup(pxlen=100,pylen=100,pxa=0,10,pya=0,12);\n";
const std::string ignored = "Warning: sel parameter ignored.";

struct Use {
  std::string commands;
  int warnings;  ///< how often the program says that sel= is ignored
};

int count_of(std::string_view part, std::string_view text) {
  int count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

TEST(CaseSelection, IsAppliedOrIgnoredWithAWarning) {
  const Use uses[] = {
      {"pdata(sel=Y)=out.dat;", 1},
      {"glm(v=Z,X, sel=Y);", 1},
      {"qreg(sel=Y)=Y,X;", 1},
      {"conj(sel=Y)=X,A,B;", 1},
      {"rmod(sel=Y)=Y,W;", 1},
      {"cov(sel=Y)=X,Z;", 1},
      {"freq(sel=Y)=Y;", 1},
      {episodes + "rate(sel=Y)=2;", 1},
      {episodes + "ple(sel=Y);", 1},
      {plot_area + "ploth(sel=Y, x=0(2)12)=X;", 1},
      {"seqdef(sel=Y)=A,,B;", 1},
      // These two warn further down, where they list their options.
      {"lsreg(sel=Y)=Z,X;", 1},
      {"nlreg(v=Z,X, sel=Y);", 1},
      // These take only the selected cases.
      {"dstat(sel=Y)=X;", 0},
      {"quant(sel=Y)=X;", 0},
      {"l1reg(sel=Y)=Z,X;", 0},
      {"sma(gss=0.5,0.25, sel=Y)=X;", 0},
      {"npreg(sel=Y, x=2(2)10, df=np.out)=Z,X;", 0},
      {plot_area + "plot(sel=Y)=X,Z;", 0},
      {"smd(sm=[3], sel=Y)=X;", 0},
      {plot_area + "scplot(sel=Y)=X,Z;", 0},
      {plot_area + "plotch(sel=Y)=X,Z;\n plots(sel=Y)=X,Z;", 0},
      {sequence + "seqev(sel=Y);\n seqlg(sel=Y)=lg.out;\n seqpd(sel=Y)=pd.out;", 0},
      {sequence + "seqmd(ev=[1,1,2], sel=Y);", 0},
  };
  for (const Use& use : uses) {
    SCOPED_TRACE(use.commands);
    const Outcome run = run_script(twelve_cases + use.commands);
    ASSERT_TRUE(run.succeeded());
    EXPECT_EQ(count_of(ignored, run.out.str()), use.warnings);
  }
}

TEST(CaseSelection, TheWarningFollowsTheTitle) {
  const Outcome run = run_script(twelve_cases + "glm(v=Z,X, sel=Y);\n pdata(sel=Y)=out.dat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.shows({"glm(v=Z,X,sel=Y)", "Generalized linear models.", ignored, "Distribution: normal.",
                     "pdata(...)=out.dat", ignored, "12 records with 6 variables"}));
}

// A case is judged alone, so an operator over the whole column is refused once, before any case.
TEST(CaseSelection, RefusesWholeColumnOperators) {
  for (const char* command : {"dstat(sel=gt(X,mean(X)))=X;", "cov(sel=lt(X,sum(Y)))=X,Z;"}) {
    const Outcome run = run_script(twelve_cases + command);
    EXPECT_TRUE(run.failed_with("Error: sel expressions may not contain type 2 operators.\n---")) << command;
    EXPECT_TRUE(run.out.lacks("can't evaluate")) << command;
  }
  EXPECT_TRUE(run_script(twelve_cases + "dstat(sel=gt(X,6.5))=X;").out.shows({"X 7.0000 12.0000 9.5000"}));
}

}  // namespace
}  // namespace zub::test
