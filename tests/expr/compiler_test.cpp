/*
 * Checks how expression text becomes postfix code, mostly by calling v_parse directly and looking
 * at the error number or at the code it returns. That code then goes to check_expr,
 * record_columns_of, as_constant and reads_its_case_only, which answer questions about it without
 * evaluating it. Two tests run whole scripts instead, because what they check is printed output:
 * the listing of the parse command and the message about an undefined name.
 */
#include "expr/compiler.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace zub::test {
namespace {

std::string repeated(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// A sign inside quotes or backquotes does not count, and neither do angle brackets that enclose
// something. The hard case is X<8>=c1, which contains >= but is a bracketed 8 followed by an
// equals sign, whereas recode(X>=1) has no opening bracket and therefore compares.
TEST(Compiler, TellsComparisonSignsFromBrackets) {
  const std::pair<const char*, bool> texts[] = {
      {"nvar(noc=3,Y=ifX>2then1else0)", true},
      {"tsel=X<2", true},
      {"recode(X>=1)=X", true},
      {"if(X<Y&Y>3)", true},
      {"mexpr(<2,2,0>,X>1,R)", true},
      {"nvar(X<8>=c1,S<-8>=c2,N{1,9}<1>[3.0](label)=c3)", false},
      {"mexpr(<*,-1,0>,log(A-1),R)", false},
      {"repsel=<2,0,1>", false},
      {"mmul(A,<1,0,-1>',R)", false},
      {"$\"echo a > b\"", false},
      {"print(`<`,\">\")", false},
      {"tsel=X==1", true},
      {"dstat(sel=X!=1)", true},
      {"print(\"a==b\",`!=`)", false},
      {"nvar(A=1,B(x!)=2)", false},
  };
  for (const auto& [text, expected] : texts) EXPECT_EQ(has_comparison_sign(text), expected) << text;
  // A single & or | is an operator of its own, so just the doubled forms outside quotes count as
  // logical signs.
  for (const char* text : {"tsel=X&&Y", "if(X||Y)"}) EXPECT_TRUE(has_logical_sign(text)) << text;
  for (const char* text : {"tsel=X&Y|Z", "$\"a && b\"", "print(`||`)"}) EXPECT_FALSE(has_logical_sign(text));
}

// Column numbers run from 1 to 20000: c0 and c20001 give -12, and so does c99999999999, which does
// not fit in 32 bits and must not wrap round into the valid range.
TEST(Compiler, NamesTheFault) {
  const std::pair<const char*, int> faults[] = {
      {"1--2", -2},
      {"1|-2", -2},
      {"3[1:-2]", -2},
      {"exp()", -2},
      {"+1", -2},
      {"exp(1,2)", -3},
      {"tr(1,2)", -3},
      {"(1", -3},
      {"sum+1", -3},
      {"sma(1)", -3},
      {"exists(word)", -3},
      {"c", -4},
      {"sigma", -4},
      {"1e", -6},
      {"1e3e", -6},
      {".", -6},
      {"#g", -6},
      {"-*2", -7},
      {"Unknown", -10},
      {"pre(1)", -11},
      {"c0", -12},
      {"c20001", -12},
      {"c99999999999", -12},
      {"recode(1,2)", -14},
      {"-t+1", -17},
      {"2*int(0,1,t)", -16},
      {"int(0,1,1)+t", -17},
      {"<1,2>", -22},
      {"slen(1,,2)", -18},
      {"2(3)", -25},
      {"pi(3)", -25},
      {"exp(1)(2)", -25},
      {"[1,2]", -26},
      {"-iv(1,2)", -26},
      {"str(1,2)+1", -27},
  };
  for (const auto& [text, number] : faults) EXPECT_EQ(v_parse(text).number(), number) << text;
}

TEST(Compiler, RefusesWhatIsTooLongOrTooDeep) {
  // 4999 additions make a text of 9999 characters, which still compiles; one addition more makes
  // 10001 and is refused.
  EXPECT_TRUE(v_parse("1" + repeated("+1", 4999)).ok());
  // The nested texts are also incomplete, so the limit has to be noticed before the missing
  // operand or closing bracket is reported.
  for (const std::string& text :
       {"1" + repeated("+1", 5000), repeated("(", 100000), repeated("exp(", 100000), repeated("1[", 100000),
        repeated("2*-(", 100000), repeated("if(1,1,", 100000)}) {
    EXPECT_EQ(v_parse(text).error, ParseError::too_long) << text.substr(0, 10);
  }
}

TEST(Compiler, CountsEveryKindOfTerm) {
  // Repeated references count in nc, where c20000, c2 and c2 make 3, whereas record_columns_of
  // names column 2 once and sorts the columns.
  const ExprCode code = v_parse("c20000+c2*c2+sum(time)+bnum").code;
  const ExprCounts counts = check_expr(code);
  EXPECT_EQ(counts.nc, 3);
  EXPECT_EQ(counts.ntype2, 2);
  EXPECT_EQ(counts.ntype3, 1);
  EXPECT_EQ(record_columns_of(code), (std::vector{2, 20000}));
  EXPECT_EQ(as_constant(v_parse("-2.5").code), -2.5);
  // The sign of -2.5 belongs to the number, so the code is a single constant; -pi does not count
  // as one although its value is fixed.
  EXPECT_FALSE(as_constant(v_parse("-pi").code));
}

// False does not prove that the value varies with something else: int(0,1,t) is the same in every
// case and still gets false.
TEST(Compiler, TellsWhetherAValueComesFromItsCaseAlone) {
  const std::pair<const char*, bool> cases[] = {
      {"2*case-pi", true},  {"if(gt(case,2),1,-case)", true},
      {"c1+1", false},      {"rd(0,1)", false},
      {"sum(case)", false}, {"int(0,1,t)", false},
      {"time", false},
  };
  for (const auto& [text, alone] : cases) EXPECT_EQ(reads_its_case_only(v_parse(text).code), alone) << text;
}

TEST(Parse, ListsThePostfixCode) {
  // The last parse is broken on purpose: its error is printed where the listing would be, and the
  // run still succeeds. Entry numbers start again at 0 with each expression.
  const Outcome run = run_script(
      "mdef(A,2,3)=1,2,3,4,5,6;\n"
      "parse=if(c2,-A(1,.),3[1,,5])+row(A)*<1,2,3,4>;\n"
      "parse=int(0,1,-t);\n"
      "parse=exp(;\n");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"0 50002 40002.0 50002 c2", "1 150001 1.0 0 special", "2 -8000 0.0 8000 A",
                             "4 198 2.0 -8000", "5 150001 2.0", "8 99 0.0", "10 400 3.0", "11 150001 3.0",
                             "12 209 3.0", "13 417 0.0", "15 415 1.0", "20 1699 4.0", "Dimension 4 x 1",
                             "0 184 190.0", "2 191 2.0", "4 192 4.0", "5 -1969 0.0", "6 193 3.0",
                             "Syntax error -2"}));
}

// Wherever an expression is compiled, a name that is no variable, matrix or namelist is named after the
// message, once: the first of them.
TEST(Compiler, NamesTheFirstUndefinedName) {
  const char* const commands[] = {
      "nvar(Y=Creatinin+1+Other);", "tsel=gt(Creatinin,0);",      "dstat(sel=gt(Creatinin,1));",
      "mexpr(Creatinin+1,A);",      "evalf(x=1)=fn=x+Creatinin;", "edef(org=0, des=Creatinin, ts=0, tf=X);",
  };
  for (const char* command : commands) {
    const Outcome run = run_script(std::string("nvar(noc=3, X=case);\n") + command);
    EXPECT_TRUE(
        run.failed_with("Error type: probably wrong reference to a variable or matrix.\n"
                        "Undefined variable: Creatinin.\n"))
        << command;
    EXPECT_TRUE(run.out.lacks("Undefined variable: Other")) << command;
  }
  // A name followed by an argument list is taken for an operator, so foo must not be reported as
  // an undefined variable.
  const Outcome operator_error = run_script("nvar(noc=3, X=case, Y=foo(X));");
  EXPECT_TRUE(operator_error.out.lacks("Undefined variable"));
}

}  // namespace
}  // namespace zub::test
