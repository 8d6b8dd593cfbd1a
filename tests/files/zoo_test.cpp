// The directory and the decoders, on the archive quakes.zoo that the zoo program made (its members hold R's
// quakes data) and on archives and damage made here.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "files/zoo/directory.h"
#include "files/zoo/member.h"
#include "scratch_file.h"
#include "support/scratch.h"
#include "zoo_maker.h"

namespace zub::zoo {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, and the tests then fail on the directory.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Read once, before the tests run; a test that damages the archive changes a copy.
const std::string quakes = contents(test::project_path("tests/data/quakes.zoo"));

/// An archive in a file of its own.
using Archive = test::ScratchFile;

struct Unpacked {
  std::optional<std::string> data;  ///< nothing after an error
  std::vector<Index> chunks;        ///< their sizes
};

// Drives a MemberReader to its end. An empty chunk marks the end of the member and a missing chunk
// an error, so the two must be told apart before the chunk is appended.
Unpacked unpack(InputFile& archive, const Member& member) {
  MemberReader reader(archive, member);
  // The data start as an empty string, not as nothing, so that a member without bytes counts as
  // unpacked.
  Unpacked unpacked{std::string()};
  for (;;) {
    const std::optional<std::string_view> chunk = reader.next();
    // What was unpacked before the error is dropped, together with the chunk sizes.
    if (!chunk) return {};
    if (chunk->empty()) return unpacked;
    *unpacked.data += *chunk;
    unpacked.chunks.push_back(std::ssize(*chunk));
  }
}

// Overwrites four bytes in place, the lowest first: 42 becomes 2a 00 00 00. The bytes from at to
// at + 3 must exist already.
void put32(std::string& bytes, Index at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> 8 * i & 0xff);
}

TEST(ZooArchive, UnpacksLzdAndLzhMembers) {
  Archive archive(quakes);
  const std::optional<std::vector<Member>> members = read_directory(archive.file());
  ASSERT_TRUE(members);
  ASSERT_EQ(members->size(), 4U);
  EXPECT_EQ((*members)[3].name, "plain.txt");
  EXPECT_FALSE(is_readable((*members)[3].method));

  const Unpacked fixed = unpack(archive.file(), (*members)[0]);  // LZD
  ASSERT_TRUE(fixed.data);
  EXPECT_EQ(fixed.data->size(), 26000U);
  EXPECT_EQ(fixed.data->substr(0, 52), "   1-20.42181.625624.8 41\n   2-20.62181.036504.2 15\n");
  // The last chunk is left out of the check, as it holds only what remains of the member.
  for (std::size_t i = 0; i + 1 < fixed.chunks.size(); ++i) EXPECT_GT(fixed.chunks[i], 4090);

  const Unpacked lines = unpack(archive.file(), (*members)[1]);  // LZH
  ASSERT_TRUE(lines.data);
  // The sizes add up to 21700 bytes: two full chunks of 8192 and the rest.
  EXPECT_EQ(lines.chunks, (std::vector<Index>{8192, 8192, 5316}));
  EXPECT_EQ(lines.data->substr(0, 31), "1000 shallow -21.59 170.56 284\n");
}

TEST(ZooArchive, RefusesADamagedDirectory) {
  std::string loop = quakes;
  // The first entry begins at byte 42 and its link to the next one at byte 6 of the entry.
  // Following this link without a check would never end.
  put32(loop, 42 + 6, 42);  // the first entry names itself as the next
  std::string header = quakes;
  // Bytes 24 and 28 hold the start of the entries and its negative, as zoo_archive writes them; a
  // zero breaks the pair.
  put32(header, 28, 0);
  std::string tag = quakes;
  tag[42] = 0;
  // The cut at 30 bytes falls inside the header of 42 bytes, the cut at 60 inside the first entry.
  for (const std::string& bytes : {loop, header, tag, quakes.substr(0, 30), quakes.substr(0, 60)}) {
    Archive archive(bytes);
    EXPECT_FALSE(read_directory(archive.file()));
  }
}

TEST(ZooArchive, SkipsDeletedMembers) {
  Archive archive(test::zoo_archive({{"a.dat", "old\n", 1, true}, {"a.dat", "new\n"}}));
  const std::optional<std::vector<Member>> members = read_directory(archive.file());
  ASSERT_TRUE(members);
  ASSERT_EQ(members->size(), 1U);
  EXPECT_EQ(unpack(archive.file(), members->front()).data, "new\n");
}

TEST(ZooArchive, RefusesMembersThatDoNotUnpackToTheirSize) {
  Archive archive(quakes);
  const std::vector<Member> members = *read_directory(archive.file());
  for (const Index i : {0, 1}) {
    Member member = members[i];
    SCOPED_TRACE(member.name);
    // The three pairs are half of the packed data, a size one too large and a size one too small.
    // They are computed before the first pass, so the assignments to member below do not shift the
    // later ones.
    for (const auto& [packed, size] :
         {std::pair{member.packed_size / 2, member.size}, std::pair{member.packed_size, member.size + 1},
          std::pair{member.packed_size, member.size - 1}}) {
      member.packed_size = packed;
      member.size = size;
      EXPECT_FALSE(unpack(archive.file(), member).data);
    }
  }
}

TEST(ZooArchive, RefusesEveryDamagedMember) {
  // A flipped bit often still decodes, to other bytes of the same length, but never beyond the size and
  // never without an end; the checksum refuses what it changed.
  const std::vector<Member> members = [] {
    // The members are plain values that outlive this archive; their offsets hold for each damaged
    // copy too, since the damage keeps the length.
    Archive archive(quakes);
    return *read_directory(archive.file());
  }();
  for (const Index i : {0, 1}) {
    const Member& member = members[i];
    SCOPED_TRACE(member.name);
    const std::optional<std::string> original = [&] {
      Archive archive(quakes);
      return unpack(archive.file(), member).data;
    }();
    ASSERT_TRUE(original);
    // The step is odd, so the offsets alternate between even and odd, and with them the damage
    // alternates between one flipped bit (0x01) and four (0x5a).
    for (Index at = member.data_offset; at < member.data_offset + member.packed_size; at += 97) {
      std::string bytes = quakes;
      bytes[at] = static_cast<char>(bytes[at] ^ (at % 2 == 0 ? 0x01 : 0x5a));
      Archive archive(bytes);
      const Unpacked unpacked = unpack(archive.file(), member);
      // A refusal passes. Only data that are returned have to equal the original.
      if (unpacked.data) {
        EXPECT_EQ(*unpacked.data, *original) << "byte " << at;
      }
    }
  }
}

TEST(ZooArchive, ChecksumsTheUnpackedData) {
  Crc16 whole;
  whole.add("123456789");
  EXPECT_EQ(whole.value(), 0xBB3D);
  Crc16 in_parts;
  // The empty part must leave the checksum as it was.
  for (const std::string_view part : {"1234", "", "56789"}) in_parts.add(part);
  EXPECT_EQ(in_parts.value(), whole.value());

  Archive archive(quakes);
  for (const Index i : {0, 1}) {
    Member member = (*read_directory(archive.file()))[i];
    EXPECT_TRUE(unpack(archive.file(), member).data);
    // The packed data and the sizes are untouched here, so only the comparison of checksums can
    // refuse the member.
    member.checksum ^= 0x0100;
    EXPECT_FALSE(unpack(archive.file(), member).data) << member.name;
  }
}

TEST(ZooArchive, DecodesStringsAsLongAsTheTable) {
  // A run of one character makes ever longer strings: 1, 2, 3, ... characters per code.
  Archive archive(quakes);
  const std::string run(8000, 'x');
  std::string packed;
  std::uint32_t bits = 0;
  int held = 0, width = 9;
  unsigned free_code = 258;
  // Packs the low bits first. Fewer than 8 bits are held between calls, so a code of at most 13
  // bits always fits into the 32.
  const auto put = [&](unsigned code) {
    bits |= code << held;
    for (held += width; held >= 8; held -= 8, bits >>= 8) packed += static_cast<char>(bits & 0xff);
  };
  put(256);
  put('x');
  std::size_t done = 1;
  // The first code, 258, stands for two characters and each later one for one more. The loop stops
  // after length 125, code 381, with 7875 characters done, because 126 more would make 8001.
  for (unsigned code = 258, length = 2; done + length <= run.size() && code < 8192; ++code, ++length) {
    put(code);  // each the code that is just being made: the string before and its first character
    done += length;
    if (++free_code >= (1U << width) && width < 13) ++width;
  }
  put(257);
  if (held > 0) packed += static_cast<char>(bits & 0xff);
  // The packed run goes behind the whole archive and gets a hand-made Member instead of a
  // directory entry, so its offset is the size of quakes.
  const std::string file = quakes + packed;
  Archive with_run(file);
  const Member member{.name = "run",
                      .method = 1,
                      .data_offset = std::ssize(quakes),
                      .packed_size = std::ssize(packed),
                      .size = static_cast<std::int64_t>(done),
                      .checksum = test::crc16(run.substr(0, done))};
  const Unpacked unpacked = unpack(with_run.file(), member);
  ASSERT_TRUE(unpacked.data);
  EXPECT_EQ(*unpacked.data, run.substr(0, done));
}

}  // namespace
}  // namespace zub::zoo
