// Faults of the file system under the set-up windows: a project folder removed or made unwritable
// while its windows are open, a full disk, a database that vanishes between listing and reading.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>

#include "engine/Operating.h"
#include "unit/setup/SetupFixture.h"

namespace pv::test {
namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;

class FolderFaultsTest : public SetupFixture {
 protected:
  ~FolderFaultsTest() override { setUnwritable(folder / "proj", false); }
};

// Each fault, then each window's save: the handler shows the failure and stops, nothing is lost,
// the window stays, and once the folder is back the same action succeeds.
TEST_F(FolderFaultsTest, ProjectFolderRemovedOrUnwritableWhileItsWindowsAreOpen) {
  struct Fault {
    const char* name;
    std::function<bool()> make, undo;
    std::string reason;
  } faults[] = {
      {"removed", [&] { return fs::remove_all(folder / "proj") > 0; },
       [&] {
         makeFolder(folder / "proj");
         writeFile(inProject("dom.dat"), "old.example\r\n");
         writeFile(inProject("a0.dat"), "old\r\n");
         return true;
       },
       "No such file or directory"},
      {"unwritable", [&] { return setUnwritable(folder / "proj", true); },
       [&] { return setUnwritable(folder / "proj", false); },
       unwritableReason()},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.name);
    fs::remove_all(folder / "proj");
    makeFolder(folder / "proj");
    writeFile(inProject("dom.dat"), "old.example\r\n");
    writeFile(inProject("a0.dat"), "old\r\n");
    run([&] { domain().LoadDomainList(); });
    enterDomains({"new.example"});
    if (!f.make()) GTEST_SKIP() << "this file system cannot make a folder unwritable";
    failures.clear();
    sim->boxes.clear();

    // The domain window's Continue.
    answer(MsgResult::OK);
    domain().Image3.click();
    EXPECT_EQ(failures.size(), 1u);
    ASSERT_EQ(sim->boxes.size(), 1u);
    expectFileBox("dom.dat could not be saved: " + f.reason);
    EXPECT_TRUE(domain().visible());
    EXPECT_EQ(domain().Domains.items(), (Items{"old.example", "new.example"}));
    ASSERT_TRUE(f.undo());
    domain().Image3.click();
    ASSERT_TRUE(keywords().visible());
    EXPECT_EQ(readFile(inProject("dom.dat")), "old.example\r\nnew.example\r\n");
    EXPECT_EQ(keywords().KeyBox.Text(), "old");

    // The keyword window: a switch, then Continue.
    keywords().KeyBox.type("+typed");
    ASSERT_TRUE(f.make());
    answer(MsgResult::OK);
    keywords().List2.select(1);
    answer(MsgResult::OK);
    keywords().Image3.click();
    EXPECT_EQ(failures.size(), 3u);
    ASSERT_EQ(sim->boxes.size(), 3u);
    EXPECT_EQ(sim->boxes[1].text, "a0.dat could not be saved: " + f.reason);
    expectFileBox("a0.dat could not be saved: " + f.reason);
    EXPECT_TRUE(keywords().visible());
    EXPECT_EQ(keywords().List2.ListIndex(), 0);
    EXPECT_EQ(keywords().List3.ListIndex(), 0);
    EXPECT_EQ(keywords().DLAB.caption(), "Domain Selected: old.example");
    EXPECT_EQ(keywords().KeyBox.Text(), "old+typed");
    ASSERT_TRUE(f.undo());
    EXPECT_EQ(readFile(inProject("a0.dat")), "old\r\n");
    writeFile(inProject("a1.dat"), "k\r\n");
    keywords().List2.select(1);
    EXPECT_EQ(readFile(inProject("a0.dat")), "old+typed\r\n");
    keywords().Image3.click();
    EXPECT_TRUE(engines().visible());
    EXPECT_EQ(sim->boxes.size(), 3u);
    EXPECT_EQ(filesIn(folder / "proj"), (Items{"a0.dat", "a1.dat", "dom.dat"}));
    run([&] { domain().Show(); });
  }
}

// The program folder on a small file system of its own, then filled to the last byte.
TEST_F(FolderFaultsTest, FullDiskWhileSavingKeywordsKeepsThePreviousFileWhole) {
  if (::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{folder.path()};
  makeFolder(folder / "proj");
  const std::string old = "kept+whole\r\nsecond\r\n";
  writeFile(inProject("a0.dat"), old);
  writeFile(inProject("a1.dat"), "k\r\n");
  reachKeywords({"a.example", "b.example"});
  {
    const std::string block(4096, 'x');
    std::ofstream filler(folder / "filler", std::ios::binary);
    while (filler.write(block.data(), block.size())) {
    }
  }
  keywords().KeyBox.type("\rthird");
  answer(MsgResult::OK);
  keywords().List2.select(1);
  answer(MsgResult::OK);
  keywords().Image3.click();
  EXPECT_EQ(failures.size(), 2u);
  EXPECT_EQ(sim->boxes.size(), 2u);
  expectFileBox("a0.dat could not be saved: No space left on device");
  EXPECT_EQ(readFile(inProject("a0.dat")), old);
  EXPECT_EQ(filesIn(folder / "proj"), (Items{"a0.dat", "a1.dat", "dom.dat"}));  // no temp file
  EXPECT_TRUE(keywords().visible());
  EXPECT_EQ(keywords().KeyBox.Text(), "kept+whole\r\nsecond\r\nthird");

  fs::remove(folder / "filler");
  keywords().Image3.click();
  EXPECT_EQ(readFile(inProject("a0.dat")), "kept+whole\r\nsecond\r\nthird\r\n");
  EXPECT_TRUE(engines().visible());
}

// A runtime that lets the test act between two steps of a handler.
class HookedSim : public SimRuntime {
 public:
  using SimRuntime::SimRuntime;
  std::function<void(Control&, Prop)> onChange;
  void controlChanged(Control& c, Prop p) override {
    if (onChange) onChange(c, p);
  }
};

TEST(DatabaseFaultsTest, DatabaseRemovedBetweenListingAndReadingStopsContinue) {
  TempFolder folder;
  writeFile(folder / "a.db0", "a0\r\n");
  writeFile(folder / "b.db0", "b0\r\n");
  writeFile(folder / "c.db1", "c1\r\n");
  HookedSim sim(folder.path());
  std::vector<std::string> failures;
  sim.onFailure = [&](const std::string& what) { failures.push_back(what); };
  Program program(sim);
  SearchEngines& se = program.forms.SearchEngines();
  se.Show();
  // Once the first file is read, the second one, listed already, goes.
  sim.onChange = [&](Control& c, Prop p) {
    if (&c == &se.URLBOX && p == Prop::Text && se.URLBOX.Text() == "a0\r\n")
      fs::remove(folder / "b.db0");
  };
  sim.answer(MsgResult::OK);
  se.Image3.click();
  EXPECT_EQ(failures.size(), 1u);
  ASSERT_EQ(sim.boxes.size(), 1u);
  EXPECT_EQ(sim.boxes[0].text, "b.db0 could not be read: No such file or directory");
  EXPECT_TRUE(se.List1.items().empty());
  EXPECT_TRUE(se.visible());
  EXPECT_FALSE(program.forms.isLoaded("Operating"));

  // The next Continue lists the folder afresh.
  se.Image3.click();
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_EQ(se.List1.items(), (Items{"a0", "c1"}));
  EXPECT_TRUE(program.forms.Operating().visible());
  EXPECT_EQ(se.Image3.mousePointer(), Pointer::Arrow);
}

}  // namespace
}  // namespace pv::test
