// Whole-file saves: the temporary file beside each target, a save killed mid-way, leftovers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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

TEST(FilesTest, TheNextSaveTakesOverWhateverASaveCutShortLeft) {
  TempFolder outside;
  writeFile(outside / "keep.dat", "outside");
  struct Case {
    const char* name;
    std::function<void(const std::string& tmp)> leave;
  } cases[] = {
      {"partial file", [](const std::string& tmp) { writeFile(tmp, std::string(100000, 'x')); }},
      {"read-only file",
       [](const std::string& tmp) {
         writeFile(tmp, "old partial");
         ::chmod(tmp.c_str(), 0444);
       }},
      {"link out of the folder",
       [&](const std::string& tmp) { fs::create_symlink(outside / "keep.dat", tmp); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string target = folder / "a0.dat";
    writeFile(target, "old");
    c.leave(Files::TemporaryFileOf(target));
    Files::WriteWhole(target, "new");
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"a0.dat"});
    EXPECT_EQ(readFile(outside / "keep.dat"), "outside");
  }
  // A folder in its place cannot be taken over: the save fails and the target stays.
  TempFolder folder;
  const std::string target = folder / "a0.dat";
  writeFile(target, "old");
  makeFolder(Files::TemporaryFileOf(target));
  EXPECT_THROW(Files::WriteWhole(target, "new"), std::runtime_error);
  EXPECT_EQ(readFile(target), "old");
}

}  // namespace
}  // namespace pv::test
