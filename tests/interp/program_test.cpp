/*
 * Runs the whole program through the shell and judges it by its exit status, its output and the
 * files that it leaves. The tests cover options and exit codes, output files under failures,
 * signals and foreign owners, the hints on wrong operators, the reading of commands from files and
 * from the prompt, and the account of memory. Each test works in a scratch folder of its own, and
 * those that change users need root and are skipped without it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "interp/command_table.h"
#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(Program, ExitStatusTellsWhetherTheRunWasCutShort) {
  struct Case {
    const char* command_line;
    int status;
    const char* printed;
  };
  // ierr counts even where it follows the failing command, and with i the program goes on to the
  // prompt, so both give 0. The number 1e3 is whole and in range and is therefore taken, while 1e5
  // is whole but too large. In the last case every write to /dev/full fails, and lost output must
  // show in the status.
  const Case cases[] = {
      {"zub", 0, "Syntax: zub commands ...\n  zub cf=file "},
      {"zub", 0, "\n  zub i "},
      {"zub", 0, "\n  zub help "},
      {"zub 'print(a b)'", 0, "\na b\nCurrent memory"},
      {"zub nothing 'print(x)'", 1, "Unknown command: nothing\n"},
      {"zub nothing 'print(x)' ierr", 0, "-\nx\n"},
      {"zub nothing i", 0, "Max length of command buffer: 19990\n: "},
      {"zub maxnv=0", 1, "Error: range of maxnv is 1 ... 32000.\n"},
      // An option takes a whole number in its range, or is refused; it is never cut to one.
      {"zub maxnv=1e5", 1, "Error: range of maxnv is 1 ... 32000.\n"},
      {"zub maxnv=3.9", 1, "Error: the value of maxnv is not a whole number: 3.9\n"},
      {"zub maxmat=2x", 1, "Error: the value of maxmat is not a whole number: 2x\n"},
      {"zub cblen=1e10", 1, "Error: range of cblen is"},
      {"zub maxstd=2.5", 1, "Error: the value of maxstd is not a whole number: 2.5\n"},
      {"seq 1000 | tr '\\n' ' ' >d; zub maxnv=1e3 'nvar(dfile=d,V{1,1000}=c1)'", 0, "1000 V1000 "},
      {"zub silent=3 ierr cf=missing 'print(x)'", 1, "Error: can't open: missing\nCurrent memory"},
      {"zub silent=1 'print(a'", 1, "Error while executing command: print(a ...\n"},
      {"zub silent=3 abcdefghijklmnopqrstuvwxyz", 1, "Unknown command: abcdefghijklmnopqrst ...\n"},
      {"zub silent=-5 silent", 0, "Current value of silent: -1\n"},
      {"zub mem >/dev/full", 1, ""},
  };
  for (const auto& [command_line, status, printed] : cases) {
    // Each command line gets a new folder, so the file d that one of them makes is not there for
    // the others.
    const Outcome run = Scratch().shell(command_line);
    EXPECT_EQ(run.status, status) << command_line;
    EXPECT_TRUE(run.out.contains(printed));
  }
}

TEST(Program, ReportsAWriteBeyondTheLimitOfFileSizes) {
  const Scratch scratch;
  // The output of 20000 cases is larger than the limit allows. Beyond it the system sends SIGXFSZ,
  // which ends a process by default, so the program must outlive the signal to report the failed
  // write and stop before the next command.
  for (const char* command : {"pdata=big", "wsys=big", "mpr(M)=big"}) {
    const Outcome run = scratch.shell(std::string("ulimit -f 64; zub 'nvar(noc=20000,A=case,B=2*case)' "
                                                  "'mdef(M)=A,B' '") +
                                      command + "' 'print(lost)'");
    EXPECT_TRUE(run.failed_with("Error: can't write: big\n")) << command;
    EXPECT_TRUE(run.out.lacks("lost")) << command;
  }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC tells of the address sanitizer by a macro, Clang by __has_feature. The latter stands in a
// branch of its own because a compiler that lacks it could not parse the call.
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer);
#else
constexpr bool sanitized = false;
#endif

TEST(Program, GoesOnWhenTheMemoryRunsOutOutsideAHandler) {
  if (sanitized) GTEST_SKIP() << "the address sanitizer cannot run under ulimit -v";
  const Scratch scratch;
  // Each level of the macro passes on its argument four times over: 8 letters become 32, then 128,
  // and after 12 levels 134 million. Memory therefore gives out under the limit of 200 MB.
  scratch.write("macro.cf", "macrodef(M)={M($1$1$1$1)};\nM(abcdefgh);\nprint(after);\n");
  // A command line of 150 MB, which does not fit into 100 MB.
  scratch.shell(
      "(printf 'print('; head -c 150000000 /dev/zero | tr '\\0' a; printf ');\\nprint(after);\\n')"
      " > long.cf");
  // The huge cblen keeps the limit of the buffer out of the way, so that memory is what runs out.
  // It also means that the program cannot claim the whole buffer at the start, or no command would
  // run. The last line needs no ierr, as the prompt goes on after a failure.
  const char* command_lines[] = {
      "ulimit -v 200000; zub ierr cblen=2000000000 cf=macro.cf",
      "ulimit -v 100000; zub ierr cblen=2000000000 cf=long.cf",
      "ulimit -v 100000; zub cblen=2000000000 i < long.cf",
  };
  for (const char* command_line : command_lines) {
    const Outcome run = scratch.shell(command_line);
    EXPECT_TRUE(run.succeeded()) << command_line;
    EXPECT_TRUE(run.out.contains("Insufficient memory.\n")) << command_line;
    EXPECT_TRUE(run.out.contains("after\n")) << command_line;
    EXPECT_TRUE(run.out.contains("End of program.")) << command_line;
  }
}

TEST(FailingCommand, BeginsItsErrorOnALineOfItsOwn) {
  // r equals the number of cases, the smallest value that is refused. By then the command has
  // printed "Method: " without ending the line, and the error must not be appended to it.
  const Outcome run = run_script("nvar(noc=3, X=case, Y=case);\nnpreg(opt=5, r=3, x=1, df=out)=Y,X;");
  EXPECT_TRUE(run.failed_with("\nMethod: \nError: r must be less than number of cases.\n"));
}

TEST(Program, WritesFilesWholeThoughStandardOutputIsClosed) {
  const Scratch scratch;
  scratch.write("big", "old\n");
  // head leaves after 10 bytes, so the later output of the program has no reader. The lost output
  // makes the status 1, but the data file must still hold all its 300000 records. The status goes
  // through a file because the pipe would swallow it.
  const Outcome run = scratch.shell(
      "{ zub 'nvar(noc=300000,A=case)' 'pdata=big' 2>&1; echo $? >status; } | head -c 10 >/dev/null; "
      "cat status; wc -l <big");
  EXPECT_EQ(run.out.str(), "1\n300000\n");
}

TEST(Program, AnInterruptedRunLeavesTheOldFile) {
  // Every signal that ends the program by default, as a closed terminal, a batch limit or a user does.
  for (const auto& [name, number] : {std::pair{"INT", SIGINT},
                                     {"TERM", SIGTERM},
                                     {"HUP", SIGHUP},
                                     {"QUIT", SIGQUIT},
                                     {"XCPU", SIGXCPU},
                                     {"USR1", SIGUSR1},
                                     {"USR2", SIGUSR2},
                                     {"ALRM", SIGALRM}}) {
    // A shell without job control starts background commands with INT and QUIT ignored, and the
    // program would inherit that; env restores the default. The limit of 0 keeps QUIT and XCPU
    // from leaving a core file in the folder.
    const Scratch scratch;
    scratch.write("big", "old\n");
    // The signal comes once the new file is being written, or once the old one is no longer whole.
    const Outcome run = scratch.shell(
        "ulimit -c 0; env --default-signal zub 'nvar(noc=2000000,A=case)' 'pdata=big' >log "
        "2>&1 & until ls -A | grep -q '^\\.big\\.' || ! grep -q '^old' big; "
        "do sleep 0.01; done; kill -" +
        std::string(name) + " $!; wait $!; echo $?; cat big; ls -A | grep -c '^\\.big'");
    // The shell reports a death by signal as 128 plus its number, 143 for TERM. The old content
    // must follow, and then a count of 0 for temporary files whose names begin with .big.
    EXPECT_EQ(run.out.str(), std::to_string(128 + number) + "\nold\n0\n") << name;
  }
}

TEST(Program, TwoRunsWritingOneFileLeaveTheWholeFileOfOne) {
  const Scratch scratch;
  const std::string positive = "zub 'nvar(noc=200000,A=case)' ";
  const std::string negative = "zub 'nvar(noc=200000,A=-case)' ";
  ASSERT_TRUE(scratch.shell(positive + "pdata=positive && " + negative + "pdata=negative").succeeded());
  // The wait keeps the file from being read while the background run is still writing it.
  ASSERT_TRUE(
      scratch.shell(positive + "pdata=both >/dev/null & " + negative + "pdata=both; wait").succeeded());
  const std::string both = scratch.file("both").str();
  // Both runs write the same number of records, so the count of lines would not reveal a mixture;
  // only comparing the whole text with each of the two does.
  EXPECT_TRUE(both == scratch.file("positive").str() || both == scratch.file("negative").str());
}

TEST(Program, WritesAFileThatIsItsLogThroughTheLog) {
  const Scratch scratch;
  // All four names lead to the file that already receives the output of the program. Replacing
  // that file would part it from the log, and opening it a second time would give a second
  // position, from which the records and the log would overwrite each other.
  for (const char* name : {"own.log", "/dev/stdout", "/dev/fd/1", "/dev/stderr"}) {
    const Outcome run = scratch.shell(std::string("zub 'nvar(noc=3,A=case*7)' 'print(before)' 'pdata=") +
                                      name + "' 'print(after)' >own.log 2>&1");
    EXPECT_TRUE(run.succeeded()) << name;
    const Text log = scratch.file("own.log");
    EXPECT_TRUE(
        log.shows({"ZUB", "before", "pdata", "7", "14", "21", "written to", "after", "End of program"}))
        << name;
    // Zero bytes would show that the file was cut while the log went on writing at its old
    // position, which leaves a gap.
    EXPECT_TRUE(log.lacks(std::string(1, '\0'))) << name;
  }
  // Through a pipe the records arrive too.
  EXPECT_TRUE(
      scratch.shell("zub 'nvar(noc=3,A=case*7)' 'pdata=/dev/stdout' | cat").out.shows({"7", "14", "21"}));
}

/// Runs `command_line` in the folder as the user `user`, who belongs to `groups` (a comma-separated list,
/// or none) and nothing else.
Outcome as_user(const Scratch& scratch, int user, const std::string& groups,
                const std::string& command_line) {
  const std::string id = std::to_string(user);
  // Root's own supplementary groups must go, or the user would keep rights that the test means to
  // deny.
  const std::string membership = groups.empty() ? "--clear-groups" : "--groups=" + groups;
  std::string quoted;
  // Inside single quotes a quote is written '\'' : close, an escaped quote, open again. All else,
  // such as $PWD and $!, passes untouched to the inner shell, which expands it as the other user.
  for (const char c : command_line) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return scratch.shell("setpriv --reuid=" + id + " --regid=" + id + " " + membership + " sh -c '" + quoted +
                       "'");
}

struct stat status_of(const Scratch& scratch, const std::string& name) {
  // Zeroed, so that a failed stat yields defined values besides the failed expectation. The word
  // struct is needed because the function stat hides the type of the same name.
  struct stat status {};
  EXPECT_EQ(stat(scratch.path(name).c_str(), &status), 0) << name;
  return status;
}

// Numbers suffice; no account needs to exist. as_user makes the number of the user his primary
// group too, so he belongs to other_group only if the call lists it.
constexpr int other_user = 4243;
constexpr int other_group = 4242;

TEST(Program, AReplacedFileKeepsItsGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give files to other users and groups";
  const Scratch scratch;
  // Open to everyone, so that the other user too can create a new file here and move it over the
  // old one.
  ASSERT_EQ(chmod(scratch.path("").c_str(), 0777), 0);
  for (const char* name : {"root's", "member's", "outsider's"}) {
    scratch.write(name, "old\n");
    // Only the first file belongs to root; the others belong to the user who will write them. All
    // three have a group that is not the primary group of their writer.
    ASSERT_EQ(chown(scratch.path(name).c_str(), name[0] == 'r' ? 0 : other_user, other_group), 0);
    ASSERT_EQ(chmod(scratch.path(name).c_str(), 0640), 0);
  }
  // A new file moved over the old one would bring another inode, so an equal number at the end
  // proves that this one was written in place.
  const ino_t outsider = status_of(scratch, "outsider's").st_ino;
  const std::string run = "zub 'nvar(noc=3,A=case*7)' ";
  EXPECT_TRUE(scratch.shell(run + "\"pdata=root's\"").succeeded());
  EXPECT_TRUE(
      as_user(scratch, other_user, std::to_string(other_group), run + "\"pdata=member's\"").succeeded());
  // One who may not give a file that group has it written in place.
  EXPECT_TRUE(as_user(scratch, other_user, "", run + "\"pdata=outsider's\"").succeeded());
  for (const char* name : {"root's", "member's", "outsider's"}) {
    const struct stat status = status_of(scratch, name);
    EXPECT_EQ(status.st_gid, static_cast<gid_t>(other_group)) << name;
    // The mask takes in the set-id and sticky bits, so a replaced file may neither lose
    // permissions nor gain any.
    EXPECT_EQ(status.st_mode & 07777, 0640U) << name;
    EXPECT_TRUE(scratch.file(name).shows({"7", "14", "21"})) << name;
  }
  EXPECT_EQ(status_of(scratch, "outsider's").st_ino, outsider);
}

TEST(Program, AFileInAClosedFolderIsNeverLeftCut) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run the program as a user who cannot write a folder";
  const Scratch scratch;
  ASSERT_EQ(chmod(scratch.path("").c_str(), 0777), 0);
  // The other user may enter this folder but not create, rename or delete in it. He can change the
  // data file, which he owns, but cannot put a new one in its place.
  ASSERT_EQ(mkdir(scratch.path("closed").c_str(), 0755), 0);
  const auto restore = [&] {
    scratch.write("closed/data", "old\n");
    ASSERT_EQ(chown(scratch.path("closed/data").c_str(), other_user, other_user), 0);
  };
  // Room for temporary files, named by TMPDIR below, which is on the user's side of the
  // permissions.
  ASSERT_EQ(mkdir(scratch.path("elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(chown(scratch.path("elsewhere").c_str(), other_user, other_user), 0);
  // Two million records take long enough for the signal to arrive while they are being written.
  const std::string big = "zub 'nvar(noc=2000000,A=case)' 'pdata=closed/data'";
  restore();
  const ino_t inode = status_of(scratch, "closed/data").st_ino;
  // A signal while the records are written elsewhere, a write that fails and one that succeeds.
  EXPECT_EQ(
      as_user(scratch, other_user, "",
              "export TMPDIR=$PWD/elsewhere; " + big +
                  " >log 2>&1 & until ls -l /proc/$!/fd 2>/dev/null | grep -q \"$TMPDIR/\" || ! kill -0 $!; "
                  "do sleep 0.01; done; kill -TERM $!; wait $!; echo $?")
          .out.str(),
      "143\n");
  // Forty characters are enough to tell: the old file has 4 and the new one would have millions,
  // which a failed expectation would print in full.
  EXPECT_EQ(scratch.file("closed/data").str().substr(0, 40), "old\n");
  // The limit is far below the size of two million records, so the write fails before the old file
  // may be touched.
  EXPECT_TRUE(as_user(scratch, other_user, "", "ulimit -f 1000; " + big).failed_with("Error: can't write"));
  EXPECT_EQ(scratch.file("closed/data").str().substr(0, 40), "old\n");
  EXPECT_TRUE(
      as_user(scratch, other_user, "", "zub 'nvar(noc=40000,A=case)' 'pdata=closed/data'").succeeded());
  EXPECT_EQ(scratch.file("closed/data").lines().size(), 40000U);
  EXPECT_EQ(scratch.file("closed/data").lines().back(), "40000 ");
  // The same inode: since the folder is closed, the finished records had to go into the existing
  // file.
  EXPECT_EQ(status_of(scratch, "closed/data").st_ino, inode);
}

TEST(Program, StopsACommandAtItsFirstFailedWrite) {
  const Outcome run = Scratch().shell("zub 'nvar(noc=100000,A=case)' 'pdata=/dev/full'");
  EXPECT_TRUE(run.failed_with("Error: can't write: /dev/full"));
  EXPECT_TRUE(run.err.lacks("100000"));  // the counter of records stops at the failure
}

TEST(FailingCommand, SaysOnceHowComparisonsAreWritten) {
  const std::string hint =
      "Comparisons are written as functions: gt(X,Y), ge(X,Y), lt(X,Y), le(X,Y), eq(X,Y), ne(X,Y).\n";
  const std::pair<const char*, const char*> cases[] = {
      {"nvar(Y = if X>2 then 1 else 0)", "Syntax error.\n"},
      {"tsel=X<2", "Error: can't evaluate the tsel expression.\n"},
      {"dstat(sel=X>1)", "Syntax error.\n"},
      {"recode(X>1)=X", "Syntax error.\n"},
      {"mexpr(<2,1,0>,X>1,R)", "Syntax error (or unknown strings in matrix expression).\n"},
      {"if(X>1)", "Error: if(X>1)\n"},
      {"while(X<1)", "Error: while(X<1)\n"},
      {"macrodef(M)={if(X<1);endif}", "Error in macro definition: macrodef(M)={if(X<1);endif}\n"},
      {"macrodef(M)={$1}|M(tsel=X>1)", "Syntax error: M(tsel=X>1)\n"},
      {"macrodef(M)={$1}|M(tsel=gt(X,1)&lt(X,3)>0)", "Syntax error: M(tsel=gt(X,1)&lt(X,3)>0)\n"},
      {"macrodef(M)={cf=inner.cf}|M", "Error: can't evaluate the tsel expression.\n"},
  };
  const Scratch scratch;
  scratch.write("inner.cf", "tsel=X>1;\n");
  scratch.write("in.dat", "1\n2\n");
  for (const auto& [command, message] : cases) {
    std::string script = "nvar(noc=3, X=case);\n" + std::string(command) + ";";
    // A row may hold several commands, parted by '|'; each '|' becomes the end of a command and of
    // a line.
    for (std::size_t at; (at = script.find('|')) != std::string::npos;) script.replace(at, 1, ";\n");
    const Outcome run = scratch.run(script);
    EXPECT_TRUE(run.failed_with(message + hint)) << command;
    // The first and the last place of the hint are the same, so it appears once, even where the
    // failure passes through a macro and a command file on its way out.
    EXPECT_EQ(run.out.str().find(hint), run.out.str().rfind(hint)) << command;
  }
  // Angle brackets that enclose something, as in X<8> or <2,1,0>, compare nothing, so a failure
  // beside them must not call up the hint.
  for (const char* command : {"nvar(noc=3, X<8>=case, S<-8>=c1)", "mexpr(<2,1,0>,Nothing,R)"})
    EXPECT_TRUE(run_script(std::string(command) + ";").out.lacks("Comparisons")) << command;
  // Nor may such brackets be refused where they are right.
  EXPECT_TRUE(scratch.run("nvar(dfile=in.dat, X<8>=c1, N<1>=X);\n mdef(M)=X;\n msort(M,<1>,R);").succeeded());
}

TEST(FailingCommand, SaysHowComparisonsAndLogicalOperatorsAreWritten) {
  const std::string comparisons = "Comparisons are written as functions";
  const std::string logic = "Logical operators are written as functions: and(X,Y), or(X,Y).\n";
  struct Case {
    const char* command;
    bool compares;
    bool joins;
  };
  const Case cases[] = {
      {"dstat(sel=X==1)", true, false},
      {"tsel=X!=2", true, false},
      {"if(X==1)", true, false},
      {"tsel=gt(X,1)&&lt(X,3)", false, true},
      {"dstat(sel=gt(X,1)||lt(X,0))", false, true},
      {"tsel=X>1&&X!=3", true, true},
  };
  for (const auto& [command, compares, joins] : cases) {
    const Outcome run = run_script("nvar(noc=3, X=case);\n" + std::string(command) + ";");
    EXPECT_TRUE(run.failed_with(compares ? comparisons : logic)) << command;
    // Each hint must appear exactly where its flag is set, so a wrong && says nothing of
    // comparisons, and the last case gives both hints.
    EXPECT_EQ(run.out.contains(comparisons), compares) << command;
    EXPECT_EQ(run.out.contains(logic), joins) << command;
  }
}

TEST(CommandFile, DropsAByteOrderMarkBlanksCommentsAndTheRestOfTheLine) {
  // The quote marks in the comment open nothing. Outside quotes, blanks, line ends and comments
  // vanish; inside them blanks, # and ; are kept, and each kind of quote may enclose the other. So
  // a, b, "d #;`" and `"e` join to abd #;`"e. What follows the ';' on its line is dropped, and the
  // lone ';' is an empty command.
  const Outcome run = run_script(
      "\xEF\xBB\xBF# it's \"a comment\n print( a b # c\r\n \"d #;`\" `\"e`); print(lost);\n;\nprint(z);");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.contains("=\nabd #;`\"e\nz\n"));
}

TEST(CommandFile, FaultsEndTheRunEvenUnderIerr) {
  // The script calls itself until the levels run out.
  EXPECT_TRUE(run_script("ierr;\ncf=script.cf;\n")
                  .failed_with("Error: reached max level of command files.\nCurrent"));
  EXPECT_TRUE(run_script("ierr;\nprint(a)").failed_with("Command file ends with an incomplete command."));
  EXPECT_TRUE(run_script("print(" + std::string(20000, 'a') + ");")
                  .failed_with("exceeded max length of command buffer"));
  std::string wide = "ierr;\nnvar(noc=1";
  // No line is long here, but the lines belong to one command. Without blanks each adds 5 to 8
  // characters, about 22900 in all, which is more than the usual buffer of 20000 takes.
  for (int i = 0; i < 3000; ++i) wide += ",\n  V" + std::to_string(i) + " = 1";
  const Outcome cut = run_script(wide + ");\nprint(lost);");
  EXPECT_TRUE(cut.failed_with("Error: exceeded max length of command buffer.\n\nCommand file ends"));
  EXPECT_TRUE(cut.out.lacks("lost"));
  // This input has neither an end nor a line end, so the reader must give up at the limit of the
  // buffer instead of looking for the end of the line first.
  EXPECT_TRUE(Scratch()
                  .shell("zub cf=/dev/zero 'print(x)'")
                  .failed_with("Error: exceeded max length of command buffer.\n\n"
                               "Command file ends with an incomplete command.\nCurrent memory"));
}

TEST(CommandFile, TakesALineLongerThanTheBufferWhenItsCommandFits) {
  // The blanks alone exceed the buffer. They are dropped before they count, and so is the long
  // rest of the line behind the ';'.
  const std::string blanks(30000, ' ');
  const Outcome run =
      run_script("print(" + blanks + "a" + blanks + "b); print(lost" + blanks + ");\nprint(c);");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.contains("\nab\n"));
  EXPECT_TRUE(run.out.contains("\nc\n"));
  EXPECT_TRUE(run.out.lacks("lost"));
}

TEST(CommandFile, IsAnInputOfEveryCommandThatItRuns) {
  const Scratch scratch;
  const std::string inner =
      "pdata=inner.cf;\npdata(dzub=d.out)=script.cf;\nwsys=script.cf;\nmpr(M)=inner.cf;\n";
  scratch.write("inner.cf", inner);
  // While inner.cf runs, script.cf is still being read as its caller, so both must refuse to be
  // written, by each command that writes files. ierr lets the run pass over the refusals, and
  // ./script.cf shows that another spelling of the name does not help.
  const std::string outer = "ierr;\nnvar(noc=2, A=case);\nmdef(M,1,1)=1;\ncf=inner.cf;\npdata=./script.cf;\n";
  const Outcome run = scratch.run(outer + "print(Finished);");
  EXPECT_TRUE(run.out.shows({"can't open inner.cf", "can't open script.cf", "Can't create script.cf",
                             "can't open output file inner.cf", "can't open ./script.cf", "Finished"}));
  EXPECT_EQ(scratch.file("inner.cf").str(), inner);
  EXPECT_EQ(scratch.file("script.cf").str(), outer + "print(Finished);");
  // The command that was refused its data file must not leave its other output behind.
  EXPECT_FALSE(scratch.exists("d.out"));
  // So is a file that the commands are typed from.
  scratch.write("typed", "nvar(noc=2, A=case);\npdata=typed;\nprint(Finished);\n");
  EXPECT_TRUE(scratch.shell("zub i < typed").out.shows({"can't open typed", "Finished"}));
  EXPECT_TRUE(scratch.file("typed").contains("pdata=typed;"));
  // Once it has been read, a command file is a file like any other.
  EXPECT_TRUE(scratch.run("nvar(noc=2, A=case);\npdata=inner.cf;").succeeded());
  EXPECT_TRUE(scratch.file("inner.cf").contains("1"));
}

TEST(Prompt, JoinsLinesAndGoesOnAfterFailures) {
  // The lines of a command that outgrows the buffer go with it, up to its ';'.
  const std::string too_long = "print({" + std::string(900, 'a') + "\n+1)}\n;\n";
  // The program prints ": " for each line that it asks for, so the first command, spread over
  // three lines, shows three prompts before its output. The ';' within braces does not end it; the
  // one behind them does, and takes "lost" with it. The brace on the next line is then a command
  // of its own, and an unknown one.
  const Outcome run = Scratch().shell(
      "zub i cblen=1000", "print(a\n\n b {;}) ; lost\n};\n" + too_long + "print(c);\nquit;\nmem;\n");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.contains(": : : ab{;}\n: Unknown command: }\n"));
  EXPECT_TRUE(run.out.contains("length of command buffer.\n: c\n: Current memory"));
  EXPECT_TRUE(run.out.lacks("+1)"));

  // However often the line overflows the buffer, there must be one error and one prompt, and the
  // next command must run.
  const Outcome endless = Scratch().shell("zub i", std::string(5000000, 'a') + ";\nprint(b);\n");
  EXPECT_TRUE(endless.succeeded());
  EXPECT_TRUE(endless.out.contains(": Error: exceeded max length of command buffer.\n: b\n: Current memory"));
}

// A quote reaches no further than its line: one left open would take the next command into its own.
TEST(CommandSources, RefuseACommandWhoseLineEndsInsideQuotes) {
  const std::string commands = "nvar(noc=2, A=case);\npdata(str=\"abc)=one.out;\npdata=two.out;\n";
  const std::string refusal = "Error: quote not closed at the end of the line: pdata(str=abc)=one.out";
  for (const char* command_line : {"zub cf=commands", "zub ierr cf=commands", "cat commands | zub i"}) {
    const Scratch scratch;
    scratch.write("commands", commands + "print(`x y`);\nprint(\"last);");
    const Outcome run = scratch.shell(command_line);
    EXPECT_TRUE(run.out.contains(refusal)) << command_line;
    // The second name is what the output file would be called if the open quote had taken in the
    // following line.
    EXPECT_FALSE(scratch.exists("one.out") || scratch.exists("one.out;pdata=two.out")) << command_line;
    // Without ierr the refusal ends the run of a command file with status 1. Under ierr, and at
    // the prompt, the later commands still run.
    const bool goes_on = command_line != std::string("zub cf=commands");
    EXPECT_EQ(run.status, goes_on ? 0 : 1) << command_line;
    EXPECT_EQ(scratch.exists("two.out"), goes_on) << command_line;
    EXPECT_EQ(run.out.contains("x y\n"), goes_on) << command_line;
    // The last line, which has no end of line.
    EXPECT_EQ(run.out.contains("line: print(last"), goes_on) << command_line;
  }
  // At the prompt a ';' between quotes ends the command, and leaves them open.
  const Outcome typed = Scratch().shell("zub i", "print(\"a;b\");\nprint(c);\n");
  EXPECT_TRUE(typed.out.contains(": Error: quote not closed at the end of the line: print(a\n: c\n"));
}

// The account books a matrix with one element more than it holds, a loop's list as 1000 entries of 4 bytes,
// and each recorded command and condition as 4 bytes to a character with one more; and the command buffer.
TEST(MemoryAccount, BooksMatricesLoopsAndTheCommandBuffer) {
  // Six reports are printed, as each loop runs its body once: the while loop sets W to 0 itself.
  // They stand before and after A is made, inside and after the repeat loop, inside the while
  // loop, and after A is freed.
  const Outcome run = run_script(R"(
      mem;
      mdef(A,2,3) = 1,2,3,4,5,6;
      mem;
      repeat(n=1);
        mem;
      endrepeat;
      mem;
      mexpr(1,W);
      while(W);
        mexpr(0,W);
        mem;
      endwhile;
      mfree(A);
      mem;
)");
  Numbers in_use;
  for (const std::string& line : run.out.lines()) {
    if (line.starts_with("Currently requested memory:")) {
      in_use.push_back(Text(line).number_after("Currently requested memory:"));
    }
  }
  ASSERT_EQ(in_use.size(), 6U) << run.out.str();
  EXPECT_EQ(in_use[1] - in_use[0], (6 + 1) * 8);
  // The body of the loop is the one command mem, of 3 characters: 4000 + 16 = 4016 bytes.
  EXPECT_EQ(in_use[2] - in_use[1], 4000 + 4 * (3 + 1));
  EXPECT_EQ(in_use[3], in_use[1]);
  // W takes 16 bytes, the list 4000, the condition W 8, mexpr(0,W) with its 10 characters 44, and
  // mem 16: 4084 in all.
  EXPECT_EQ(in_use[4] - in_use[3], 2 * 8 + 4000 + 4 * (1 + 1) + 4 * (10 + 1) + 4 * (3 + 1));
  // The loop has given back its share. W stays with 16 bytes and the 56 of A are gone, so the
  // account is 40 lower than before W was made.
  EXPECT_EQ(in_use[5] - in_use[3], 2 * 8 - 7 * 8);

  const double usual = Scratch().shell("zub mem").out.number_after("Currently requested memory:");
  const double larger =
      Scratch().shell("zub cblen=100000 mem").out.number_after("Currently requested memory:");
  // The buffer is booked at one byte to a character, so the difference is 80000.
  EXPECT_EQ(larger - usual, 100000 - 20000);
}

TEST(GeneralCommands, ShellMachineAndNamelists) {
  const Scratch scratch;
  // A failing shell command is reported but does not end the run. In the list A,,C, the empty
  // place stands for the variables between its neighbours, which gives A B C, and the comma at the
  // end adds nothing. The last command uses the name All again and must fail.
  const Outcome run = scratch.run(R"(
      $"echo one two > made";
      $"exit 3";
      mach;
      nvar(noc=3, A=case, B(second)=2*case, C<2>=3);
      nlist(All=A,,C,);
      data1;
      nlist(All=A);)");
  EXPECT_EQ(scratch.file("made").str(), "one two\n");
  EXPECT_TRUE(
      run.out.shows({"end of shell execution", "shell returned error", "Machine epsilon 2.220446049e-16",
                     "New namelist All A B C", "Number of namelists 1", "2 B second 3 4", "All A B C"}));
  EXPECT_TRUE(run.failed_with("Error: name already used."));
}

TEST(CommandTable, NoWordHidesAnother) {
  // Addresses are compared, not words: if an earlier row also answered to the word, the search
  // would return that row and the test would fail.
  for (const CommandWord& row : command_table()) EXPECT_EQ(find_command(row.word), &row) << row.word;
}

}  // namespace
}  // namespace zub::test
