/*
 * Reads a file of episodes one block at a time, a block being the successive records with the same
 * identifier. One record is always read ahead: read_record leaves it pending with its numbers
 * parsed, and next_block collects records until the identifier changes, which leaves the first
 * record of the next block pending. count_variables has to be called first, because it reads the
 * first record and fixes how many extra values are taken from each.
 */
#include "files/text/episode_file.h"

#include <cmath>
#include <limits>

#include "base/messages.h"
#include "base/scanner.h"
#include "files/text/records.h"

namespace zub::text_files {
namespace {

constexpr Index whole_numbers = 6;  ///< the first positions of a record, taken as integers

/// The integer toward zero of `x`, if it is one of 32 bits.
std::optional<int> whole(double x) {
  const double truncated = std::trunc(x);
  // Written as a negation so that NaN, for which both comparisons are false, is refused too.
  // 2147483647.9 passes as 2147483647.
  if (!(truncated >= std::numeric_limits<int>::min() && truncated <= std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  return static_cast<int>(truncated);
}

}  // namespace

bool EpisodeFile::read_record() {
  pending_.reset();
  while (const auto line = file_.read_line()) {
    // Skipped lines count as well, so that messages give the position in the file.
    ++lines_;
    const std::string_view text = record_text(*line);
    if (!check_drec(text)) continue;
    pending_ = text;
    pending_line_ = lines_;
    parse_pending();
    return true;
  }
  return false;
}

void EpisodeFile::parse_pending() {
  numbers_.clear();
  Scanner scan(*pending_);
  while (const auto value = scan.written_real()) {
    numbers_.push_back(*value);
    // A number with something other than a blank after it is kept, but ends the record.
    if (!scan.at_end() && !is_blank(scan.peek())) break;
  }
}

std::optional<int> EpisodeFile::pending_id() const {
  // Without a valid identifier the result equals no block's, so the block ends and the next call
  // refuses the record.
  return pending_ && !numbers_.empty() ? whole(numbers_[0]) : std::nullopt;
}

Index EpisodeFile::count_variables() {
  const Index count = read_record() ? std::ssize(numbers_) : 0;
  // A first record of 8 numbers gives 2 extras. It stays pending for next_block.
  extras_ = std::max<Index>(count - whole_numbers, 0);
  return count;
}

Status EpisodeFile::next_block() {
  const std::optional<EpisodeBlock> previous = std::move(current_);
  current_.reset();
  // The end of the file is no failure: the status is ok and `current_` stays empty.
  if (!pending_) return Status::ok;

  EpisodeBlock block;
  const Index needed = whole_numbers + extras_;
  do {
    // Later records may be longer than the first; their surplus numbers are ignored.
    if (std::ssize(numbers_) < needed) {
      refuse_record(formatted("Error: found less than %d variables in file %s.\n", needed, name()));
    }
    std::array<int, whole_numbers> fields{};
    for (Index i = 0; i < whole_numbers; ++i) {
      const auto field = whole(numbers_[i]);
      // The value is used right after this test, which relies on refuse_record not returning.
      if (!field) {
        refuse_record(formatted("Error: record %d of file %s: %g is not an integer.\n", pending_line_, name(),
                                numbers_[i]));
      }
      fields[i] = *field;
    }
    if (block.episodes.empty()) {
      block.id = fields[0];
      if (previous && block.id < previous->id) refuse_unsorted(name(), last_line_, pending_line_);
    } else if (fields[3] < block.episodes.back().start) {
      refuse_unsorted(name(), last_line_, pending_line_);
    }
    if (std::ssize(block.episodes) == max_records_) {
      refuse_record(formatted("Error: exceeded max block size in file %s\n", name()));
    }
    block.episodes.push_back({.start = fields[3], .end = fields[4], .value = fields[5]});
    block.extras.insert(block.extras.end(), numbers_.begin() + whole_numbers, numbers_.begin() + needed);
    last_line_ = pending_line_;
  } while (read_record() && pending_id() == block.id);

  // overlap_levels needs ascending starting times, which the loop has checked by now.
  if (overlap_levels(block.episodes) > max_levels_) {
    refuse_record(formatted("Error: exceeded max number of levels in file %s.\n", name()));
  }
  ++blocks_;
  current_ = std::move(block);
  return Status::ok;
}

}  // namespace zub::text_files
