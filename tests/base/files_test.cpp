/*
 * Tests reading and writing of files in scratch folders and on devices such as /dev/full and
 * /dev/zero. The output tests follow the moment at which new text appears under the final name: a
 * replacement shows after `close` or `check`, and giving it up before that leaves the old file as
 * it was. The input tests cover lines, parts of lines, positions, the byte order mark and the
 * limit on line length, and end with whole commands that read lines.
 */
#include "base/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/memory.h"

#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(OutputFile, TouchesNothingUntilItIsWritten) {
  const Scratch scratch;
  scratch.write("old", "long old text");
  OutputFile::open(scratch.path("old"))->write("new");  // abandoned before it was closed
  EXPECT_EQ(scratch.file("old").str(), "long old text");
  // Closing a file that nothing was written to succeeds, but neither empties an existing file nor
  // creates a new one.
  EXPECT_EQ(OutputFile::open(scratch.path("old"))->close(), Status::ok);
  EXPECT_EQ(scratch.file("old").str(), "long old text");
  EXPECT_EQ(OutputFile::open(scratch.path("fresh"))->close(), Status::ok);
  EXPECT_FALSE(scratch.exists("fresh"));

  const auto file = OutputFile::open(scratch.path("old"));
  file->write("new");
  EXPECT_EQ(scratch.file("old").str(), "long old text");  // the new text goes to a file of its own
  EXPECT_EQ(file->close(), Status::ok);
  EXPECT_EQ(scratch.file("old").str(), "new");
  // Appending differs from replacing: the added text stays in the file even though the writer is
  // abandoned.
  const auto appended = OutputFile::open(scratch.path("old"), WriteMode::append);
  appended->write("er");
  appended->abandon();
  EXPECT_EQ(scratch.file("old").str(), "newer");

  // A file that a command checks is one that it has written, even with nothing in it.
  const auto checked = OutputFile::open(scratch.path("old"));
  EXPECT_EQ(checked->check(), Status::ok);
  EXPECT_EQ(checked->close(), Status::ok);
  EXPECT_EQ(scratch.file("old").str(), "");
  // `ls -A` includes hidden names, so a temporary file left behind would show up; names that begin
  // with `.std` are filtered out.
  EXPECT_EQ(scratch.shell("ls -A | grep -v '^\\.std'").out.str(), "old\n");
}

TEST(OutputFile, ReplacesTheFileBehindALinkAndKeepsItsPermissions) {
  const Scratch scratch;
  scratch.write("target", "old");
  // A newly created file would hardly get this mode by itself, so finding it at the end shows that
  // it was carried over to the replacement.
  ASSERT_EQ(chmod(scratch.path("target").c_str(), 0604), 0);
  ASSERT_EQ(symlink("target", scratch.path("link").c_str()), 0);
  // The target of this link does not exist. Writing through the link has to create `missing` and
  // leave the link in place.
  ASSERT_EQ(symlink("missing", scratch.path("dangling").c_str()), 0);
  for (const char* name : {"link", "dangling"}) {
    const auto file = OutputFile::open(scratch.path(name));
    file->write("new");
    EXPECT_EQ(file->close(), Status::ok);
  }
  EXPECT_EQ(scratch.file("target").str(), "new");
  EXPECT_EQ(scratch.file("missing").str(), "new");
  struct stat status {};
  // `lstat` describes the link itself, while the `stat` below follows a link; a replacement that
  // renamed its file over `link` would fail here.
  ASSERT_EQ(lstat(scratch.path("link").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat(scratch.path("target").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0604);
  EXPECT_EQ(scratch.shell("ls -A | grep -v '^\\.std'").out.str(), "dangling\nlink\nmissing\ntarget\n");

  // A file that is yet to be written is known by its folder and name.
  EXPECT_TRUE(same_file(scratch.path("new"), scratch.path("./new")));
  EXPECT_FALSE(same_file(scratch.path("new"), scratch.path("other")));
  // A missing folder is already noticed on opening, although the file itself is not touched before
  // it is written.
  EXPECT_FALSE(OutputFile::open(scratch.path("no/such/folder")));
}

TEST(OutputFile, ThrowsAtTheFirstWriteThatFails) {
  // /dev/full refuses data as a full disk does. Writes succeed while they merely fill the buffer,
  // and the exception skips the increment, so `written` is the number of calls that went through.
  const auto file = OutputFile::open("/dev/full");
  Index written = 0;
  try {
    for (; written < 1000000; ++written) file->write("0123456789");
  } catch (const WriteFailure&) {
  }
  // 10000 calls of ten bytes put the bound at 100000 bytes.
  EXPECT_LT(written, 10000);  // no more than a buffer
  // Catching the exception does not clear the failure: `close` still reports it.
  EXPECT_EQ(file->close(), Status::failed);
}

TEST(OutputFile, IsInPlaceOnceCheckedAndAbandonedOtherwise) {
  const Scratch scratch;
  scratch.write("checked", "old");
  scratch.write("unchecked", "old");
  const auto checked = OutputFile::open(scratch.path("checked"));
  const auto unchecked = OutputFile::open(scratch.path("unchecked"));
  checked->write("new");
  EXPECT_EQ(checked->check(), Status::ok);
  EXPECT_EQ(scratch.file("checked").str(), "new");  // before the command ends
  checked->write(" and more");                      // goes to the file in place
  unchecked->write("new");                          // still in the buffer
  // `abandon` has nothing to undo for a file that `check` has put in place, so the text written
  // after the check is kept as well.
  checked->abandon();
  unchecked->abandon();                       // as when a command fails
  EXPECT_EQ(unchecked->close(), Status::ok);  // closing afterwards does not bring the new text back
  EXPECT_EQ(scratch.file("checked").str(), "new and more");
  EXPECT_EQ(scratch.file("unchecked").str(), "old");
  EXPECT_EQ(scratch.shell("ls -A | grep -v '^\\.std'").out.str(), "checked\nunchecked\n");
}

TEST(InputFile, ReadsLinesOfAnyLengthAndReturnsToThem) {
  const Scratch scratch;
  const std::string long_line(300000, 'x');
  scratch.write("lines", "first\n\n" + long_line + "\nlast");
  const auto file = InputFile::open(scratch.path("lines"));
  EXPECT_EQ(file->read_line(), "first");
  // The position has to be that of the next unread line, not of whatever has been read ahead into
  // a buffer.
  const std::int64_t second = file->tell();
  EXPECT_EQ(file->read_line(), "");
  EXPECT_EQ(file->read_line(), long_line);
  EXPECT_EQ(file->read_line(), "last");
  // The end of the file gives no value, unlike the empty line above, which gives an empty text.
  EXPECT_FALSE(file->read_line());
  ASSERT_TRUE(file->seek(second));
  // The second line is empty, so three bytes from its start are its line end and the first two of
  // the long line.
  EXPECT_EQ(file->read(3), "\nxx");
  // A folder cannot be opened as an input file.
  EXPECT_FALSE(InputFile::open(scratch.path(".")));
}

TEST(InputFile, ReadsALongLineInPartsOfTheSizeAskedFor) {
  const Scratch scratch;
  const std::string long_line(300000, 'x');
  scratch.write("lines", "abcd\nef\n" + long_line);
  const auto file = InputFile::open(scratch.path("lines"));
  // In parts of at most 3, `abcd` gives `abc`, which does not end the line, and `d`, which does;
  // `ef` fits whole. The empty text stands for the long line, asked for at exactly its length; it
  // counts as ended because the file ends there.
  const std::pair<std::string, bool> parts[] = {{"abc", false}, {"d", true}, {"ef", true}, {"", true}};
  for (const auto& [text, ends_line] : parts) {
    const auto part = file->read_line_part(text.empty() ? 300000 : 3);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->text, text.empty() ? long_line : text);
    EXPECT_EQ(part->ends_line, ends_line);
  }
  EXPECT_FALSE(file->read_line_part(3));

  // The device delivers zero bytes without end and without a line end, so the part must come back
  // once it has the size asked for.
  const auto endless = InputFile::open("/dev/zero");
  const auto part = endless->read_line_part(20000);
  EXPECT_EQ(part->text, std::string(20000, '\0'));
  EXPECT_FALSE(part->ends_line);
}

TEST(InputFile, PassesOverAByteOrderMarkInLinesOnly) {
  const Scratch scratch;
  const std::string mark = "\xEF\xBB\xBF";
  scratch.write("marked", mark + "a\n" + mark + "b\n");
  const auto file = InputFile::open(scratch.path("marked"));
  EXPECT_EQ(file->read_line(), "a");
  EXPECT_EQ(file->read_line(), mark + "b");  // only the start of the file has one
  // Returning to the start has to pass over the mark again, for whole lines and for parts. Reading
  // by bytes does not: its four bytes are the three of the mark and the `a`.
  ASSERT_TRUE(file->seek(0));
  EXPECT_EQ(file->read_line_part(1)->text, "a");
  ASSERT_TRUE(file->seek(0));
  EXPECT_EQ(file->read(4), mark + "a");

  // Two of the three bytes of a mark are no mark and remain part of the line.
  scratch.write("cut", "\xEF\xBB\n");
  EXPECT_EQ(InputFile::open(scratch.path("cut"))->read_line(), "\xEF\xBB");
}

TEST(InputFile, CountsItsBufferAndRefusesAnEndlessLine) {
  // Taken before the inner block, at whose end the file is destroyed; the comparison after the
  // block shows that its buffer has been given back to the account.
  const std::int64_t before = memory_account().MemReq;
  {
    const Scratch scratch;
    // The '\r' of a line end does not count.
    scratch.write("long", "short\n" + std::string(longest_line, 'x') + "\n" + std::string(longest_line, 'w') +
                              "\r\n" + std::string(longest_line + 1, 'y'));
    const auto file = InputFile::open(scratch.path("long"));
    EXPECT_EQ(file->read_line(), "short");
    EXPECT_GT(memory_account().MemReq, before + 65535);
    EXPECT_EQ(std::ssize(*file->read_line()), longest_line);
    // The line has `longest_line` characters and a '\r', which `read_line` returns with it, hence
    // the one more.
    EXPECT_EQ(std::ssize(*file->read_line()), longest_line + 1);
    // The last line is one byte over the limit and has no line end behind it.
    EXPECT_THROW((void)file->read_line(), RefusedInput);
    // Without a limit this call would gather zero bytes until memory ran out.
    EXPECT_THROW((void)InputFile::open("/dev/zero")->read_line(), RefusedInput);
  }
  EXPECT_EQ(memory_account().MemReq, before);
}

/// The commands that read lines, on a file without line ends.
TEST(InputFile, EveryReaderOfLinesRefusesAnEndlessOne) {
  const char* const commands[] = {
      "nvar(dfile=/dev/zero,A=c1);",
      "nvar(dfile=/dev/zero,nmrec=2,A=c1);",
      "mdef(A,1,1)=/dev/zero;",
      "esort(sk=1,1,df=out)=/dev/zero;",
      "eskip(sk=1,1,df=out)=/dev/zero;",
      "rsys=/dev/zero;",
      "eselect(sk=1,1,1,1,if=/dev/zero,df=out)=in;",
      "emerge(df=out,mf=/dev/zero[1,1,1,1])=in;",
      "rspss=/dev/zero;",
  };
  for (const char* const command : commands) {
    // A new folder for each command keeps the output of one from affecting the next.
    const Scratch folder;
    // Needed by the commands that take `in` as their main input and the device as a second file.
    folder.write("in", "a\n");
    const Outcome run = folder.run(command);
    EXPECT_TRUE(run.failed_with("Error: line 1 of /dev/zero is longer than 16777216 bytes.")) << command;
    EXPECT_TRUE(run.out.lacks("Insufficient memory")) << command;  // it was not memory that failed
  }
  // Here the first line is good and the second is one byte too long, so the message must count
  // lines and name the file actually read.
  const Scratch folder;
  folder.write("in", "1\n" + std::string(longest_line + 1, '2'));
  EXPECT_TRUE(folder.run("nvar(dfile=in,A=c1);").failed_with("Error: line 2 of in is longer than"));
}

}  // namespace
}  // namespace zub::test
