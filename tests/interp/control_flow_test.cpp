#include "support/scratch.h"

namespace zub::test {
namespace {

/// Commands that are separated by '|', one to a line.
std::string lines_of(std::string_view commands) {
  std::string script;
  for (const char c : commands) script += c == '|' ? std::string(";\n") : std::string(1, c);
  return script + ";\n";
}

/// Runs commands that are separated by '|'.
Outcome run_commands(std::string_view commands) {
  const Scratch scratch;
  scratch.write("inner.cf", "print(f);\n");
  scratch.write("close.cf", "endrepeat;\nprint(x);\n");
  return scratch.run(lines_of(commands));
}

/// Types commands that are separated by '|' at the prompt, through a pipe.
Outcome type_commands(const std::string& options, std::string_view commands) {
  return Scratch().shell("cat | zub " + options, lines_of(commands));
}

/// The lines of one character, joined; at the prompt, the prompts before them are left out.
std::string letters_printed(const Outcome& run) {
  std::string letters;
  for (std::string_view line : run.out.lines()) {
    while (line.starts_with(": ")) line.remove_prefix(2);
    if (line.size() == 1) letters += line;
  }
  return letters;
}

TEST(ControlFlow, RunsTheRightCommands) {
  const std::pair<const char*, const char*> cases[] = {
      {"repeat(n=2.9)|print(a)|endrepeat|print(b)", "aab"},
      {"repeat(n=3,I)|repeat(n=I)|print(a)|endrepeat|print(b)|endrepeat", "abaabaaab"},
      {"if(0)|if(Nothing)|print(a)|else|print(b)|endif|else|print(c)|else|print(d)|endif", "c"},
      {"while(0)|repeat(n=2)|print(a)|endrepeat|cf=missing|endwhile|print(b)", "b"},
      // Inner loops and files that the first pass does not reach.
      {"repeat(n=3,I)|while(gt(I,1))|print(a)|break|endwhile|print(b)|endrepeat", "babab"},
      {"repeat(n=3,I)|if(eq(I,2))|repeat(n=2)|cf=inner.cf|endrepeat|endif|print(b)|endrepeat", "bffbb"},
      {"repeat(n=2)|cf=inner.cf|endrepeat", "ff"},
      // A break passes inner loops and conditions on the way to its own end word.
      {"repeat(n=5,I)|if(eq(I,3))|break|endif|repeat(n=1,J)|if(J)|print(a)|endif|endrepeat|endrepeat|print("
       "b)",
       "aab"},
      {"repeat(n=2)|repeat(n=9)|print(a)|break|print(x)|endrepeat|print(b)|endrepeat", "abab"},
      {"repeat(n=3,I)|mfree|print(a)|endrepeat", "aaa"},
      // Macros.
      {"ierr|macrodef(M)={local(I);mpr(Nothing)}|repeat(n=2,I)|M|repeat(n=2,I)|print(a)|endrepeat", "aa"},
      {"macrodef(M)={print($1);}|repeat(n=2)|M(a)|endrepeat", "aa"},
      {"macrodef(M)={print($1);print($2)}|macrodef(N)={M(c)=b;print($1)}|N(a)", "bca"},
      {"macrodef(M)={repeat(n=$1);print(a);endrepeat}|repeat(n=2,I)|M(I)|print(b)|endrepeat", "abaab"},
      {"macrodef(M)={macroclear;print(a)}|M", "a"},
      {"macrodef(M)={local(I);repeat(n=2,I);print(a);endrepeat}|repeat(n=2,I)|M|endrepeat", "aaaa"},
      // A loop closed by a macro: in a replay, the macro's end word ends the pass, and what follows it in
      // the macro runs once, after the loop.
      {"macrodef(Close)={print(c);endrepeat;print(d)}|repeat(n=3)|print(a)|Close|print(e)", "acacacde"},
      {"macrodef(C)={endrepeat}|macrodef(D)={C}|repeat(n=2)|repeat(n=2)|print(a)|D|print(b)|endrepeat",
       "aabaab"},
      {"macrodef(Open)={repeat(n=3)}|macrodef(Close)={endrepeat}|Open|print(a)|Close", "aaa"},
      {"macrodef(Close)={endwhile}|mexpr(0,I)|while(lt(I,3))|mexpr(I+1,I)|print(a)|Close", "aaa"},
      {"macrodef(Close)={cf=close.cf}|repeat(n=3)|print(a)|Close", "aaax"},
      {"repeat(n=3)|print(a)|cf=close.cf", "aaax"},
      // On the way to the end word, a macro is expanded to find it there.
      {"macrodef(Close)={endwhile}|while(0)|print(a)|Close|print(b)", "b"},
      {"macrodef(Close)={endrepeat}|while(0)|repeat(n=2)|print(a)|Close|endwhile|print(b)", "b"},
      {"macrodef(Close)={print(c);endrepeat;print(d)}|repeat(n=3)|print(a)|break|Close|print(e)", "ade"},
      {"macrodef(Close)={endrepeat}|repeat(n=2)|break|if(1)|Close|endif|endrepeat|print(b)", "b"},
      {"macrodef(R)={if($1);R(0);endif}|while(0)|R(1)|endwhile|print(b)", "b"},
      // Under ierr a failure ends all loops, and the conditions that their replay had opened.
      {"ierr|repeat(n=3,I)|print(a)|if(eq(I,2))|nlist|else|endif|endrepeat|else|print(b)", "aab"},
      {"ierr|if(Nothing)|print(a)|else|print(b)|endif|print(c)", "c"},
  };
  for (const auto& [commands, letters] : cases) {
    const Outcome run = run_commands(commands);
    EXPECT_TRUE(run.succeeded()) << commands;
    EXPECT_EQ(letters_printed(run), letters) << commands;
    EXPECT_TRUE(run.out.lacks("Warning"));
  }
}

TEST(ControlFlow, ARefusedIfRunsNothingUpToItsEndif) {
  std::string opened;
  std::string closed;
  for (int level = 0; level < 100; ++level) {
    opened += "if(1)|";
    closed += "|endif";
  }
  const Outcome run = run_commands("ierr|" + opened + "if(1)|print(a)|endif|print(b)" + closed + "|print(c)");
  EXPECT_TRUE(run.out.contains("Error: exceeded maximal if levels."));
  EXPECT_TRUE(run.out.lacks("unbalanced"));
  EXPECT_EQ(letters_printed(run), "bc");
}

/// `count` times `command`, each followed by '|'.
std::string repeated(std::string_view command, int count) {
  std::string commands;
  for (int i = 0; i < count; ++i) commands.append(command).append("|");
  return commands;
}

// A loop that is refused, as a refused if is, runs nothing up to its end word, which closes it.
TEST(ControlFlow, ARefusedLoopRunsNothingUpToItsEndWord) {
  const std::pair<std::string, std::string> cases[] = {
      {"repeat(n=0)|print(a)|endrepeat|print(b)", "b"},
      {"repeat(n=P==1)|print(a)|endrepeat|print(b)", "b"},
      {"while(P!=2)|print(a)|endwhile|print(b)", "b"},
      {"while(nosuch(P))|print(a)|repeat(n=2)|print(c)|endrepeat|endwhile|print(b)", "b"},
      {"repeat(n=1,I)|repeat(n=1,I)|print(a)|endrepeat|print(b)|endrepeat|print(c)", "bc"},
      {"macrodef(Close)={endrepeat}|repeat(n=0)|print(a)|Close|print(b)", "b"},
      // A counter is named by the whole text behind the comma, which must be a name.
      {"repeat(n=2,ABCDEFGHIJKLMNOPQ)|print(a)|endrepeat|print(b)", "b"},
      {"repeat(n=2,I)junk|print(a)|endrepeat|print(b)", "b"},
      {"repeat(n=2,I(3))|print(a)|endrepeat|print(b)", "b"},
      {"repeat(n=2,I+J)|print(a)|endrepeat|print(b)", "b"},
      // Each replay opens the inner loop anew.
      {"repeat(n=3,I)|repeat(n=2-I)|print(a)|endrepeat|print(b)|endrepeat", "abbb"},
      {repeated("repeat(n=1)", 100) + "while(1)|print(a)|endwhile|print(b)" + repeated("|endrepeat", 100) +
           "print(c)",
       "bc"},
      // A body that outgrows its recording: what is left of it is passed over, the inner loops with it.
      {"repeat(n=2)|" + repeated("print(a)", 999) + "print(b)|print(c)|print(d)|endrepeat|print(e)",
       std::string(999, 'a') + "be"},
      {"repeat(n=2)|print(b)|repeat(n=1)|" + repeated("print(a)", 997) +
           "print(c)|print(d)|endrepeat|print(f)|endrepeat|print(e)",
       "b" + std::string(997, 'a') + "ce"},
      {"repeat(n=2)|repeat(n=1)|" + repeated("print(a)", 999) + "endrepeat|print(f)|endrepeat|print(e)",
       std::string(999, 'a') + "e"},
      {"repeat(n=2)|" + repeated("print(a)", 999) + "if(1)|repeat(n=1)|endrepeat|endif|endrepeat|print(e)",
       std::string(999, 'a') + "e"},
  };
  for (const auto& [commands, letters] : cases) {
    const Outcome run = run_commands("ierr|" + commands);
    EXPECT_TRUE(run.succeeded()) << commands;
    EXPECT_TRUE(run.out.contains("Error")) << commands;
    EXPECT_TRUE(run.out.lacks("unbalanced")) << commands;
    EXPECT_TRUE(run.out.lacks("Warning")) << commands;
    EXPECT_EQ(letters_printed(run), letters) << commands;
  }
  const Outcome overflow = run_commands("ierr|repeat(n=2)|" + repeated("print(a)", 1001) + "endrepeat");
  EXPECT_TRUE(overflow.out.contains("Error: exceeded max number of commands in loop.\n"));
}

// The prompt goes on after a failure, and the lines that follow a refused loop are its body: with ierr or
// without, nothing of it runs up to its end word. A loop refused in a command file ends with the file.
TEST(ControlFlow, ARefusedLoopAtThePromptRunsNothingUpToItsEndWord) {
  struct Case {
    std::string commands;
    std::string letters;
    std::string under_ierr;
  };
  const Case cases[] = {
      {"repeat(n=0)|print(a)|endrepeat|print(b)", "b", "b"},
      {"while(<1,2>)|print(a)|endwhile|print(b)", "b", "b"},
      {"macrodef(Open)={repeat(n=0)}|Open|print(a)|endrepeat|print(b)", "b", "b"},
      {"macrodef(Close)={endwhile}|while(P)|print(a)|Close|print(b)", "b", "b"},
      // A failure cuts a macro short, and the end word of the loop with it.
      {"macrodef(Open)={repeat(n=0);print(x);endrepeat;print(y)}|Open|print(a)|print(b)", "ab", "yab"},
      {"repeat(n=2)|" + repeated("print(a)", 1000) + "print(c)|endrepeat|print(b)",
       std::string(1000, 'a') + "b", std::string(1000, 'a') + "b"},
      // In a replay the failure ends the loops, unless ierr passes over it.
      {"repeat(n=2,I)|repeat(n=1,I)|print(a)|endrepeat|print(b)|endrepeat|print(c)", "bc", "bbc"},
  };
  for (const auto& [commands, letters, under_ierr] : cases) {
    for (const std::string options : {"i", "ierr i"}) {
      const Outcome run = type_commands(options, commands);
      EXPECT_TRUE(run.succeeded()) << commands;
      EXPECT_TRUE(run.out.lacks("unbalanced")) << options << ": " << commands;
      EXPECT_TRUE(run.out.lacks("Warning")) << options << ": " << commands;
      EXPECT_EQ(letters_printed(run), options == "i" ? letters : under_ierr) << options << ": " << commands;
    }
  }
  const Scratch scratch;
  scratch.write("refused.cf", "repeat(n=0);\n");
  const Outcome run = scratch.shell("cat | zub i", lines_of("cf=refused.cf|print(a)|endrepeat|print(b)"));
  EXPECT_TRUE(run.out.contains("unbalanced end"));
  EXPECT_EQ(letters_printed(run), "ab");
}

TEST(ControlFlow, AtThePromptALoopMayBeClosedByAMacro) {
  const Outcome run =
      type_commands("i", "macrodef(Close)={endrepeat}|mexpr(0,C)|repeat(n=3)|mexpr(C+1,C)|Close|mpr(C)");
  EXPECT_TRUE(run.out.contains(":       3.0000 \n"));
  EXPECT_TRUE(run.out.lacks("unbalanced"));
}

TEST(ControlFlow, ReportsFaults) {
  const std::pair<const char*, const char*> cases[] = {
      {"repeat(n=0)", "Error: repeat(n=0)\n"},
      {"repeat(n=2,I)|repeat(n=2,I)", "Matrix already exists."},
      {"repeat(n=2,ABCDEFGHIJKLMNOPQ)", "Error: repeat(n=2,ABCDEFGHIJKLMNOPQ)\n"},
      {"while(<1,2>)", "Error: while() needs a scalar expression."},
      {"while(1)|endrepeat", "Error: unbalanced end\n"},
      {"repeat(n=2,I)|if(eq(I,2))|endrepeat|endif|endrepeat", "Error: unbalanced end\n"},
      {"repeat(n=2,I)|if(eq(I,2))|repeat(n=2)|endif|endrepeat", "Error: unbalanced end\n"},
      {"break", "Error: misplaced break."},
      {"endif", "Error: unbalanced endif."},
      {"macrodef(M)={print($1$3)}", "Argument numbers should be contiguous."},
      {"macrodef(M)={print($101)}", "Range of arguments is: $1 - $100"},
      {"macrodef(M)={mem}|M(a", "Syntax error: M(a"},
      {"ierr|macrodef(M)={M;M}|M", "Error: exceeded maximal level of macros."},
  };
  for (const auto& [commands, message] : cases)
    EXPECT_TRUE(run_commands(commands).failed_with(message)) << commands;
  EXPECT_TRUE(run_commands("repeat(n=2,I)|break").out.shows({"incomplete loop", "unfinished break"}));
}

TEST(Macros, AreListedAndExpandedWithoutRunning) {
  const Outcome run =
      run_commands("macrodef(Show)={print($1-$2);;mem}|expand:Show(f(x,y),,c)|macrolist|macroclear");
  EXPECT_TRUE(
      run.out.contains("has 2 argument(s).\nExpansion of macro: Show(f(x,y),,c)\n> print(f(x,y)-)\n> mem\n"));
  EXPECT_TRUE(run.out.contains("  1  Show($2)  [print($1-$2);;mem]\n"));
  EXPECT_TRUE(run.out.contains("Deleted 1 macro definition(s)."));
}

}  // namespace
}  // namespace zub::test
