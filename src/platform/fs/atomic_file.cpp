#include "platform/fs/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace vq::fs {
namespace {

std::string reason(int error) { return std::strerror(error); }

FileError writeError(const std::string& file, int error) {
  return FileError("cannot write " + file + ": " + reason(error));
}

// Temporary files of this process that a terminating signal removes before the process ends,
// so an interrupted run leaves no partial file beside its target. Plain C strings in a fixed
// table: the handler may only call async-signal-safe functions.
constexpr int kTempSlots = 64;
std::atomic<char*> tempSlots[kTempSlots];
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void removeTempsAndReraise(int signal) {
  for (auto& slot : tempSlots)
    if (char* path = slot.load()) ::unlink(path);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

void installSignalCleanup() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal : kCleanupSignals) {
      struct sigaction current {};
      ::sigaction(signal, nullptr, &current);
      // A host that handles or ignores the signal itself keeps its choice.
      if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO)) continue;
      struct sigaction cleanup {};
      cleanup.sa_handler = removeTempsAndReraise;
      sigemptyset(&cleanup.sa_mask);
      ::sigaction(signal, &cleanup, nullptr);
    }
  });
}

int registerTemp(const std::string& path) {
  installSignalCleanup();
  for (int i = 0; i < kTempSlots; ++i) {
    char* expected = nullptr;
    char* copy = ::strdup(path.c_str());
    if (copy && tempSlots[i].compare_exchange_strong(expected, copy)) return i;
    std::free(copy);
  }
  return -1;  // more files open at once than the table holds: only the signal cleanup is lost
}

void unregisterTemp(int slot) {
  if (slot < 0) return;
  std::free(tempSlots[slot].exchange(nullptr));
}

// The permissions a new file gets from this process: 0666 less the umask.
mode_t newFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

void syncFile(const std::string& path, const std::string& target) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw writeError(target, errno);
  int result = ::fsync(fd);
  int error = errno;
  ::close(fd);
  if (result != 0) throw writeError(target, error);
}

// Puts `from` in place of `to` only when `to` does not exist.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the exclusive rename: a hard link fails when the name is taken.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

AtomicFile::AtomicFile(std::string target, Overwrite overwrite) : target_(std::move(target)), overwrite_(overwrite) {
  if (target_.empty()) throw FileError("cannot write a file without a name");
  if (overwrite_ == Overwrite::Refused && exists(target_)) throw FileError(target_ + " exists already");
  struct stat old {};
  const bool replacing = ::stat(target_.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) throw FileError("cannot write " + target_ + ": " + reason(EISDIR));
  if (replacing && !S_ISREG(old.st_mode)) {
    // A device, pipe or terminal (/dev/null, /dev/stdout) is written where it is: renaming a
    // file over it would replace the device itself.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) throw writeError(target_, errno);
    temp_ = target_;
    renameTo_ = target_;
    direct_ = true;
    return;
  }
  // A link keeps pointing where it did: the file it names is the one replaced.
  renameTo_ = target_;
  struct stat link {};
  if (replacing && ::lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code ec;
    auto real = std::filesystem::canonical(target_, ec);
    if (!ec) renameTo_ = real.string();
  }
  std::string pattern = renameTo_ + ".tmp-XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) throw writeError(target_, errno);
  temp_ = pattern;
  slot_ = registerTemp(temp_);
  // The new file gets the permissions the old one had, or those of any new file.
  ::fchmod(fd_, replacing ? (old.st_mode & 07777) : newFileMode());
}

const std::string& AtomicFile::target() const { return target_; }
const std::string& AtomicFile::tempPath() const { return temp_; }

void AtomicFile::write(std::string_view bytes) {
  if (committed_ || fd_ < 0) throw FileError("cannot write " + target_ + ": the file is already closed");
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw writeError(target_, errno);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void AtomicFile::commit() {
  if (committed_ || fd_ < 0) throw FileError("cannot write " + target_ + ": the file is already closed");
  if (direct_) {
    // Devices and pipes cannot be synced (EINVAL); a failed close still means lost output.
    int synced = ::fsync(fd_);
    int syncError = errno;
    int closed = ::close(fd_);
    int closeError = errno;
    fd_ = -1;
    if (synced != 0 && syncError != EINVAL && syncError != EROFS) throw writeError(target_, syncError);
    if (closed != 0) throw writeError(target_, closeError);
    committed_ = true;
    return;
  }
  try {
    if (::fsync(fd_) != 0) throw writeError(target_, errno);
    int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) throw writeError(target_, errno);
    // A writer that opened the temporary file by name may have written through another handle.
    syncFile(temp_, target_);
    if (overwrite_ == Overwrite::Refused) {
      if (int error = renameNoReplace(temp_, renameTo_)) {
        if (error == EEXIST) throw FileError(target_ + " exists already");
        throw writeError(target_, error);
      }
    } else if (::rename(temp_.c_str(), renameTo_.c_str()) != 0) {
      throw writeError(target_, errno);
    }
  } catch (...) {
    discard();
    throw;
  }
  committed_ = true;
  unregisterTemp(slot_);
  slot_ = -1;
  // The rename itself is made durable; a folder that cannot be synced (some network file
  // systems refuse) still holds the complete file, so that is not an error.
  int folder = ::open(folderOf(renameTo_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

void AtomicFile::discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty() && !direct_ && !discarded_) ::unlink(temp_.c_str());
  discarded_ = true;
  unregisterTemp(slot_);
  slot_ = -1;
}

AtomicFile::~AtomicFile() {
  if (!committed_) discard();
}

class AtomicOutputStream::Buffer : public std::streambuf {
 public:
  explicit Buffer(AtomicFile& file) : file_(file) { setp(space_, space_ + sizeof space_); }
  // The first failed write, thrown again by commit().
  std::exception_ptr failure;

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    if (failure) return false;
    try {
      file_.write(std::string_view(pbase(), static_cast<size_t>(pptr() - pbase())));
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
    setp(space_, space_ + sizeof space_);
    return true;
  }
  AtomicFile& file_;
  char space_[1 << 16];
};

AtomicOutputStream::AtomicOutputStream(std::string target, AtomicFile::Overwrite overwrite)
    : std::ostream(nullptr), file_(std::move(target), overwrite), buffer_(std::make_unique<Buffer>(file_)) {
  rdbuf(buffer_.get());
}

AtomicOutputStream::~AtomicOutputStream() { rdbuf(nullptr); }

void AtomicOutputStream::throwIfFailed() const {
  if (buffer_->failure) std::rethrow_exception(buffer_->failure);
}

void AtomicOutputStream::commit() {
  try {
    flush();
    throwIfFailed();
    if (!good()) throw FileError("cannot write " + file_.target());
  } catch (...) {
    file_.discard();
    throw;
  }
  file_.commit();
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

bool DescriptorBuffer::drain() {
  const char* from = pbase();
  const char* to = pptr();
  setp(space_, space_ + sizeof space_);
  if (error_ != 0) return false;
  while (from < to) {
    ssize_t written = ::write(fd_, from, static_cast<size_t>(to - from));
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    from += written;
  }
  return true;
}

CheckedStandardOutput::CheckedStandardOutput() {
  std::cout.flush();
  std::fflush(stdout);
  previous_ = std::cout.rdbuf(&buffer_);
}

CheckedStandardOutput::~CheckedStandardOutput() {
  std::cout.flush();
  std::cout.rdbuf(previous_);
}

void finishOutput(std::ostream& out, std::string_view name) {
  errno = 0;
  out.flush();
  int error = out ? 0 : errno;  // the reason a write of this flush failed, if one did
  if (auto* file = dynamic_cast<const AtomicOutputStream*>(&out)) file->throwIfFailed();
  if (auto* descriptor = dynamic_cast<const DescriptorBuffer*>(out.rdbuf()); descriptor && descriptor->error())
    error = descriptor->error();
  bool failed = !out || error != 0;
  if (&out == &std::cout && error == 0) {
    errno = 0;
    if (std::fflush(stdout) != 0) error = errno;
    failed = failed || error != 0 || std::ferror(stdout);
  }
  if (!failed) return;
  std::string message = "cannot write " + std::string(name);
  if (error != 0) message += ": " + reason(error);
  throw FileError(message);
}

}  // namespace vq::fs
