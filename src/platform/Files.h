#pragma once
// Whole-file reading and writing. A write goes to the target's temporary file beside it, which is
// then renamed over it: a write that fails, or a program killed while writing, leaves the
// previous file whole. The temporary file has one name per target, so a save cut short leaves at
// most that one file, and the next save of the same target removes it and writes a new one.

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace pv::Files {

// A file that could not be read or written. reason() is the system's word for it ("Permission
// denied"), as the user is told.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, std::string reason)
      : std::runtime_error(what), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// A read that failed.
struct ReadError : FileError {
  using FileError::FileError;
};

// A read of something that is no plain file (a folder, a pipe, a device): there is no file to
// read there. Nothing waited on it.
struct NotAFile : ReadError {
  using ReadError::ReadError;
};

// A write that failed: the reason is also "in use by another program" when another program held
// the temporary file past the wait.
struct SaveError : FileError {
  using FileError::FileError;
};

// The file's bytes; throws NotAFile for anything but a plain file, without waiting on it, and
// ReadError when it cannot be read.
std::string ReadWhole(const std::string& path);

// Returns when the path names something or nothing; throws ReadError when that cannot be found
// out (a folder on its way that may not be entered), so that a file the user cannot reach is not
// taken for a missing one.
void RequireFindable(const std::string& path);

// Replaces the file by these bytes; throws SaveError when it cannot be written. Waits at most
// 2 seconds for another program that holds the temporary file.
void WriteWhole(const std::string& path, const std::string& bytes);

// The name of the temporary file of a target: "a0.dat" has "a0.dat.tmp". Not hidden, so that
// whatever removes a project's files removes it too.
std::string TemporaryFileOf(const std::string& path);

// A file-name pattern with * and ?, matched ignoring case.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// Tests only: a write to a path for which this answers true fails as a full disk would.
void setWriteFailure(std::function<bool(const std::string& path)> fails);
// Tests only: a read or look-up of a path for which this answers true fails as a file of another
// user's would, also for root.
void setReadFailure(std::function<bool(const std::string& path)> fails);

}  // namespace pv::Files
