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

/// Standard output or standard error, when it goes to the regular file at `path`: that file is written
/// through the stream, behind what the run has printed so far, which writing over it would destroy.
Writer* stream_to(const std::string& path) {
  const auto identity = file_identity(path);
  if (!identity) return nullptr;
  for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    const auto status = status_of(descriptor);
    if (status && S_ISREG(status->st_mode) && FileIdentity{status->st_dev, status->st_ino} == *identity) {
      return descriptor == STDOUT_FILENO ? &standard_output() : &standard_error();
    }
  }
  return nullptr;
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

/// The signals whose default action ends the program, but for SIGKILL, which cannot be caught.
const sigset_t& ending_signals() {
  static const sigset_t signals = [] {
    sigset_t set;
    sigemptyset(&set);
    for (const int number :
         {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2,
          SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS}) {
      sigaddset(&set, number);
    }
#ifdef SIGIO
    sigaddset(&set, SIGIO);
#endif
#ifdef SIGPWR
    sigaddset(&set, SIGPWR);
#endif
#ifdef SIGSTKFLT
    sigaddset(&set, SIGSTKFLT);
#endif
#ifdef SIGRTMIN
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) sigaddset(&set, number);
#endif
    return set;
  }();
  return signals;
}

/// The new files being written, which a signal is to remove. They change only while the signals that end
/// the program are held, so that the handler never sees them half changed.
std::vector<std::string> new_files;

/// While one lives, the signals that end the program wait.
class BlockedSignals {
 public:
  BlockedSignals() { sigprocmask(SIG_BLOCK, &ending_signals(), &before_); }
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

/// An unnamed file in the folder of temporary files, for new contents that cannot be written beside the old
/// ones. It goes when it is closed, however the program ends.
int unnamed_file() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder && *folder ? folder : "/tmp";
#ifdef O_TMPFILE
  const int descriptor = ::open(path.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
  if (descriptor != closed) return descriptor;
#endif
  path += "/.zub.XXXXXX";
  const BlockedSignals blocked;  // a signal now would leave the name behind
  const int named = mkostemp(path.data(), O_CLOEXEC);
  if (named != closed) unlink(path.c_str());
  return named;
}

/// Copies what `from` holds over the file `to`, and cuts off the rest of `to`. Room for all of it is taken
/// first, so that a full disk leaves the old contents as they were.
bool copy_over(int from, int to) {
  const auto source = status_of(from);
  const auto old = status_of(to);
  if (!source || !old) return false;
  const std::int64_t length = source->st_size;
  if (length > old->st_size) {
    if (posix_fallocate(to, 0, length) != 0) {
      static_cast<void>(ftruncate(to, old->st_size));
      return false;
    }
  }
  std::array<char, 1 << 16> portion{};
  for (std::int64_t position = 0; position < length;) {
    const ssize_t count = pread(from, portion.data(), portion.size(), position);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    for (ssize_t done = 0; done < count;) {
      const ssize_t put = pwrite(to, portion.data() + done, count - done, position + done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      done += put;
    }
    position += count;
  }
  return ftruncate(to, length) == 0 && lseek(to, length, SEEK_SET) == length;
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

bool name_fits(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t length = path.size() - (slash == std::string::npos ? 0 : slash + 1);
  const long most = pathconf(folder_of(path).c_str(), _PC_NAME_MAX);  // -1 when the folder sets none
  return most < 0 ? length <= NAME_MAX : length <= static_cast<std::size_t>(most);
}

std::unique_ptr<OutputFile> OutputFile::open(std::string_view path, WriteMode mode) {
  std::string name(path);
  if (name.empty() || is_read_for_commands(name)) return nullptr;
  if (Writer* stream = stream_to(name)) {
    // A plot file is read back and changed where it was written.
    if (mode == WriteMode::in_place) return nullptr;
    std::string target = name;
    return std::make_unique<OutputFile>(std::move(name), std::move(target), mode, stream);
  }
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

OutputFile::OutputFile(std::string name, std::string target, WriteMode mode, Writer* stream)
    : Writer(stream ? 1 : large_buffer),  // what is written stands among the results where it was written
      name_(std::move(name)),
      target_(std::move(target)),
      mode_(mode),
      stream_(stream) {}

bool OutputFile::begin_beside(const struct ::stat* old) {
  for (int attempt = 0; attempt < 100 && descriptor_ == closed; ++attempt) {
    temporary_ = temporary_name(target_);
    const BlockedSignals blocked;  // a signal now would miss the file
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ != closed) new_files.push_back(temporary_);
    if (descriptor_ == closed && errno != EEXIST) break;
  }
  if (descriptor_ == closed) {
    temporary_.clear();
    return false;
  }
  if (!old) return true;
  // The new file takes the group of the old one where the user may give it that group; the permissions
  // follow, as a change of group may clear some of them.
  const auto created = status_of(descriptor_);
  if (!created ||
      (created->st_gid != old->st_gid && fchown(descriptor_, static_cast<uid_t>(-1), old->st_gid) != 0)) {
    ::close(descriptor_);
    descriptor_ = closed;
    forget_new_file(temporary_, true);
    temporary_.clear();
    return false;
  }
  static_cast<void>(fchmod(descriptor_, old->st_mode & 07777));
  return true;
}

void OutputFile::begin() {
  begun_ = true;
  if (stream_) {
    route_ = Route::stream;
    return;
  }
  const auto status = status_of(target_);
  regular_ = !status || S_ISREG(status->st_mode);
  if (mode_ == WriteMode::replace && regular_) {
    // A new file could not take the owner of the old one, nor its further names (hard links).
    const bool replaceable = !status || (status->st_uid == geteuid() && status->st_nlink == 1);
    if (replaceable && begin_beside(status ? &*status : nullptr)) {
      route_ = Route::beside;
      return;
    }
    if (status) {
      route_ = Route::staged;
      descriptor_ = unnamed_file();
      intact_ = intact_ && descriptor_ != closed;
      return;
    }
  }
  route_ = Route::direct;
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
  if (finished_) return;
  if (!begun_) begin();
  written_ = true;
  if (route_ == Route::stream) {
    stream_->write(bytes);
    return;
  }
  if (!regular_) standard_output().flush();  // it may be the same terminal or pipe
  if (has_old_contents_) intact_ = intact_ && ftruncate(descriptor_, 0) == 0;
  has_old_contents_ = false;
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

bool OutputFile::put_in_place() {
  if (has_old_contents_ && ftruncate(descriptor_, 0) != 0) return false;
  has_old_contents_ = false;
  if (route_ == Route::beside) {
    const bool renamed = rename(temporary_.c_str(), target_.c_str()) == 0;
    forget_new_file(temporary_, !renamed);
    temporary_.clear();
    if (!renamed) return false;
  } else if (route_ == Route::staged) {
    const BlockedSignals blocked;  // the old file is neither old nor new while it is copied over
    const int target = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    const bool copied = target != closed && copy_over(descriptor_, target);
    ::close(descriptor_);
    descriptor_ = target;
    if (!copied) return false;
  }
  // What is written from now on goes to the file in place, which is no longer new.
  route_ = Route::direct;
  created_ = false;
  return true;
}

Status OutputFile::report() {
  if (intact_) return Status::ok;
  if (!reported_) printf1("Error: can't write: %s\n", name_);
  reported_ = true;
  return Status::failed;
}

Status OutputFile::check() {
  flush();
  wanted_empty_ = true;
  if (!begun_) begin();
  if (intact_ && descriptor_ != closed) intact_ = put_in_place();
  return report();
}

Status OutputFile::close() {
  if (finished_) return intact_ ? Status::ok : Status::failed;
  try {
    flush();
  } catch (const WriteFailure&) {  // it has been reported, and the new contents are thrown away below
  }
  if (!intact_ || (!begun_ && !wanted_empty_)) {
    abandon();
    return report();
  }
  const Status status = check();
  if (descriptor_ != closed) intact_ = ::close(descriptor_) == 0 && intact_;
  descriptor_ = closed;
  finished_ = true;
  return failed(status) ? status : report();
}

void OutputFile::abandon() {
  if (finished_) return;
  finished_ = true;
  if (!begun_ && mode_ != WriteMode::replace && !buffered().empty()) begin();
  if (descriptor_ != closed && route_ == Route::beside) {
    ::close(descriptor_);
    forget_new_file(temporary_, true);
  } else if (descriptor_ != closed && route_ == Route::direct) {
    // What the command has written so far stays, as far as it can be written.
    if (!buffered().empty()) {
      if (has_old_contents_) static_cast<void>(ftruncate(descriptor_, 0));
      written_ = write_all(descriptor_, buffered());
    }
    // Another writer of the same command may have filled the file meanwhile.
    const auto status = status_of(descriptor_);
    if (created_ && !written_ && status && status->st_size == 0) unlink(target_.c_str());
    ::close(descriptor_);
  } else if (descriptor_ != closed) {
    ::close(descriptor_);  // the unnamed file goes with it
  }
  drop_buffered();
  descriptor_ = closed;
}

void remove_new_files_on_signals() {
  for (int number = 1; number < NSIG; ++number) {
    if (sigismember(&ending_signals(), number) != 1) continue;
    struct sigaction action {};
    // One that is ignored stays ignored, and one that another part of the program handles stays handled.
    if (sigaction(number, nullptr, &action) != 0 || (action.sa_flags & SA_SIGINFO) != 0 ||
        action.sa_handler != SIG_DFL) {
      continue;
    }
    action = {};
    action.sa_handler = remove_new_files_and_end;
    action.sa_mask = ending_signals();
    sigaction(number, &action, nullptr);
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
  throw RefusedInput{};
}

std::optional<std::string_view> InputFile::read_line() {
  // Most lines lie whole in the buffer, behind the start of the file.
  if (tell() > 0) {
    const std::string_view unread(buffer_.data() + next_, end_ - next_);
    if (const std::size_t length = unread.find('\n'); length <= std::size_t{longest_line}) {
      if (lines_ >= 0) ++lines_;
      return take(static_cast<Index>(length) + 1).substr(0, length);
    }
  }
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
