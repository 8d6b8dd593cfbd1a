// ccnt and lcnt: how often each byte value and each record length occurs in a file.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "base/messages.h"
#include "files/commands.h"

namespace zub {
namespace {

using ByteCounts = std::array<std::int64_t, 256>;

ByteCounts count_bytes(InputFile& file) {
  constexpr Index block = 20000;
  ByteCounts counts{};
  for (std::string_view bytes = file.read(block); !bytes.empty(); bytes = file.read(block)) {
    for (const char c : bytes) ++counts[static_cast<unsigned char>(c)];
  }
  return counts;
}

void print_byte_counts(const ByteCounts& counts) {
  printf1("\nCharacter   Hexadecimal      Count\n");
  print_rule(34);
  std::int64_t sum = 0;
  for (int value = 0; value < std::ssize(counts); ++value) {
    if (counts[value] == 0) continue;
    const bool printable = value >= ' ' && value <= '~';
    if (printable) printf1("    %c", static_cast<char>(value));
    if (!printable) prnchar(' ', 5);
    printf1("            %02X     %10d\n", value, counts[value]);
    sum += counts[value];
  }
  print_rule(34);
  printf1("Sum                     %10d\n", sum);
}

/// For each length of a record, without its line end, how many records have it. The storage grows with the
/// number of distinct lengths, not of records.
using LengthCounts = std::map<std::int64_t, std::int64_t, std::less<>,
                              CountingAllocator<std::pair<const std::int64_t, std::int64_t>>>;

struct RecordLengths {
  LengthCounts counts;
  std::int64_t records = 0;  ///< read
  bool more = false;         ///< the file has further records
};

/// The length of the next record without its line end; nothing at the end of the file. The record is read
/// in portions, so that a line of any length is measured, however far beyond the bound on lines that others
/// read: this is how a user finds such lines.
std::optional<std::int64_t> next_record_length(InputFile& file) {
  constexpr Index portion = Index{1} << 16;
  std::int64_t length = 0;
  std::int64_t returns = 0;  // the '\r' at the end of what has been read, which belong to the line end
  bool begun = false;
  while (const auto part = file.read_line_part(portion)) {
    begun = true;
    const std::size_t last_kept = part->text.find_last_not_of('\r');
    returns = last_kept == std::string_view::npos
                  ? returns + std::ssize(part->text)
                  : std::ssize(part->text) - static_cast<Index>(last_kept) - 1;
    length += std::ssize(part->text);
    if (part->ends_line) break;
  }
  if (!begun) return std::nullopt;
  return length - returns;
}

/// The lengths of the first `most` records.
RecordLengths read_lengths(InputFile& file, Index most) {
  RecordLengths result;
  for (auto length = next_record_length(file); length; length = next_record_length(file)) {
    if (result.records == most) {
      result.more = true;
      break;
    }
    ++result.counts[*length];
    ++result.records;
  }
  return result;
}

}  // namespace

Status dm_ccnt(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  printf1("Frequency distribution of characters in file: %s\n", pm->PMFdInput->name());
  print_byte_counts(count_bytes(*pm->PMFdInput));
  return Status::ok;
}

Status dm_lcnt(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  printf1("Frequency distribution of record lengths (without EOL) in file: %s\n", pm->PMFdInput->name());
  printf1("Max number of records: %d\n", pm->PMNOC);

  const RecordLengths read = read_lengths(*pm->PMFdInput, pm->PMNOC);
  printf1("Read %d records\n", read.records);
  if (read.more) printf1("Warning: file has more than %d records\n", read.records);
  if (read.records == 0) return Status::ok;
  printf1("Index  Length  Frequency\n");
  Index index = 0;
  for (const auto& [length, count] : read.counts) printf1("%5d %7d %10d\n", ++index, length, count);
  return Status::ok;
}

}  // namespace zub
