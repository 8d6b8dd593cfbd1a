#pragma once

// Zoo archives made for tests: members packed by LZD with literal codes only, which every LZD decoder reads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zub::test {

/// LZD codes of 9 bits for each character, with a clear code often enough that the width never grows.
inline std::string lzd_literals(std::string_view data) {
  std::string packed;
  std::uint32_t bits = 0;
  int held = 0;
  const auto put = [&](unsigned code) {
    bits |= code << held;
    for (held += 9; held >= 8; held -= 8, bits >>= 8) packed += static_cast<char>(bits & 0xff);
  };
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i % 200 == 0) put(256);
    put(static_cast<unsigned char>(data[i]));
  }
  put(257);
  if (held > 0) packed += static_cast<char>(bits & 0xff);
  return packed;
}

/// The checksum of a directory entry, bit by bit as the format defines it.
inline std::uint16_t crc16(std::string_view data) {
  unsigned crc = 0;
  for (const char byte : data) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return static_cast<std::uint16_t>(crc);
}

struct TestMember {
  std::string name;
  std::string data;
  int method = 1;
  bool deleted = false;
};

/// An archive whose members follow their directory entries.
inline std::string zoo_archive(const std::vector<TestMember>& members) {
  constexpr std::uint32_t header_size = 42;
  constexpr std::uint32_t entry_size = 56;
  const auto put32 = [](std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> 8 * i & 0xff);
  };
  std::string out(header_size, '\0');
  out.replace(0, 20, "ZOO 2.10 Archive.\x1a\0\0", 20);
  put32(out, 20, 0xFDC4A7DC);
  put32(out, 24, header_size);
  put32(out, 28, -header_size);
  for (const TestMember& member : members) {
    const std::string packed = member.method == 1 ? lzd_literals(member.data) : member.data;
    const std::size_t entry = out.size();
    out.append(entry_size, '\0');
    put32(out, entry, 0xFDC4A7DC);
    out[entry + 4] = 2;
    out[entry + 5] = static_cast<char>(member.method);
    put32(out, entry + 6, entry + entry_size + packed.size());
    put32(out, entry + 10, entry + entry_size);
    const std::uint16_t checksum = crc16(member.data);
    out[entry + 18] = static_cast<char>(checksum & 0xff);
    out[entry + 19] = static_cast<char>(checksum >> 8);
    put32(out, entry + 20, member.data.size());
    put32(out, entry + 24, packed.size());
    out[entry + 30] = member.deleted ? 1 : 0;
    out.replace(entry + 38, member.name.size(), member.name);
    out += packed;
  }
  const std::size_t end = out.size();
  out.append(entry_size, '\0');
  put32(out, end, 0xFDC4A7DC);
  return out;
}

}  // namespace zub::test
