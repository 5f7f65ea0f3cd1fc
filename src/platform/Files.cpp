#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/Case.h"

namespace pv::Files {

namespace {

std::function<bool(const std::string&)>& writeFailure() {
  static std::function<bool(const std::string&)> f;
  return f;
}

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Opens the temporary file of a save, made afresh or left by a save that was cut short, locked
// against another program saving the same file at the same time.
int openTemporary(const std::string& tmp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Non-blocking, so that a leftover pipe of that name fails instead of waiting for a reader.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
      // A leftover that cannot be written to (read-only, or a link) is replaced.
      if ((errno == EACCES || errno == ELOOP) && ::unlink(tmp.c_str()) == 0) continue;
      fail("cannot create", tmp);
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    int e = errno;
    struct stat mine {}, named {};
    bool same = locked == 0 && ::fstat(fd, &mine) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
                mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
    if (same && S_ISREG(mine.st_mode)) return fd;
    ::close(fd);
    errno = e;
    if (locked != 0) fail("cannot lock", tmp);
    if (same) {
      errno = EISDIR;
      fail("not a file", tmp);
    }
    // The other save renamed it over its target meanwhile: start again with a new one.
  }
  errno = EBUSY;
  fail("cannot create", tmp);
}

}  // namespace

std::string ReadWhole(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("cannot open", path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    fail("not a file", path);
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
      fail("cannot read", path);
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
    fail("cannot write", path);
  }
  std::string tmp = TemporaryFileOf(path);
  int fd = openTemporary(tmp);
  // Gives the save up: the temporary file goes, the target stays as it was.
  auto abandon = [&](const char* what) {
    int e = errno;
    ::unlink(tmp.c_str());
    ::close(fd);
    errno = e;
    fail(what, path);
  };
  if (::ftruncate(fd, 0) != 0) abandon("cannot write");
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

}  // namespace pv::Files
