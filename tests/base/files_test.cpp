#include "base/files.h"

#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(OutputFile, KeepsTheOldContentsUntilItIsWrittenOrClosed) {
  const Scratch scratch;
  scratch.write("old", "long old text");
  OutputFile::open(scratch.path("old"))->abandon();
  EXPECT_EQ(scratch.file("old").str(), "long old text");

  OutputFile::open(scratch.path("old"))->write("new");
  OutputFile::open(scratch.path("old"), WriteMode::append)->write("er");
  EXPECT_EQ(scratch.file("old").str(), "newer");

  EXPECT_EQ(OutputFile::open(scratch.path("old"))->close(), Status::ok);
  EXPECT_EQ(scratch.file("old").str(), "");

  OutputFile::open(scratch.path("fresh"))->abandon();
  EXPECT_FALSE(scratch.exists("fresh"));
}

TEST(InputFile, ReadsLinesOfAnyLengthAndReturnsToThem) {
  const Scratch scratch;
  const std::string long_line(300000, 'x');
  scratch.write("lines", "first\n\n" + long_line + "\nlast");
  const auto file = InputFile::open(scratch.path("lines"));
  EXPECT_EQ(file->read_line(), "first");
  const std::int64_t second = file->tell();
  EXPECT_EQ(file->read_line(), "");
  EXPECT_EQ(file->read_line(), long_line);
  EXPECT_EQ(file->read_line(), "last");
  EXPECT_FALSE(file->read_line());
  ASSERT_TRUE(file->seek(second));
  EXPECT_EQ(file->read(3), "\nxx");
  EXPECT_FALSE(InputFile::open(scratch.path(".")));
}

}  // namespace
}  // namespace zub::test
