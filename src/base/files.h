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

struct stat;

namespace zub {

/// Tells a regular file from every other, under whatever name it was opened.
struct FileIdentity {
  std::uint64_t device;
  std::uint64_t inode;
  bool operator==(const FileIdentity&) const = default;
};

/// The identity of the regular file at `path`; nothing for a device, a pipe or a missing file.
std::optional<FileIdentity> file_identity(const std::string& path);

/// Whether both paths lead to one regular file, or to one name in one folder where no file is yet.
bool same_file(const std::string& first, const std::string& second);

/// How an output file is written. `replace` writes the new contents apart from the old file and puts them
/// in its place once they are complete, so that an interrupted run, a failed write or a second writer never
/// leaves half a file. `append` and `in_place` write the file itself: `in_place` for a file that grows over
/// several commands and is read back meanwhile (a plot file). Devices and pipes are always written where
/// they are, and the file that standard output or standard error goes to through that stream.
enum class WriteMode { replace, append, in_place };

/// What a write that failed throws, once it has said "Error: can't write: name". The dispatcher ends the
/// command with it, as with a failed allocation, so that no command computes on for a file it cannot write.
struct WriteFailure {};

/// A text or binary file being written. Nothing is created or emptied before the first byte is written
/// (or `write_empty` says that the file is meant to be empty), so that a command which fails early or has
/// nothing for the file loses nothing.
///
/// A replaced file is written under a temporary name in its folder, which takes the old one's name. Where
/// that new file could not be the old one (it has another owner, further names, a group that the new one
/// cannot take, or the folder takes no new file), the new contents are written to an unnamed file in the
/// folder of temporary files and copied over the old file at once, with the signals held.
class OutputFile final : public Writer {
 public:
  /// Null, and no message, when the file cannot be written: its folder is missing or closed, it is a folder
  /// or write-protected, or it is a file that commands are being read from.
  static std::unique_ptr<OutputFile> open(std::string_view path, WriteMode mode = WriteMode::replace);

  /// `stream`, when given, is standard output or standard error, which goes to the file.
  OutputFile(std::string name, std::string target, WriteMode mode, Writer* stream = nullptr);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() override { abandon(); }

  const std::string& name() const { return name_; }

  /// Whether anything has been written.
  bool written();

  /// Makes the file exist, and be empty, when the command closes it without writing anything.
  void write_empty() { wanted_empty_ = true; }

  /// The position behind the last byte written.
  std::int64_t tell();

  /// Replaces bytes written earlier, such as a count in a header. Not for files opened to append.
  void overwrite(std::int64_t position, std::string_view bytes);

  /// As the first thing written: puts `text` over the old contents and only then cuts off the rest, so
  /// that a full disk cannot leave the file empty.
  void replace_contents(std::string_view text);

  /// Completes the file, before the command says that it wrote it: a new one takes the old one's place now,
  /// so that a later failure of the command keeps it. When an earlier write has failed, prints "Error:
  /// can't write: name" (once). A file that is checked is one that the command has written, even if nothing
  /// is in it, as a table without rows. What is written to it afterwards goes to the file in place.
  Status check();

  /// Completes the file as `check` does, with the permissions and group of the old one; through a symbolic
  /// link, the file that it names is replaced. A file that nothing was written to stays as it was found.
  /// Closing again does nothing.
  Status close();

  /// Closes without a word, as after a failure of the command. New contents that have not been put in
  /// place are thrown away and the old file stays; what was written to a file in place stays.
  void abandon();

 private:
  /// Where the bytes go while the file is written.
  enum class Route {
    beside,  ///< a new file beside the old one, under a temporary name
    staged,  ///< an unnamed file elsewhere, copied over the old one when it is complete
    direct,  ///< the file itself
    stream,  ///< standard output or standard error
  };

  void deliver(std::string_view bytes) override;
  /// Opens what the bytes go to, at the first write.
  void begin();
  /// Creates the new file beside the old one, with the old one's group; false when that cannot be.
  bool begin_beside(const struct ::stat* old);
  /// Puts the new contents in place; false when that fails.
  [[nodiscard]] bool put_in_place();
  [[noreturn]] void fail_to_write();
  Status report();

  std::string name_;    ///< as the user gave it
  std::string target_;  ///< the file that is replaced, behind any symbolic links
  WriteMode mode_;
  Writer* stream_;  ///< for `Route::stream`
  Route route_ = Route::direct;
  std::string temporary_;  ///< the new file beside the old one, while it is being written
  int descriptor_ = -1;
  bool begun_ = false;
  bool finished_ = false;          ///< closed or abandoned
  bool regular_ = true;            ///< neither a device nor a pipe
  bool created_ = false;           ///< in place: did not exist before
  bool has_old_contents_ = false;  ///< in place: still has to be emptied
  bool written_ = false;
  bool wanted_empty_ = false;
  bool intact_ = true;  ///< no write has failed
  bool reported_ = false;
};

/// Makes every signal whose default action ends the program, unless it is ignored or handled already,
/// remove the new files being written before it ends the program, and makes the end of the program remove
/// them too.
void remove_new_files_on_signals();

/// Whether the last part of `path` is no longer than its folder allows for a name.
bool name_fits(const std::string& path);

/// The longest line that `InputFile::read_line` gives, in bytes without its line end: far more than any
/// record, command or matrix row needs, and little memory. A file without line ends, such as a device
/// that never ends, would otherwise fill the memory.
inline constexpr Index longest_line = Index{16} << 20;

/// What a reader throws at input that the command cannot take once it has begun, such as a line longer than
/// `longest_line` or records out of order, after a message has said why. The dispatcher ends the command
/// with it, as with a failed write: the outputs that it had not completed stay as they were.
struct RefusedInput {};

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
  /// until the next read. A line longer than `longest_line`, the '\r' of its line end not counted, is
  /// refused: a message names the file and the line, and `RefusedInput` ends the command.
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
