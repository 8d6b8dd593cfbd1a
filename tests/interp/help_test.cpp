/*
 * Checks the help command on a small help file written by the tests: how keys are matched, where
 * the file is looked for, and how long entries are paged on a terminal.
 */
#include "interp/help.h"

#include "support/scratch.h"

namespace zub::test {
namespace {

std::string help_file() {
  std::string text = "# title\n## One  Word\n# remark\n##other\nshared text  \n# hidden\n##long\n";
  for (int line = 1; line <= 60; ++line) text += "line " + std::to_string(line) + "\n";
  return text;
}

TEST(Help, ShowsAnEntryOrListsTheKeys) {
  const Scratch scratch;
  scratch.write("zub.hlp", help_file());
  const Outcome run = scratch.shell(
      "zub i", "help ONE   word;\nhelp=ot;\nhelp .;\nhelp o;\nhelp x;\nhelp long;\nprint(next);\n");
  EXPECT_TRUE(
      run.out.shows({"found 3 key words", "shared text", "shared text", "shared text", "one word other",
                     "No matching entry for x*", "line 23", "line 24", "line 60", "next"}));
  EXPECT_TRUE(run.out.lacks("hidden"));
}

TEST(Help, FindsTheFileBesideTheProgram) {
  const Scratch scratch;
  // The shell expands the path of the program before PATH changes, so the program itself cannot
  // use PATH to find its folder.
  EXPECT_TRUE(scratch.shell("PATH=/nowhere \"$(command -v zub)\" help=help").out.contains("found"));
  scratch.shell("mkdir bin && cp \"$(command -v zub)\" bin/zub");
  EXPECT_TRUE(
      scratch.shell("PATH=/nowhere bin/zub help").failed_with("Error: can't find help file: zub.hlp."));
  scratch.write("bin/zub.hlp", help_file());
  EXPECT_TRUE(scratch.shell("PATH=/nowhere bin/zub help=long").out.contains("line 1\n"));
}

TEST(Help, PagesOnATerminal) {
  const Scratch scratch;
  scratch.write("zub.hlp", help_file());
  const Outcome run = scratch.shell("script -qec 'zub help=long' /dev/null", "\nx\n-\nq\n");
  EXPECT_TRUE(run.out.shows({"line 48"}));
  EXPECT_TRUE(run.out.after("line 48").shows({"line 2", "line 24"}));
  EXPECT_TRUE(run.out.lacks("line 49"));
}

TEST(Help, WildcardsMatchTheWholeKey) {
  EXPECT_TRUE(s_match("*a?c*", "xxabc"));
  EXPECT_FALSE(s_match("a?", "a"));
  EXPECT_FALSE(s_match("a*b", "abc"));
}

}  // namespace
}  // namespace zub::test
