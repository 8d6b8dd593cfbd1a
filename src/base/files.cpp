#include "base/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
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

std::optional<struct stat> status_of(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return status;
}

/// Whether standard output or standard error is the regular file at `path`: writing over it would
/// destroy what the run has printed so far.
bool is_a_log_of_the_run(const std::string& path) {
  const auto identity = file_identity(path);
  if (!identity) return false;
  for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    const auto status = status_of(descriptor);
    if (status && S_ISREG(status->st_mode) && FileIdentity{status->st_dev, status->st_ino} == *identity) {
      return true;
    }
  }
  return false;
}

/// The file that `path` names through any symbolic links; it need not exist.
std::string followed_links(std::string path) {
  constexpr int most_links = 40;
  std::array<char, PATH_MAX> link{};
  for (int depth = 0; depth < most_links; ++depth) {
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || length == std::ssize(link)) break;
    std::string next(link.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (next.front() != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    path = std::move(next);
  }
  return path;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

/// Whether this process may write to `path` (and, say, search it, as a folder).
bool may_write(const std::string& path, int further = 0) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK | further, AT_EACCESS) == 0;
}

/// A name beside `target` for its new contents, which nobody else is using: ".name.pid.n".
std::string temporary_name(const std::string& target) {
  constexpr std::size_t longest_kept = 200;  // of the name, within a name's limit of 255 bytes
  static int count = 0;
  const std::size_t slash = target.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, start) + "." + target.substr(start, longest_kept) + "." + std::to_string(getpid()) +
         "." + std::to_string(++count);
}

/// The new files being written, which a signal is to remove. They change only while SIGINT and SIGTERM
/// are blocked, so that the handler never sees them half changed.
std::vector<std::string> new_files;

/// While one lives, SIGINT and SIGTERM wait.
class BlockedSignals {
 public:
  BlockedSignals() {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    sigprocmask(SIG_BLOCK, &blocked, &before_);
  }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;
  ~BlockedSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

void forget_new_file(const std::string& name, bool remove) {
  const BlockedSignals blocked;
  if (remove) unlink(name.c_str());
  std::erase(new_files, name);
}

void remove_new_files() {
  const BlockedSignals blocked;
  for (const std::string& name : new_files) unlink(name.c_str());
  new_files.clear();
}

extern "C" void remove_new_files_and_end(int number) {
  for (const std::string& name : new_files) unlink(name.c_str());
  // The signal ends the program as it would have without this handler, once the handler returns.
  ::signal(number, SIG_DFL);
  raise(number);
}

}  // namespace

std::optional<FileIdentity> file_identity(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

bool same_file(const std::string& first, const std::string& second) {
  if (const auto identity = file_identity(first)) return identity == file_identity(second);
  // A file that is yet to be written: one name in one folder.
  const std::string one = followed_links(first);
  const std::string other = followed_links(second);
  if (status_of(one) || status_of(other)) return false;
  const auto name_of = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  const auto folder = status_of(folder_of(one));
  const auto other_folder = status_of(folder_of(other));
  return name_of(one) == name_of(other) && folder && other_folder && folder->st_dev == other_folder->st_dev &&
         folder->st_ino == other_folder->st_ino;
}

std::unique_ptr<OutputFile> OutputFile::open(std::string_view path, WriteMode mode) {
  std::string name(path);
  if (name.empty() || is_read_for_commands(name) || is_a_log_of_the_run(name)) return nullptr;
  const auto status = status_of(name);
  if (status && S_ISDIR(status->st_mode)) return nullptr;
  // A device or a pipe is written under its own name, which may be a link that only the system can follow,
  // such as /dev/stdout; it is opened at once, as that may decide whether the command can go on.
  const bool special = status && !S_ISREG(status->st_mode);
  std::string target = special ? name : followed_links(name);
  if (status ? !may_write(target) : !may_write(folder_of(target), X_OK)) return nullptr;
  auto file = std::make_unique<OutputFile>(std::move(name), std::move(target), mode);
  if (mode == WriteMode::in_place || special) {
    file->begin();
    if (file->descriptor_ == closed) return nullptr;
  }
  return file;
}

OutputFile::OutputFile(std::string name, std::string target, WriteMode mode)
    : name_(std::move(name)), target_(std::move(target)), mode_(mode) {}

void OutputFile::begin() {
  begun_ = true;
  const auto status = status_of(target_);
  regular_ = !status || S_ISREG(status->st_mode);
  // A new file could not take the owner of the old one, nor its further names (hard links).
  const bool replaceable = !status || (status->st_uid == geteuid() && status->st_nlink == 1);
  if (mode_ == WriteMode::replace && regular_ && replaceable) {
    const mode_t permissions = status ? status->st_mode & 07777 : 0666;
    for (int attempt = 0; attempt < 100 && descriptor_ == closed; ++attempt) {
      temporary_ = temporary_name(target_);
      const BlockedSignals blocked;  // a signal now would miss the file
      descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor_ != closed) new_files.push_back(temporary_);
      if (descriptor_ == closed && errno != EEXIST) break;
    }
    if (descriptor_ != closed) {
      if (status) static_cast<void>(fchmod(descriptor_, permissions));
      return;
    }
    // A folder that takes no new file: the file itself is written, as one that is appended to.
    temporary_.clear();
  }
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode_ == WriteMode::append ? O_APPEND : 0);
  descriptor_ = ::open(target_.c_str(), flags | O_EXCL, 0666);
  created_ = descriptor_ != closed;
  if (!created_) descriptor_ = ::open(target_.c_str(), flags, 0666);
  has_old_contents_ = regular_ && !created_ && mode_ != WriteMode::append;
  intact_ = intact_ && descriptor_ != closed;
}

void OutputFile::fail_to_write() {
  intact_ = false;
  reported_ = true;
  drop_buffered();
  printf1("Error: can't write: %s\n", name_);
  throw WriteFailure{};
}

void OutputFile::deliver(std::string_view bytes) {
  if (!begun_) begin();
  if (!regular_) standard_output().flush();  // it may be the same terminal or pipe
  if (has_old_contents_) intact_ = intact_ && ftruncate(descriptor_, 0) == 0;
  has_old_contents_ = false;
  written_ = true;
  intact_ = intact_ && write_all(descriptor_, bytes);
  if (!intact_) fail_to_write();
}

bool OutputFile::written() {
  flush();
  return written_;
}

std::int64_t OutputFile::tell() {
  flush();
  if (descriptor_ == closed) return 0;
  return std::max<std::int64_t>(lseek(descriptor_, 0, SEEK_CUR), 0);
}

void OutputFile::overwrite(std::int64_t position, std::string_view bytes) {
  flush();
  if (descriptor_ == closed ||
      pwrite(descriptor_, bytes.data(), bytes.size(), position) != std::ssize(bytes)) {
    fail_to_write();
  }
}

void OutputFile::replace_contents(std::string_view text) {
  const bool keeps_old_contents = has_old_contents_;
  has_old_contents_ = false;
  deliver(text);
  if (keeps_old_contents && ftruncate(descriptor_, std::ssize(text)) != 0) fail_to_write();
}

Status OutputFile::check() {
  flush();
  wanted_empty_ = true;
  if (intact_) return Status::ok;
  if (!reported_) printf1("Error: can't write: %s\n", name_);
  reported_ = true;
  return Status::failed;
}

Status OutputFile::close() {
  try {
    flush();
  } catch (const WriteFailure&) {  // it has been reported, and the new file is thrown away below
  }
  if (wanted_empty_ && !begun_) begin();
  if (descriptor_ == closed) {
    begun_ = true;
    return check();
  }
  if (has_old_contents_ && ftruncate(descriptor_, 0) != 0) intact_ = false;
  has_old_contents_ = false;
  intact_ = ::close(descriptor_) == 0 && intact_;
  descriptor_ = closed;
  if (!temporary_.empty()) {
    intact_ = intact_ && rename(temporary_.c_str(), target_.c_str()) == 0;
    forget_new_file(temporary_, !intact_);
  }
  return check();
}

void OutputFile::abandon() {
  if (!begun_ && mode_ != WriteMode::replace && !buffered().empty()) begin();
  if (descriptor_ == closed) return;
  if (!temporary_.empty()) {
    ::close(descriptor_);
    forget_new_file(temporary_, true);
  } else {
    // What the command has written so far stays, as far as it can be written.
    if (!buffered().empty()) {
      if (has_old_contents_) static_cast<void>(ftruncate(descriptor_, 0));
      written_ = write_all(descriptor_, buffered());
    }
    // Another writer of the same command may have filled the file meanwhile.
    const auto status = status_of(descriptor_);
    if (created_ && !written_ && status && status->st_size == 0) unlink(target_.c_str());
    ::close(descriptor_);
  }
  drop_buffered();
  descriptor_ = closed;
}

void remove_new_files_on_signals() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = remove_new_files_and_end;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
  std::atexit(remove_new_files);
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
  throw LongLineRefusal{};
}

std::optional<std::string_view> InputFile::read_line() {
  skip_byte_order_mark();
  const Index number = lines_ + 1;  // 0 when not known
  const std::int64_t start = tell();
  const auto line = read_line_part(longest_line + 2);  // room for a '\r' before the '\n'
  if (!line) return std::nullopt;
  const Index length = std::ssize(line->text) - (line->text.ends_with('\r') ? 1 : 0);
  if (length > longest_line) refuse_long_line(number, start);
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
