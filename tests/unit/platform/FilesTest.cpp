// Whole-file saves: the temporary file beside each target, a save killed mid-way, leftovers,
// another program holding the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>

#include "platform/Files.h"
#include "support/SimProgram.h"

namespace pv::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> entries(const std::string& path) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(path)) names.insert(e.path().filename().string());
  return names;
}

TEST(FilesTest, ASaveKilledMidWayLeavesTheOldOrNewFileAndAtMostOneTemporaryFileEach) {
  TempFolder folder;
  const std::string targets[] = {folder / "a0.dat", folder / "dom.dat"};
  // Large enough that a kill often lands inside a write; each content is told apart by its size.
  std::vector<std::string> contents;
  for (int k = 0; k < 4; ++k) contents.emplace_back((1 << 18) + k, static_cast<char>('a' + k));
  for (const auto& t : targets) Files::WriteWhole(t, contents[0]);

  // One temporary file per target, not hidden, so that Delete removes it with the project.
  const std::set<std::string> allowed{"a0.dat", "a0.dat.tmp", "dom.dat", "dom.dat.tmp"};
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  int leftOver = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        for (std::size_t i = 1;; ++i)
          for (const auto& t : targets) Files::WriteWhole(t, contents[i % contents.size()]);
      } catch (...) {
        ::_exit(1);
      }
    }
    ::usleep(rng() % 20000);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

    auto names = entries(folder.path());
    for (const auto& n : names) EXPECT_TRUE(allowed.count(n)) << n;
    leftOver += static_cast<int>(names.size()) - 2;
    for (const auto& t : targets) {
      std::string now = readFile(t);
      EXPECT_TRUE(std::find(contents.begin(), contents.end(), now) != contents.end())
          << t << " holds " << now.size() << " bytes";
    }
  }
  RecordProperty("temporary_files_left", leftOver);
  for (const auto& t : targets) Files::WriteWhole(t, "done");
  EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"a0.dat", "dom.dat"}));
}

// Ends the test run when a save hangs, instead of letting it wait for ever.
struct NoHang {
  NoHang() { ::alarm(20); }
  ~NoHang() { ::alarm(0); }
};

struct stat statOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// The mode a save gives a file that had none before.
mode_t freshMode() {
  TempFolder folder;
  Files::WriteWhole(folder / "f.dat", "x");
  return statOf(folder / "f.dat").st_mode;
}

// Whatever a save cut short, or anything else, left under the temporary file's name: nothing is
// written through it, and the saved file is a new file of its own.
TEST(FilesTest, NothingIsWrittenThroughWhatIsLeftUnderTheTemporaryName) {
  NoHang noHang;
  const mode_t fresh = freshMode();
  TempFolder outside;
  const std::string keep = outside / "keep.dat";
  int reader = -1;
  struct Case {
    const char* name;
    // Leaves something at tmp; false when this system cannot make it.
    std::function<bool(const std::string& tmp, const std::string& target)> leave;
    bool saves;
  } cases[] = {
      {"partial file",
       [](const std::string& tmp, const std::string&) {
         writeFile(tmp, std::string(100000, 'x'));
         return true;
       },
       true},
      {"read-only file",
       [](const std::string& tmp, const std::string&) {
         writeFile(tmp, "old partial");
         return ::chmod(tmp.c_str(), 0400) == 0;
       },
       true},
      {"symbolic link out of the folder",
       [&](const std::string& tmp, const std::string&) {
         fs::create_symlink(keep, tmp);
         return true;
       },
       true},
      {"hard link to a file outside",
       [&](const std::string& tmp, const std::string&) {
         fs::create_hard_link(keep, tmp);
         return true;
       },
       true},
      {"hard link to the target",
       [](const std::string& tmp, const std::string& target) {
         fs::create_hard_link(target, tmp);
         return true;
       },
       true},
      {"empty folder",
       [](const std::string& tmp, const std::string&) {
         makeFolder(tmp);
         return true;
       },
       true},
      {"folder with a file in it",
       [](const std::string& tmp, const std::string&) {
         makeFolder(tmp);
         writeFile(tmp + "/inside", "inside");
         return true;
       },
       false},
      {"named pipe without a reader",
       [](const std::string& tmp, const std::string&) { return ::mkfifo(tmp.c_str(), 0644) == 0; },
       true},
      {"named pipe with a reader",
       [&](const std::string& tmp, const std::string&) {
         if (::mkfifo(tmp.c_str(), 0644) != 0) return false;
         reader = ::open(tmp.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         return reader >= 0;
       },
       true},
      {"socket",
       [](const std::string& tmp, const std::string&) {
         int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         if (s < 0 || tmp.size() >= sizeof a.sun_path) return false;
         std::memcpy(a.sun_path, tmp.c_str(), tmp.size() + 1);
         bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
         ::close(s);
         return ok;
       },
       true},
      {"device",
       [](const std::string& tmp, const std::string&) {
         return ::mknod(tmp.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
       },
       true},
      {"file the system will not let go",
       [](const std::string& tmp, const std::string&) {
         writeFile(tmp, "held");
         return setImmutable(tmp, true);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(keep, "outside");
    TempFolder folder;
    const std::string target = folder / "a0.dat";
    const std::string tmp = Files::TemporaryFileOf(target);
    writeFile(target, "old");
    if (!c.leave(tmp, target)) {
      std::cout << "skipped: " << c.name << " cannot be made here\n";
      continue;
    }
    if (c.saves) {
      EXPECT_NO_THROW(Files::WriteWhole(target, "new"));
      EXPECT_EQ(readFile(target), "new");
      EXPECT_EQ(statOf(target).st_mode, fresh);
      EXPECT_EQ(statOf(target).st_nlink, 1u);
      EXPECT_EQ(entries(folder.path()), std::set<std::string>{"a0.dat"});
    } else {
      EXPECT_THROW(Files::WriteWhole(target, "new"), Files::SaveError);
      EXPECT_EQ(readFile(target), "old");
      setImmutable(tmp, false);
    }
    EXPECT_EQ(readFile(keep), "outside");
    EXPECT_EQ(statOf(keep).st_nlink, 1u);
    if (reader >= 0) {
      char b;
      EXPECT_LE(::read(reader, &b, 1), 0) << "the pipe received bytes";
      ::close(reader);
      reader = -1;
    }
  }
}

// A leftover link whose write is cut short (a full disk, here a file size limit): the target
// and the file outside keep every byte.
TEST(FilesTest, AWriteCutShortBesideALeftoverLinkChangesNoFile) {
  TempFolder folder, outside;
  const std::string target = folder / "a0.dat", keep = outside / "keep.dat";
  const std::string tmp = Files::TemporaryFileOf(target);
  const std::string old(200000, 'o'), other(200000, 'k');
  for (bool toTarget : {true, false}) {
    SCOPED_TRACE(toTarget ? "linked to the target" : "linked to a file outside");
    writeFile(target, old);
    writeFile(keep, other);
    fs::create_hard_link(toTarget ? target : keep, tmp);
    struct Limit {
      rlimit before{};
      sighandler_t handler = ::signal(SIGXFSZ, SIG_IGN);
      Limit() {
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit cut = before;
        cut.rlim_cur = 65536;
        ::setrlimit(RLIMIT_FSIZE, &cut);
      }
      ~Limit() {
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, handler);
      }
    };
    {
      Limit limit;
      EXPECT_THROW(Files::WriteWhole(target, std::string(100000, 'n')), Files::SaveError);
    }
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(readFile(keep), other);
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"a0.dat"});
  }
}

// Another program holds the temporary file's lock: a save waits for it 2 s at most.
TEST(FilesTest, ASaveWaitsForAnotherProgramsLockTwoSecondsAtMost) {
  NoHang noHang;
  TempFolder folder;
  const std::string target = folder / "a0.dat";
  const std::string tmp = Files::TemporaryFileOf(target);
  writeFile(target, "old");
  // A child holding the lock as another copy of the program in the middle of a save would, for
  // the given time or until it is killed.
  auto holdLock = [&](int ms) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
      int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      (void)!::write(ready[1], "x", 1);
      ::usleep(ms * 1000);
      ::_exit(0);
    }
    char b;
    EXPECT_EQ(::read(ready[0], &b, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return child;
  };
  auto seconds = [](auto since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  };

  // Held briefly: the save waits it out.
  pid_t child = holdLock(300);
  Files::WriteWhole(target, "after a wait");
  EXPECT_EQ(readFile(target), "after a wait");
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);

  // Held on: the save gives up, and the target stays.
  child = holdLock(60000);
  auto start = std::chrono::steady_clock::now();
  try {
    Files::WriteWhole(target, "new");
    ADD_FAILURE() << "the save went through a held lock";
  } catch (const Files::SaveError& e) {
    EXPECT_EQ(e.reason(), "in use by another program");
  }
  EXPECT_LT(seconds(start), 2.5);
  EXPECT_GE(seconds(start), 1.5);
  EXPECT_EQ(readFile(target), "after a wait");

  ::kill(child, SIGKILL);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  Files::WriteWhole(target, "new");
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(entries(folder.path()), std::set<std::string>{"a0.dat"});
}

// Two programs saving the same file over and over: every save goes through, and the file always
// holds one of the contents whole.
TEST(FilesTest, TwoProgramsSavingOneFileAtOnceNeverMixTheirContents) {
  TempFolder folder;
  const std::string target = folder / "a0.dat";
  const std::string contents[] = {std::string(1 << 17, 'a'), std::string((1 << 17) + 1, 'b'),
                                  std::string((1 << 17) + 2, 'c'), std::string(3, 'd')};
  Files::WriteWhole(target, contents[0]);
  pid_t children[2];
  for (int k = 0; k < 2; ++k) {
    children[k] = ::fork();
    ASSERT_GE(children[k], 0);
    if (children[k] == 0) {
      try {
        for (int i = 0; i < 150; ++i) Files::WriteWhole(target, contents[(i + k) % 4]);
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
  }
  int reads = 0;
  for (int running = 2; running > 0;) {
    std::string now = readFile(target);
    EXPECT_TRUE(std::find(std::begin(contents), std::end(contents), now) != std::end(contents))
        << "a0.dat holds " << now.size() << " bytes";
    ++reads;
    for (pid_t& c : children) {
      int status = 0;
      if (c > 0 && ::waitpid(c, &status, WNOHANG) == c) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
        c = 0;
        --running;
      }
    }
  }
  RecordProperty("reads", reads);
  EXPECT_EQ(entries(folder.path()), std::set<std::string>{"a0.dat"});
}

}  // namespace
}  // namespace pv::test
