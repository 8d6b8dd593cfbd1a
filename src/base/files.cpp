#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "base/messages.h"

namespace zub {
namespace {

constexpr int closed = -1;
constexpr Index read_portion = 1 << 16;

/// The files that are being read for commands, from the outermost in.
std::vector<FileIdentity> command_files_being_read;

bool is_read_for_commands(const std::string& path) {
  const auto identity = file_identity(path);
  return identity && std::find(command_files_being_read.begin(), command_files_being_read.end(), *identity) !=
                         command_files_being_read.end();
}

std::optional<struct stat> status_of(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return std::nullopt;
  return status;
}

bool is_regular(int descriptor) {
  const auto status = status_of(descriptor);
  return status && S_ISREG(status->st_mode);
}

}  // namespace

std::optional<FileIdentity> file_identity(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

bool same_file(const std::string& first, const std::string& second) {
  const auto identity = file_identity(first);
  return identity && identity == file_identity(second);
}

std::unique_ptr<OutputFile> OutputFile::open(std::string_view path, WriteMode mode) {
  std::string name(path);
  if (is_read_for_commands(name)) return nullptr;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == WriteMode::append ? O_APPEND : 0);
  int descriptor = ::open(name.c_str(), flags | O_EXCL, 0666);
  const bool created = descriptor != closed;
  if (!created) descriptor = ::open(name.c_str(), flags, 0666);
  if (descriptor == closed) return nullptr;
  return std::make_unique<OutputFile>(std::move(name), descriptor, mode, created);
}

OutputFile::OutputFile(std::string name, int descriptor, WriteMode mode, bool created)
    : name_(std::move(name)),
      descriptor_(descriptor),
      regular_(is_regular(descriptor)),
      created_(created),
      has_old_contents_(regular_ && !created && mode == WriteMode::replace) {}

void OutputFile::drop_old_contents() {
  if (has_old_contents_ && ftruncate(descriptor_, 0) != 0) intact_ = false;
  has_old_contents_ = false;
}

void OutputFile::deliver(std::string_view bytes) {
  if (!regular_) standard_output().flush();  // it may be the same terminal or pipe
  drop_old_contents();
  written_ = true;
  intact_ = intact_ && write_all(descriptor_, bytes);
}

bool OutputFile::written() {
  flush();
  return written_;
}

std::int64_t OutputFile::tell() {
  flush();
  return std::max<std::int64_t>(lseek(descriptor_, 0, SEEK_CUR), 0);
}

void OutputFile::overwrite(std::int64_t position, std::string_view bytes) {
  flush();
  intact_ = intact_ && pwrite(descriptor_, bytes.data(), bytes.size(), position) == std::ssize(bytes);
}

void OutputFile::replace_contents(std::string_view text) {
  has_old_contents_ = false;
  deliver(text);
  intact_ = intact_ && ftruncate(descriptor_, std::ssize(text)) == 0;
}

Status OutputFile::check() {
  flush();
  if (intact_) return Status::ok;
  if (!reported_) printf1("Error: can't write: %s\n", name_);
  reported_ = true;
  return Status::failed;
}

Status OutputFile::close() {
  if (descriptor_ != closed) {
    flush();
    drop_old_contents();
    intact_ = ::close(descriptor_) == 0 && intact_;
    descriptor_ = closed;
  }
  return check();
}

void OutputFile::abandon() {
  if (descriptor_ == closed) return;
  flush();
  // Another writer of the same command may have filled the file meanwhile.
  const auto status = status_of(descriptor_);
  if (created_ && !written_ && status && status->st_size == 0) unlink(name_.c_str());
  ::close(descriptor_);
  descriptor_ = closed;
}

std::unique_ptr<InputFile> InputFile::open(std::string_view path) {
  std::string name(path);
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor == closed) return nullptr;
  auto file = std::make_unique<InputFile>(std::move(name), descriptor);
  const auto status = status_of(descriptor);
  return status && !S_ISDIR(status->st_mode) ? std::move(file) : nullptr;
}

InputFile::~InputFile() { ::close(descriptor_); }

bool InputFile::refill() {
  if (next_ > 0) {
    std::copy(buffer_.begin() + next_, buffer_.begin() + end_, buffer_.begin());
    buffer_position_ += next_;
    end_ -= next_;
    next_ = 0;
  }
  if (std::ssize(buffer_) < end_ + read_portion) {
    require_memory(end_ + read_portion, 3);  // growing holds the old buffer and one of twice its size
    buffer_.resize(end_ + read_portion);
  }
  ssize_t count = 0;
  do {
    count = ::read(descriptor_, buffer_.data() + end_, buffer_.size() - end_);
  } while (count < 0 && errno == EINTR);
  failed_ = failed_ || count < 0;
  end_ += std::max<ssize_t>(count, 0);
  return count > 0;
}

std::string_view InputFile::take(Index count) {
  const std::string_view bytes(buffer_.data() + next_, count);
  next_ += count;
  return bytes;
}

void InputFile::skip_byte_order_mark() {
  constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  if (tell() != 0) return;
  // Reads no more than it needs to tell: a terminal may have given a short line, and more is not typed yet.
  const auto unread = [&] { return std::string_view(buffer_.data(), end_); };
  while (end_ < std::ssize(byte_order_mark) && byte_order_mark.starts_with(unread()) && refill()) {
  }
  if (unread().starts_with(byte_order_mark)) next_ = std::ssize(byte_order_mark);
}

void InputFile::refuse_long_line(Index number, std::int64_t start) const {
  if (number > 0) {
    printf1("Error: line %d of %s is longer than %d bytes.\n", number, name_, longest_line);
  } else {
    printf1("Error: the line at byte %d of %s is longer than %d bytes.\n", start, name_, longest_line);
  }
  throw std::bad_alloc();
}

std::optional<std::string_view> InputFile::read_line() {
  skip_byte_order_mark();
  const Index number = lines_ + 1;  // 0 when not known
  const std::int64_t start = tell();
  const auto line = read_line_part(longest_line + 1);
  if (!line) return std::nullopt;
  if (std::ssize(line->text) > longest_line) refuse_long_line(number, start);
  return line->text;
}

std::optional<InputFile::LinePart> InputFile::read_line_part(Index most) {
  skip_byte_order_mark();
  const auto part = next_line_part(most);
  if (part && part->ends_line && lines_ >= 0) ++lines_;
  return part;
}

std::optional<InputFile::LinePart> InputFile::next_line_part(Index most) {
  std::size_t searched = 0;
  do {
    const std::string_view unread(buffer_.data() + next_, end_ - next_);
    const std::string_view wanted = unread.substr(0, static_cast<std::size_t>(most));
    if (const std::size_t length = wanted.find('\n', searched); length != std::string_view::npos) {
      return LinePart{take(static_cast<Index>(length) + 1).substr(0, length), true};
    }
    if (wanted.size() < unread.size()) return LinePart{take(most), false};
    searched = unread.size();
  } while (refill());
  if (next_ == end_) return std::nullopt;
  return LinePart{take(end_ - next_), true};
}

std::string_view InputFile::read(Index count) {
  while (end_ - next_ < count && refill()) {
  }
  return take(std::clamp<Index>(count, 0, end_ - next_));
}

bool InputFile::read_exactly(std::span<std::byte> bytes) {
  while (!bytes.empty()) {
    const std::string_view portion = read(std::min(std::ssize(bytes), read_portion));
    if (portion.empty()) return false;
    std::memcpy(bytes.data(), portion.data(), portion.size());
    bytes = bytes.subspan(portion.size());
  }
  return true;
}

bool InputFile::seek(std::int64_t position) {
  lines_ = position == 0 ? 0 : -1;
  if (position >= buffer_position_ && position <= buffer_position_ + end_) {
    next_ = position - buffer_position_;
    return true;
  }
  if (lseek(descriptor_, position, SEEK_SET) < 0) return false;
  buffer_position_ = position;
  next_ = end_ = 0;
  return true;
}

void InputFile::release_buffer() {
  buffer_position_ += end_;
  next_ = end_ = 0;
  release(buffer_);
}

std::optional<FileIdentity> InputFile::identity() const {
  const auto status = status_of(descriptor_);
  if (!status || !S_ISREG(status->st_mode)) return std::nullopt;
  return FileIdentity{status->st_dev, status->st_ino};
}

std::optional<std::int64_t> InputFile::size() const {
  const auto status = status_of(descriptor_);
  if (!status || !S_ISREG(status->st_mode)) return std::nullopt;
  return status->st_size;
}

CommandFileReading::CommandFileReading(const InputFile& file) : identity_(file.identity()) {
  if (identity_) command_files_being_read.push_back(*identity_);
}

CommandFileReading::~CommandFileReading() {
  if (identity_) command_files_being_read.pop_back();
}

}  // namespace zub
