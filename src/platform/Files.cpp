#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/Case.h"

namespace pv::Files {

namespace {

using Clock = std::chrono::steady_clock;

// How long a save waits for another program that holds its temporary file.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(10);
const char* const kInUse = "in use by another program";

std::function<bool(const std::string&)>& writeFailure() {
  static std::function<bool(const std::string&)> f;
  return f;
}

std::function<bool(const std::string&)>& readFailure() {
  static std::function<bool(const std::string&)> f;
  return f;
}

[[noreturn]] void cannotRead(const std::string& what, const std::string& path) {
  std::string reason = std::strerror(errno);
  throw ReadError(what + " " + path + ": " + reason, reason);
}

[[noreturn]] void notAFile(const std::string& path) {
  throw NotAFile("not a file: " + path, "not a file");
}

void injectedReadFailure(const std::string& path) {
  if (!readFailure() || !readFailure()(path)) return;
  errno = EACCES;
  cannotRead("cannot open", path);
}

[[noreturn]] void cannotSave(const std::string& what, const std::string& path) {
  std::string reason = errno == EWOULDBLOCK ? kInUse : std::strerror(errno);
  throw SaveError(what + " " + path + ": " + reason, reason);
}

// Takes the file's lock, waiting until the deadline at most (then EWOULDBLOCK).
bool lockBy(int fd, Clock::time_point deadline) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return false;
    auto now = Clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(kLockRetry, deadline - now));
  }
}

// The same, or the file is closed and the save fails.
void lockOrFail(int fd, Clock::time_point deadline, const std::string& tmp) {
  if (lockBy(fd, deadline)) return;
  int e = errno;
  ::close(fd);
  errno = e;
  cannotSave("cannot lock", tmp);
}

// Whether the open file is still the one the name designates.
bool isNamed(int fd, const std::string& name) {
  struct stat mine {}, named {};
  return ::fstat(fd, &mine) == 0 && ::lstat(name.c_str(), &named) == 0 &&
         mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

// Opens the temporary file of a save, made afresh, locked against another program saving the
// same file at the same time. Nothing is ever written through whatever a save cut short left
// under that name: a link, a folder, a pipe, a socket, a device or a file is removed first, so
// the new file has the mode of a new file and nothing outside it changes. A leftover file is
// removed only under its lock, as it may be the temporary file of a save still under way.
int openTemporary(const std::string& tmp) {
  const auto deadline = Clock::now() + kLockWait;
  for (int attempt = 0; attempt < 100 && Clock::now() < deadline; ++attempt) {
    struct stat st {};
    if (::lstat(tmp.c_str(), &st) != 0) {
      if (errno != ENOENT) cannotSave("cannot create", tmp);
      int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        cannotSave("cannot create", tmp);
      }
      lockOrFail(fd, deadline, tmp);
      if (isNamed(fd, tmp)) return fd;
      // Another save took it over meanwhile: start again.
      ::close(fd);
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      if (::rmdir(tmp.c_str()) != 0 && errno != ENOENT) cannotSave("cannot remove", tmp);
      continue;
    }
    if (S_ISREG(st.st_mode)) {
      // Opened only to wait for its lock, for writing as a network file system's emulated lock
      // needs; a pipe put there meanwhile must not block the open.
      int fd = ::open(tmp.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        lockOrFail(fd, deadline, tmp);
        // Renamed over its target by the save that held it: nothing left to remove.
        bool named = isNamed(fd, tmp);
        int removed = named ? ::unlink(tmp.c_str()) : 0;
        int e = errno;
        ::close(fd);
        errno = e;
        if (removed != 0 && errno != ENOENT) cannotSave("cannot remove", tmp);
        continue;
      }
      // One this program cannot write (or a pipe without a reader) is no save of this program
      // under way.
      if (errno == ENOENT) continue;
    }
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) cannotSave("cannot remove", tmp);
  }
  errno = EWOULDBLOCK;
  cannotSave("cannot create", tmp);
}

}  // namespace

std::string ReadWhole(const std::string& path) {
  injectedReadFailure(path);
  // Only a plain file is opened: opening a pipe would wait for a writer, a device may act on it.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) cannotRead("cannot open", path);
  if (!S_ISREG(named.st_mode)) notAFile(path);
  // What stands there by the time of the open may be something else again: it must not block.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) cannotRead("cannot open", path);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    errno = e;
    cannotRead("cannot open", path);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    notAFile(path);
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      errno = e;
      cannotRead("cannot read", path);
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  if (writeFailure() && writeFailure()(path)) {
    errno = ENOSPC;
    cannotSave("cannot write", path);
  }
  std::string tmp = TemporaryFileOf(path);
  int fd = openTemporary(tmp);
  // Gives the save up: the temporary file goes, the target stays as it was.
  auto abandon = [&](const char* what) {
    int e = errno;
    ::unlink(tmp.c_str());
    ::close(fd);
    errno = e;
    cannotSave(what, path);
  };
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon("cannot write");
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) abandon("cannot write");
  // Renamed while still locked, so that no other save writes into it once it is the target.
  if (::rename(tmp.c_str(), path.c_str()) != 0) abandon("cannot replace");
  ::close(fd);
}

void RequireFindable(const std::string& path) {
  injectedReadFailure(path);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 || errno == ENOENT || errno == ENOTDIR) return;
  cannotRead("cannot look up", path);
}

std::string TemporaryFileOf(const std::string& path) { return path + ".tmp"; }

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // Iterative glob with backtracking to the last star: linear in practice.
  std::size_t n = 0, p = 0, star = std::string::npos, mark = 0;
  auto eq = [](char a, char b) { return LowerChar(a) == LowerChar(b); };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && eq(pattern[p], name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "*.*" matches names without a dot too, as the toolkit's file list does.
  if (p + 2 == pattern.size() && pattern.compare(p, 2, ".*") == 0) return true;
  return p == pattern.size();
}

void setWriteFailure(std::function<bool(const std::string& path)> fails) {
  writeFailure() = std::move(fails);
}

void setReadFailure(std::function<bool(const std::string& path)> fails) {
  readFailure() = std::move(fails);
}

}  // namespace pv::Files
