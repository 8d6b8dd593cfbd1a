#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/array.h"
#include "base/status.h"
#include "base/writer.h"

namespace zub {

/// Tells a regular file from every other, under whatever name it was opened.
struct FileIdentity {
  std::uint64_t device;
  std::uint64_t inode;
  bool operator==(const FileIdentity&) const = default;
};

/// The identity of the regular file at `path`; nothing for a device, a pipe or a missing file.
std::optional<FileIdentity> file_identity(const std::string& path);

/// Whether both paths lead to one regular file.
bool same_file(const std::string& first, const std::string& second);

enum class WriteMode { replace, append };

/// A text or binary file being written. Opening does not empty it: the old contents stay until something
/// is written or the file is closed, so that a command which fails early loses nothing.
class OutputFile final : public Writer {
 public:
  /// Null, and no message, when the file cannot be opened.
  static std::unique_ptr<OutputFile> open(std::string_view path, WriteMode mode = WriteMode::replace);

  OutputFile(std::string name, int descriptor, WriteMode mode, bool created);
  ~OutputFile() override { abandon(); }

  const std::string& name() const { return name_; }

  /// Whether anything has been written.
  bool written();

  /// The position behind the last byte written.
  std::int64_t tell();

  /// Replaces bytes written earlier, such as a count in a header. Not for files opened to append.
  void overwrite(std::int64_t position, std::string_view bytes);

  /// As the first thing written to a regular file: puts `text` over the old contents and only then cuts
  /// off the rest, so that a full disk cannot leave the file empty.
  void replace_contents(std::string_view text);

  /// Flushes; when this or an earlier write has failed, prints "Error: can't write: name" (once).
  Status check();

  /// Completes the file, which is empty if nothing was written to it. Reports failures like `check`.
  /// Closing again does nothing.
  Status close();

  /// Closes without a word. What was written stays; an untouched file is left as it was found.
  void abandon();

 private:
  void deliver(std::string_view bytes) override;
  void drop_old_contents();

  std::string name_;
  int descriptor_;
  bool regular_;           ///< neither a device nor a pipe
  bool created_;           ///< did not exist before
  bool has_old_contents_;  ///< still has to be emptied
  bool written_ = false;
  bool intact_ = true;  ///< no write has failed
  bool reported_ = false;
};

/// The longest line that `InputFile::read_line` gives, in bytes without its line end: far more than any
/// record, command or matrix row needs, and little memory. A file without line ends, such as a device
/// that never ends, would otherwise fill the memory.
inline constexpr Index longest_line = Index{16} << 20;

/// A text or binary file being read through a large buffer, which the memory account counts.
///
/// Lines are text: a UTF-8 byte-order mark at the start of the file, as spreadsheet programs write it, is
/// not part of the first line. Bytes read with `read` are the file's own.
class InputFile {
 public:
  /// Null, and no message, when the file cannot be opened or is a folder.
  static std::unique_ptr<InputFile> open(std::string_view path);

  /// Takes over an open file descriptor.
  InputFile(std::string name, int descriptor) : name_(std::move(name)), descriptor_(descriptor) {}
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  const std::string& name() const { return name_; }

  /// The next line without its '\n' (a '\r' stays); nothing at the end of the file. The text is valid
  /// until the next read. A line longer than `longest_line` is refused like storage that cannot be had: a
  /// message names the file and the line, and `std::bad_alloc` ends the command.
  std::optional<std::string_view> read_line();

  /// A line, or as much of it as was asked for.
  struct LinePart {
    std::string_view text;
    bool ends_line;  ///< the line ends behind `text`, whose '\n' has been read too
  };

  /// The next line, or its first `most` bytes when it is longer, so that an endless line fills no more
  /// memory than that; the next read goes on with the rest of the line. Nothing at the end of the file.
  std::optional<LinePart> read_line_part(Index most);

  /// At the start of the file, passes over a UTF-8 byte-order mark, for a reader of text records that
  /// does not read lines.
  void skip_byte_order_mark();

  /// The next `count` bytes, or fewer at the end of the file. They are valid until the next read.
  std::string_view read(Index count);

  /// Fills `bytes`; false when the file ends first.
  [[nodiscard]] bool read_exactly(std::span<std::byte> bytes);

  /// The position of the next byte to be read.
  std::int64_t tell() const { return buffer_position_ + next_; }
  [[nodiscard]] bool seek(std::int64_t position);

  /// The length in bytes; nothing unless it is a regular file.
  std::optional<std::int64_t> size() const;

  /// Gives back the buffer, with what it holds of the file, before the end of a file that lives as long as
  /// the program.
  void release_buffer();

  /// Whether a read error, and not the end of the file, stopped the reading.
  bool failed() const { return failed_; }

  /// The identity of the file, if it is a regular one.
  std::optional<FileIdentity> identity() const;

 private:
  /// Reads more behind the unread bytes; false at the end of the file.
  bool refill();
  std::string_view take(Index count);
  std::optional<LinePart> next_line_part(Index most);
  /// Says that line `number` (0 when not known), which begins at byte `start`, is too long, and throws.
  [[noreturn]] void refuse_long_line(Index number, std::int64_t start) const;

  std::string name_;
  int descriptor_;
  Array<char> buffer_;
  std::int64_t buffer_position_ = 0;  ///< where in the file the buffer begins
  Index next_ = 0;                    ///< the unread bytes are buffer_[next_, end_)
  Index end_ = 0;
  bool failed_ = false;
  Index lines_ = 0;  ///< lines read whole from the start of the file; -1 after a seek elsewhere
};

/// While one lives, its file is being read for commands, and no output file can be opened on it: writing
/// over it would lose the commands that have not been read yet.
class CommandFileReading {
 public:
  explicit CommandFileReading(const InputFile& file);
  CommandFileReading(const CommandFileReading&) = delete;
  CommandFileReading& operator=(const CommandFileReading&) = delete;
  ~CommandFileReading();

 private:
  std::optional<FileIdentity> identity_;
};

}  // namespace zub
