#pragma once
// Output files written whole or not at all, and checked writing of standard output. Every
// write is checked: a full disk, a missing folder or a read-only file ends in a FileError whose
// message names the file and what went wrong, never in a truncated file reported as written.
#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

namespace vq::fs {

// A failure to read or write a file; the message names the file and what went wrong.
class FileError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes a file whole or not at all: the content goes to a temporary file beside `target`;
// commit() flushes, syncs and renames it over `target`. Destroying an uncommitted AtomicFile
// removes the temporary file, so a failed or cancelled run leaves the old target untouched.
// An interrupt or termination signal removes the temporary files of the running process too.
// A target that is a device or pipe (/dev/null, /dev/stdout) is written in place, and a
// symbolic link keeps its place: the file it points to is the one replaced.
class AtomicFile {
 public:
  enum class Overwrite { Allowed, Refused };  // Refused: throw FileError if target exists (the --force rule)

  // Creates the temporary file; throws FileError naming `target` when its folder cannot take
  // one, or when overwriting is refused and `target` exists.
  explicit AtomicFile(std::string target, Overwrite overwrite = Overwrite::Allowed);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::string& target() const;
  // For writers that open a file by name (libxlsxwriter, QPdfWriter): they write the temporary
  // file themselves, then commit() puts it in place.
  const std::string& tempPath() const;
  // Appends bytes; a failed write (a full disk) throws FileError naming the target.
  void write(std::string_view bytes);
  // Syncs the temporary file to disk and renames it over the target (with Overwrite::Refused:
  // fails if the target appeared meanwhile). Throws FileError naming the target; the temporary
  // file is then removed and the old target is left as it was. Committing twice is an error.
  void commit();
  bool committed() const { return committed_; }
  ~AtomicFile();

 private:
  friend class AtomicOutputStream;
  void discard() noexcept;

  std::string target_;
  std::string temp_;
  std::string renameTo_;  // the target, or the file a symbolic link target names
  Overwrite overwrite_;
  bool direct_ = false;     // a device or pipe, written in place
  bool discarded_ = false;  // the temporary file is removed
  int fd_ = -1;
  int slot_ = -1;  // entry in the list of temporary files removed on a signal
  bool committed_ = false;
};

// A std::ostream over an AtomicFile. The first failed write is kept and thrown again by
// commit(); the stream goes bad at that point so long writers can stop early.
class AtomicOutputStream : public std::ostream {
 public:
  explicit AtomicOutputStream(std::string target, AtomicFile::Overwrite overwrite = AtomicFile::Overwrite::Allowed);
  ~AtomicOutputStream() override;
  const std::string& target() const { return file_.target(); }
  // Flushes and commits; throws FileError naming the target when any write or the commit failed
  // (the temporary file is then gone).
  void commit();
  // Throws the first failed write's FileError, if any.
  void throwIfFailed() const;

 private:
  class Buffer;
  AtomicFile file_;
  std::unique_ptr<Buffer> buffer_;
};

// A stream buffer over a file descriptor (standard output) that keeps the reason of the first
// failed write, so the failure can be reported with it however late it is noticed.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(space_, space_ + sizeof space_); }
  ~DescriptorBuffer() override { drain(); }
  int error() const { return error_; }  // errno of the first failed write, 0 if none

 protected:
  int_type overflow(int_type c) override;
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain();
  int fd_;
  int error_ = 0;
  char space_[1 << 16];
};

// While it lives, std::cout writes through a DescriptorBuffer on descriptor 1 (the process's
// standard output), so finishOutput(std::cout) can name the reason a write failed.
class CheckedStandardOutput {
 public:
  CheckedStandardOutput();
  ~CheckedStandardOutput();
  CheckedStandardOutput(const CheckedStandardOutput&) = delete;
  CheckedStandardOutput& operator=(const CheckedStandardOutput&) = delete;

 private:
  DescriptorBuffer buffer_{1};
  std::streambuf* previous_;
};

// Flushes `out` (and, when it is the process's standard output, the C stream below it) and
// throws FileError "cannot write standard output: REASON" (or naming `name`) when any write
// to it failed, e.g. to a full disk or /dev/full.
void finishOutput(std::ostream& out, std::string_view name = "standard output");

}  // namespace vq::fs
