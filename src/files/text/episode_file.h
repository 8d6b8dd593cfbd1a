#pragma once

// Reading a file of episodes block by block. A record is a line of numbers separated by blanks or tabs:
// the identifier, two numbers that are not used, the starting time, the ending time, a value and any further
// values. The first six are whole numbers. Empty lines and '#' comments are skipped.

#include <optional>
#include <string>

#include "base/files.h"
#include "base/status.h"
#include "files/text/episode_cover.h"

namespace zub::text_files {

class EpisodeFile {
 public:
  /// Blocks of at most `max_records` records, in which at most `max_levels` episodes overlap.
  EpisodeFile(InputFile& file, Index max_records, Index max_levels)
      : file_(file), max_records_(max_records), max_levels_(max_levels) {}

  const std::string& name() const { return file_.name(); }

  /// How many numbers the first record holds; 0 for a file without records. To be called first.
  Index count_variables();

  /// Reads the next block; without one, `current()` is then empty. Fails when a record has too few numbers,
  /// when the identifiers or the starting times in a block are not in ascending order, or when a block has
  /// too many records or levels.
  [[nodiscard]] Status next_block();

  const std::optional<EpisodeBlock>& current() const { return current_; }

  Index extra_count() const { return extras_; }
  Index lines() const { return lines_; }
  Index blocks() const { return blocks_; }

 private:
  /// Reads up to the next record, which becomes the pending one; false at the end of the file.
  bool read_record();

  /// Parses the pending record into `numbers_`.
  void parse_pending();

  /// The identifier of the pending record, if it has one.
  std::optional<int> pending_id() const;

  InputFile& file_;
  Index max_records_;
  Index max_levels_;
  Index extras_ = 0;  ///< further values of each record
  Index lines_ = 0;   ///< read so far
  Index blocks_ = 0;

  std::optional<std::string> pending_;  ///< the next record, not yet in a block
  Index pending_line_ = 0;              ///< its line number
  Array<double> numbers_;               ///< of the pending record

  std::optional<EpisodeBlock> current_;
  Index last_line_ = 0;  ///< of the last record of the current block
};

}  // namespace zub::text_files
