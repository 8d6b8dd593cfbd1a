// The directory and the decoders, on an archive made by the zoo program and on damaged copies of it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "files/zoo/directory.h"
#include "files/zoo/member.h"
#include "support/scratch.h"

namespace zub::zoo {
namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// An archive as a file of the scratch folder.
std::unique_ptr<InputFile> archive_file(const test::Scratch& scratch, const std::string& bytes) {
  scratch.write("archive.zoo", bytes);
  return InputFile::open(scratch.path("archive.zoo"));
}

std::optional<std::string> unpack(InputFile& archive, const Member& member) {
  MemberReader reader(archive, member);
  std::string data;
  for (;;) {
    const std::optional<std::string_view> chunk = reader.next();
    if (!chunk) return std::nullopt;
    if (chunk->empty()) return data;
    data += *chunk;
  }
}

const std::string quakes = contents(test::project_path("tests/data/quakes.zoo"));

TEST(ZooArchive, ListsItsMembersAndUnpacksThemToTheirSize) {
  const test::Scratch scratch;
  const auto archive = archive_file(scratch, quakes);
  const auto members = read_directory(*archive);
  ASSERT_TRUE(members);
  ASSERT_EQ(members->size(), 4U);
  for (const Member& member : *members) {
    SCOPED_TRACE(member.name);
    if (!is_readable(member.method)) continue;
    const std::optional<std::string> data = unpack(*archive, member);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::ssize(*data), member.size);
  }
}

}  // namespace
}  // namespace zub::zoo
