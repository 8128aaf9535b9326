// Output files are written whole or not at all: the old file stays until the new one is
// complete and synced, failed writes are errors naming the file, and nothing half-written is
// left behind.
#include "platform/fs/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/database.h"

namespace {

namespace fs = std::filesystem;
using vq::fs::AtomicFile;
using vq::fs::FileError;

// A fresh folder for one test, removed when the tests end.
fs::path scratchFolder(const std::string& name) {
  // The process id in the name keeps separate test processes apart, and remove_all clears a folder
  // left from an earlier run with the same id, so every names() check starts from an empty folder.
  fs::path folder = fs::path(::testing::TempDir()) / ("atomic-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  testing_support::removeAtExit(folder.string());
  return folder;
}

// Reads the file as raw bytes; a file that cannot be opened gives an empty string rather than an
// error.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The unnamed stream is flushed and closed at the end of the statement, so the file is complete
// before the next line reads it.
void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Sorted because directory_iterator gives no fixed order; a temporary file left in the folder
// shows up here as an extra name.
std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(AtomicFile, CommitReplacesTheTargetAndLeavesNoTemporaryFile) {
  fs::path folder = scratchFolder("commit");
  fs::path target = folder / "report.tsv";
  // The target exists beforehand and gets mode 0640, so the last check can tell that the
  // replacement took over those permission bits.
  put(target, "old report\n");
  ::chmod(target.c_str(), 0640);
  {
    AtomicFile file(target.string());
    // The temporary file must sit beside the target, in the same folder.
    EXPECT_EQ(fs::path(file.tempPath()).parent_path(), folder);
    file.write("new ");
    EXPECT_EQ(contents(target), "old report\n");  // the old file stays until the new one is complete
    file.write("report\n");
    // Committed inside the scope, so the destructor runs after a commit and must leave the new
    // file in place.
    file.commit();
  }
  EXPECT_EQ(contents(target), "new report\n");
  // Only the target remains: the commit used up the temporary file.
  EXPECT_EQ(names(folder), std::vector<std::string>{"report.tsv"});
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
}

TEST(AtomicFile, AnUncommittedFileLeavesTheOldTargetUntouched) {
  fs::path folder = scratchFolder("abandon");
  fs::path target = folder / "report.tsv";
  put(target, "old report\n");
  {
    AtomicFile file(target.string());
    // The scope ends without commit, so the partial text must be thrown away.
    file.write("half a rep");
  }
  EXPECT_EQ(contents(target), "old report\n");
  EXPECT_EQ(names(folder), std::vector<std::string>{"report.tsv"});
  {
    // With no target beforehand, an abandoned write must not create new.tsv at all.
    AtomicFile fresh((folder / "new.tsv").string());
    fresh.write("never finished");
  }
  EXPECT_EQ(names(folder), std::vector<std::string>{"report.tsv"});
}

TEST(AtomicFile, RefusedOverwriteKeepsAnExistingFile) {
  fs::path folder = scratchFolder("refused");
  fs::path target = folder / "demo.db";
  put(target, "keep me");
  try {
    // Refused makes the constructor throw when the target already exists, and the message contains
    // the full path.
    AtomicFile file(target.string(), AtomicFile::Overwrite::Refused);
    FAIL() << "an existing file was accepted";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
  }
  // A file that appears while the new one is being written wins as well.
  fs::path late = folder / "late.db";
  // late.db does not exist yet, so construction succeeds; the existence check has to be made again
  // at commit.
  AtomicFile file(late.string(), AtomicFile::Overwrite::Refused);
  file.write("mine");
  // Another writer creates the target between construction and commit.
  put(late, "theirs");
  EXPECT_THROW(file.commit(), FileError);
  EXPECT_EQ(contents(late), "theirs");
  // The other writer's file survives, and the failed commit removed its own temporary file.
  EXPECT_EQ(names(folder), (std::vector<std::string>{"demo.db", "late.db"}));
}

TEST(AtomicFile, WritersThatOpenTheTemporaryFileByName) {
  fs::path folder = scratchFolder("by-name");
  fs::path target = folder / "book.xlsx";
  AtomicFile file(target.string());
  // A writer that needs a file name opens tempPath() itself and bypasses write(); commit still
  // moves whatever that file holds into place.
  std::FILE* stream = std::fopen(file.tempPath().c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  std::fputs("written by a library", stream);
  std::fclose(stream);
  // Nothing appears at the target before commit.
  EXPECT_FALSE(fs::exists(target));
  file.commit();
  EXPECT_EQ(contents(target), "written by a library");
  EXPECT_EQ(names(folder), std::vector<std::string>{"book.xlsx"});
}

TEST(AtomicFile, FailuresNameTheFile) {
  fs::path folder = scratchFolder("failures");
  const std::string inMissingFolder = (folder / "no-such-folder" / "out.tsv").string();
  const std::string aFolder = folder.string();
  // One path lies in a folder that does not exist and one is itself a folder; both must fail in
  // the constructor with "cannot write <path>: " and then a reason.
  for (const std::string& target : {inMissingFolder, aFolder}) {
    try {
      AtomicFile file(target);
      FAIL() << target << " was accepted";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("cannot write " + target + ": "), std::string::npos) << e.what();
    }
  }
  // The failed attempts left nothing in the folder.
  EXPECT_EQ(names(folder), std::vector<std::string>{});
}

// A device is written where it is, never replaced by a file.
TEST(AtomicFile, DevicesAreWrittenInPlace) {
  {
    AtomicFile sink("/dev/null");
    sink.write("discarded");
    sink.commit();
  }
  struct stat info {};
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  // After the commit /dev/null is still a character device, so no rename replaced it.
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  AtomicFile full("/dev/full");
  try {
    // /dev/full fails on the write itself, before any commit; the message is the path followed by
    // the system's text for that error.
    full.write("no room");
    FAIL() << "a write to /dev/full succeeded";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "cannot write /dev/full: No space left on device");
  }
}

// A full disk, stood in for by a file-size limit in a child process: the write fails with a
// message naming the file, and the old file is still there, whole.
TEST(AtomicFile, AFullDiskLeavesTheOldFileWhole) {
  fs::path folder = scratchFolder("full");
  fs::path target = folder / "report.tsv";
  put(target, "old report\n");
  // Forked so that the size limit and the ignored signal affect only the child.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Writes beyond 4096 bytes then fail with "File too large"; SIGXFSZ is ignored so the limit
    // does not kill the child first.
    struct rlimit limit {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    vq::fs::AtomicOutputStream out(target.string());
    // Each line is at least 33 bytes ("row 0", a tab, 26 characters of text, a newline), so 10000
    // lines far exceed the limit; the loop stops once the stream goes bad.
    for (int line = 0; line < 10000 && out; ++line) out << "row " << line << "\tsome text to fill the disk\n";
    try {
      // The commit must report the earlier failure; exit code 0 means the expected message, 3 a
      // different one, 2 no exception at all.
      out.commit();
    } catch (const FileError& e) {
      std::string expected = "cannot write " + target.string() + ": File too large";
      ::_exit(e.what() == expected ? 0 : 3);
    }
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the write went through, 3: the message did not name the file";
  EXPECT_EQ(contents(target), "old report\n");
  EXPECT_EQ(names(folder), std::vector<std::string>{"report.tsv"});
}

TEST(AtomicFile, ATerminatedRunLeavesNoPartialFile) {
  fs::path folder = scratchFolder("killed");
  fs::path target = folder / "report.tsv";
  put(target, "old report\n");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFile file(target.string());
    // The child raises SIGTERM with its default action, so it dies without running the AtomicFile
    // destructor.
    file.write("half a rep");
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(contents(target), "old report\n");
  // Even with no destructor run, no named temporary file may remain in the folder.
  EXPECT_EQ(names(folder), std::vector<std::string>{"report.tsv"});
}

TEST(AtomicFile, ASymbolicLinkKeepsPointingAtTheNewFile) {
  fs::path folder = scratchFolder("link");
  put(folder / "real.tsv", "old");
  // A relative link, resolved against the folder that holds it.
  fs::create_symlink("real.tsv", folder / "link.tsv");
  AtomicFile file((folder / "link.tsv").string());
  file.write("new");
  file.commit();
  EXPECT_TRUE(fs::is_symlink(folder / "link.tsv"));
  // The new content reaches the file the link points to, and the link itself stays a link.
  EXPECT_EQ(contents(folder / "real.tsv"), "new");
}

TEST(FinishOutput, AFailedStreamIsAnErrorNamingIt) {
  std::ostringstream fine;
  fine << "x";
  EXPECT_NO_THROW(vq::fs::finishOutput(fine));
  // A stream with no buffer fails on any insertion, so this one is already in a failed state.
  std::ostream broken(nullptr);
  broken << "lost";
  try {
    vq::fs::finishOutput(broken, "the report");
    FAIL() << "a failed stream passed";
  } catch (const FileError& e) {
    // The label passed in is the whole message after "cannot write".
    EXPECT_STREQ(e.what(), "cannot write the report");
  }
}

}  // namespace
