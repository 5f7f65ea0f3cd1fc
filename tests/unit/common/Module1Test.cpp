// The shared procedures: RandomUpTo, Pause, FileExists, loading a user's file, ConfirmExit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "common/Text.h"
#include "platform/Files.h"
#include "support/SimProgram.h"

namespace pv::test {
namespace {

class Module1Test : public SimProgram {};

TEST_F(Module1Test, RandomUpToBounds) {
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(m().RandomUpTo(1), 1);
    EXPECT_EQ(m().RandomUpTo(0), 1);
    EXPECT_EQ(m().RandomUpTo("abc"), 1);
    long long neg = m().RandomUpTo(-1);
    EXPECT_TRUE(neg == 0 || neg == 1) << neg;
  }
}

TEST_F(Module1Test, RandomUpToVariesWithinOneTickAndCoversTheRange) {
  std::set<long long> seen;
  for (int i = 0; i < 500; ++i) {  // the virtual clock does not move: one tick
    long long v = m().RandomUpTo(10);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 10);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST_F(Module1Test, PauseOfZeroOrLessProcessesNoEvent) {
  int events = 0;
  sim->after(0, [&] { ++events; });
  run([&] {
    m().Pause(0);
    m().Pause(-1);
    m().Pause("abc");
  });
  EXPECT_EQ(events, 0);
  EXPECT_EQ(sim->now(), 0);
  run([&] { m().Pause(0.1); });
  EXPECT_EQ(events, 1);
  EXPECT_NEAR(sim->now(), 0.1, 1e-9);
}

TEST(Module1Midnight, PauseAcrossMidnightEndsOnTime) {
  TempFolder folder;
  SimRuntime sim(folder.path(), 86400 - 0.5);
  Program program(sim);
  sim.dispatch([&] { program.module.Pause(1); });
  EXPECT_NEAR(sim.now(), 1.0, 1e-9);
  EXPECT_NEAR(sim.SecondsSinceMidnight(), 0.5, 1e-6);
}

TEST_F(Module1Test, FileExistsOnlyForOrdinaryFiles) {
  writeFile(folder / "empty.dat", "");
  writeFile(folder / ".hidden", "x");
  makeFolder(folder / "dir");
  struct Case {
    std::string path;
    bool exists;
  } cases[] = {
      {folder / "empty.dat", true},       {folder / ".hidden", false},
      {folder / "dir", false},            {folder / "missing/x.dat", false},
      {"/no-such-drive/x.dat", false},    {folder / "nothing.dat", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(m().FileExists(c.path), c.exists);
  }
}

// A pipe without a writer, a device, a folder, a link to a pipe: none is a file to load, and
// reading one neither waits nor fails. The file layer refuses each also where it is asked
// directly, as it is when one takes a file's place between the look and the read.
TEST_F(Module1Test, WhatIsNoPlainFileLoadsAsNoFileWithoutWaiting) {
  ASSERT_EQ(::mkfifo((folder / "pipe.dat").c_str(), 0644), 0);
  makeFolder(folder / "dir.dat");
  std::filesystem::create_symlink(folder / "pipe.dat", folder / "link.dat");
  writeFile(folder / "plain.dat", "red\r\n");
  Window window(*sim, WindowDesign{"Reader"});
  RichText reader(window, "reader", {0, 0, 10, 10}, false);
  for (const std::string& path :
       {folder / "pipe.dat", folder / "dir.dat", folder / "link.dat", std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    reader.setText("as it was");
    EXPECT_FALSE(m().LoadUserFileIfThere(reader, path));
    EXPECT_EQ(reader.Text(), "as it was");
    EXPECT_THROW(Files::ReadWhole(path), Files::NotAFile);
  }
  EXPECT_TRUE(sim->boxes.empty());
  EXPECT_TRUE(m().LoadUserFileIfThere(reader, folder / "plain.dat"));
  EXPECT_EQ(reader.Text(), "red\r\n");
}

TEST_F(Module1Test, ConfirmExitNoKeepsEverythingYesEnds) {
  bool cancel = false;
  answer(MsgResult::No);
  run([&] { m().ConfirmExit(cancel); });
  EXPECT_TRUE(cancel);
  EXPECT_FALSE(sim->ended());
  const BoxRecord& box = lastBox();
  EXPECT_EQ(box.text, "Are you wish you wish to exit?");
  EXPECT_EQ(box.title, "Exit This Software?");
  EXPECT_EQ(box.buttons, MsgButtons::YesNo);
  EXPECT_EQ(box.icon, MsgIcon::None);
  EXPECT_EQ(box.defaultButton, MsgResult::Yes);
  answer(MsgResult::Yes);
  cancel = false;
  run([&] { m().ConfirmExit(cancel); });
  EXPECT_TRUE(sim->ended());
}

TEST(TextTest, NumericValues) {
  struct Case {
    const char* text;
    double val;
    std::optional<double> strict;
  } cases[] = {
      {"5", 5, 5},   {"7.9", 7.9, 7.9}, {"-4", -4, -4}, {" 20 ", 20, 20},
      {"", 0, {}},   {"abc", 0, {}},    {"12abc", 12, {}}, {"1e", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(Val(c.text), c.val);
    EXPECT_EQ(ParseNumber(c.text), c.strict);
  }
  EXPECT_EQ(ZeroPad(12, 4), "0012");
  EXPECT_EQ(ZeroPad(12345, 4), "12345");
}

}  // namespace
}  // namespace pv::test
