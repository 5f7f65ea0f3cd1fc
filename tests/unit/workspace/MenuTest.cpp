// The main menu: the project list, Create, Load, Delete and the help icons.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

#include "WorkspaceFixture.h"
#include "setup/Domain.h"

namespace pv::test {
namespace {

namespace fs = std::filesystem;

using Items = std::vector<std::string>;

// Text of the box that every Load control raises while no project is selected.
const char* const kMustChoose =
    "You must select an existing project from the box above before you can load a project.  If "
    "you have not created your first project yet then click 'Create New Project' above to get "
    "started.";

class MenuTest : public WorkspaceFixture {
 protected:
  // Clicks Delete and answers the question.
  void deleteSelected(Menu& menu, MsgResult answerGiven) {
    // The answer is queued before the click because the question box comes up during the click.
    answer(answerGiven);
    menu.Command2.click();
  }
};

// The immutable flag: a file that not even root can delete. Cleared again at the end.
class Immutable {
 public:
  // set_ records whether the flag was applied, so the destructor clears it only on a file it
  // actually changed.
  explicit Immutable(std::string path) : path_(std::move(path)) { set_ = apply(true); }
  ~Immutable() {
    if (set_) apply(false);
  }
  bool set() const { return set_; }

 private:
  // Reads the file's attribute flags, sets or clears the immutable bit and writes them back;
  // returns false if the open or either ioctl fails, as happens when the file system has no such
  // flag or the process lacks the capability to change it.
  bool apply(bool on) {
    int fd = ::open(path_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  }
  std::string path_;
  bool set_ = false;
};

// Plain files are not listed, even one with a project-like name; a dot folder is listed.
TEST_F(MenuTest, ListsEverySubfolderReCasedInNameOrder) {
  writeFile(folder / "notes.txt", "x");
  writeFile(folder / "Zeta", "a file, not a project");
  makeFolder(folder / ".cache");
  // "\xE9" "COLE" is "éCOLE" in the code page, listed as "École".
  Menu& menu = startWith({"x", "Gamma Site", "BETA", "alpha", "\xE9" "COLE"});
  // Names are re-cased to a capital first letter and lower case after it ("Gamma Site" becomes
  // "Gamma site") and then sorted, so ".cache" comes first.
  EXPECT_EQ(menu.List1.items(), (Items{".cache", "Alpha", "Beta", "Gamma site", "X", "\xC9" "cole"}));
  // The first row starts selected, and that enables Delete.
  EXPECT_EQ(menu.List1.ListIndex(), 0);
  EXPECT_TRUE(menu.Command2.enabled());
  EXPECT_EQ(menu.caption(), kTitle);
}

TEST_F(MenuTest, LoadWithNothingSelectedAsksForAProjectFromEachControl) {
  Menu& menu = startWith();
  EXPECT_TRUE(menu.List1.items().empty());
  EXPECT_EQ(menu.List1.ListIndex(), -1);
  EXPECT_FALSE(menu.Command2.enabled());

  // The box is answered by its default; meanwhile the pointer over Load is the hourglass.
  std::vector<Pointer> during;
  // Called for each box the test has not answered; it records the pointer shown over Load while
  // the box is up.
  sim->onUnexpectedBox = [&](const BoxRecord&) { during.push_back(menu.Image5.mousePointer()); };
  Control* starters[] = {&menu.Image3, &menu.Label2, &menu.Image5};
  for (Control* c : starters) {
    SCOPED_TRACE(c->name());
    sim->boxes.clear();
    // Image3 and Image5 are pictures and Label2 is a label; each of the three starts Load.
    if (c == &menu.Label2)
      menu.Label2.click();
    else
      static_cast<Picture*>(c)->click();
    ASSERT_EQ(sim->boxes.size(), 1u);
    EXPECT_EQ(lastBox().title, "Must Choose Project");
    EXPECT_EQ(lastBox().text, kMustChoose);
    EXPECT_EQ(lastBox().icon, MsgIcon::Critical);
    EXPECT_EQ(lastBox().buttons, MsgButtons::OK);
    EXPECT_EQ(menu.Image5.mousePointer(), Pointer::Arrow);
    EXPECT_TRUE(menu.visible());
  }
  // Each control raised one box with the hourglass showing, and the arrow came back afterwards.
  EXPECT_EQ(during, std::vector<Pointer>(3, Pointer::Hourglass));
  EXPECT_FALSE(forms().isLoaded("Domain"));
}

TEST_F(MenuTest, CreateRefusesNamesThatAreNotOneNewFolderAndCreatesNothing) {
  Menu& menu = startWith({"newsite", "caf\xE9"});
  makeFolder(folder / ".hidden");
  m().ProjectName = "before";
  const auto before = entries(folder.path());
  // Other tests make folders beside ours meanwhile: look for what these names could make there.
  const std::string parent = fs::path(folder.path()).parent_path().string();
  ASSERT_FALSE(exists(parent + "/escape"));
  ASSERT_FALSE(exists("/abs"));
  // Each name either matches an existing folder when case is ignored or is not a single folder
  // name: it has a separator, is "." or "..", ends in a slash or is absolute.
  const char* names[] = {"NewSite", "NEWSITE", ".HIDDEN", "CAF\xC9", "a/b",
                         "a\\b",    ".",       "..",      "../escape", "sub/", "/abs"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    sim->boxes.clear();
    answerInput(name);
    answer(MsgResult::OK);
    menu.Label1.click();
    // Two boxes each time: the input box and the refusal.
    ASSERT_EQ(sim->boxes.size(), 2u);
    EXPECT_EQ(lastBox().text, "This project already exists.");
    EXPECT_EQ(lastBox().title, "Project Already Active");
    EXPECT_EQ(lastBox().icon, MsgIcon::Critical);
    EXPECT_EQ(m().ProjectName, "before");
    EXPECT_TRUE(menu.visible());
    EXPECT_EQ(entries(folder.path()), before);
  }
  EXPECT_FALSE(exists(parent + "/escape"));
  EXPECT_FALSE(exists("/abs"));
  EXPECT_FALSE(forms().isLoaded("Domain"));
}

TEST_F(MenuTest, CreateCancelledOrEmptyDoesNothing) {
  Menu& menu = startWith();
  const auto before = entries(folder.path());
  answerInput("");
  // Image2 and Label1 both start Create; an empty answer, as from Cancel, ends it without a box.
  menu.Image2.click();
  answerInput("");
  menu.Label1.click();
  EXPECT_EQ(sim->boxes.size(), 2u);  // the two input boxes, nothing else
  EXPECT_EQ(entries(folder.path()), before);
  EXPECT_TRUE(menu.visible());
  EXPECT_TRUE(m().ProjectName.empty());
}

TEST_F(MenuTest, CreateMakesTheFolderAsTypedAndListsItOnlyAfterTheNextDelete) {
  Menu& menu = startWith({"old"});
  answerInput("GardenShop");
  menu.Image2.click();
  ASSERT_EQ(sim->boxes.size(), 1u);
  EXPECT_TRUE(sim->boxes[0].input);
  EXPECT_EQ(sim->boxes[0].title, "Name Your Project");
  EXPECT_EQ(sim->boxes[0].text,
            "Please enter a name for this project: \r\nPlease only use letters and numbers.");

  // The folder is named exactly as typed, and both ProjectName and ProjectFolder follow that
  // spelling.
  EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"GardenShop", "old"}));
  EXPECT_EQ(m().ProjectName, "GardenShop");
  EXPECT_EQ(m().ProjectFolder(), folder / "GardenShop");
  EXPECT_TRUE(forms().Domain().visible());
  EXPECT_FALSE(menu.visible());

  menu.Show();
  // Create does not refresh the list. The delete does, and the list then shows the new project
  // re-cased with no row selected.
  EXPECT_EQ(menu.List1.items(), Items{"Old"});
  deleteSelected(menu, MsgResult::Yes);
  EXPECT_EQ(menu.List1.items(), Items{"Gardenshop"});
  EXPECT_EQ(menu.List1.ListIndex(), -1);
  EXPECT_TRUE(failures.empty());
}

TEST_F(MenuTest, AProjectWhoseNameBeginsWithADotIsCreatedListedLoadedAndDeleted) {
  Menu& menu = startWith({"old"});
  answerInput(".site");
  menu.Label1.click();
  ASSERT_EQ(m().ProjectName, ".site");
  ASSERT_TRUE(fs::is_directory(folder / ".site"));
  writeFile(folder / ".site/dom.dat", "a.com\r\n");
  writeFile(folder / ".site/a0.dat", "k\r\n");

  // Listed once the list is filled again.
  forms().Domain().Hide();
  menu.Show();
  deleteSelected(menu, MsgResult::Yes);
  // Deleting "old", the only other project, refills the list, which now shows ".site".
  ASSERT_EQ(menu.List1.items(), Items{".site"});

  menu.List1.select(0);
  menu.Image5.click();
  EXPECT_EQ(m().ProjectName, ".site");
  EXPECT_EQ(forms().Domain().Domains.items(), Items{"a.com"});
  EXPECT_FALSE(menu.visible());

  // What a save cut short leaves goes with the project.
  writeFile(folder / ".site/a0.dat.tmp", "partial");
  forms().Domain().Hide();
  menu.Show();
  menu.List1.select(0);
  deleteSelected(menu, MsgResult::Yes);
  EXPECT_EQ(lastBox().text, "Would you like to delete the following project?\r\nProject Name: .site");
  // The leftover .tmp file is removed with the rest, so the whole folder goes.
  EXPECT_FALSE(exists(folder / ".site"));
  EXPECT_TRUE(menu.List1.items().empty());
  EXPECT_TRUE(failures.empty());
}

TEST_F(MenuTest, LoadTakesTheListedNameAndReachesTheFolderIgnoringCase) {
  Menu& menu = startWith({"GardenShop", "gone"});
  fs::remove(folder / "gone");  // removed outside the program after the list was made

  menu.Image5.click();
  // ProjectName takes the listed spelling "Gardenshop", while ProjectFolder is the folder found
  // when case is ignored.
  EXPECT_EQ(m().ProjectName, "Gardenshop");
  EXPECT_EQ(m().ProjectFolder(), folder / "GardenShop");
  EXPECT_TRUE(forms().Domain().visible());
  EXPECT_FALSE(menu.visible());
  EXPECT_EQ(menu.Image5.mousePointer(), Pointer::Arrow);

  // The menu does not look at the folder: the domain window comes up all the same.
  forms().Domain().Hide();
  menu.Show();
  menu.List1.select(1);
  menu.Label2.click();
  // "gone" no longer exists, yet Load still sets the name and shows the domain window, with no
  // box.
  EXPECT_EQ(m().ProjectName, "Gone");
  EXPECT_TRUE(forms().Domain().visible());
  EXPECT_FALSE(menu.visible());
  EXPECT_TRUE(sim->boxes.empty());
}

TEST_F(MenuTest, DeleteAnsweredNoKeepsEverythingAndDisablesTheButton) {
  Menu& menu = startWith({"GardenShop"});
  writeFile(folder / "GardenShop/dom.dat", "a.com\r\n");
  deleteSelected(menu, MsgResult::No);
  EXPECT_EQ(lastBox().title, "Delete Project");
  EXPECT_EQ(lastBox().text,
            "Would you like to delete the following project?\r\nProject Name: Gardenshop");
  EXPECT_EQ(lastBox().buttons, MsgButtons::YesNo);
  EXPECT_EQ(lastBox().defaultButton, MsgResult::Yes);
  EXPECT_EQ(lastBox().icon, MsgIcon::None);
  EXPECT_TRUE(exists(folder / "GardenShop/dom.dat"));
  // The row stays selected, but Delete is disabled until a row is clicked again.
  EXPECT_EQ(menu.List1.ListIndex(), 0);
  EXPECT_FALSE(menu.Command2.enabled());
  menu.List1.select(0);
  EXPECT_TRUE(menu.Command2.enabled());
}

TEST_F(MenuTest, DeleteKeepsAFolderThatHoldsWhatTheFileListDoesNotShow) {
  struct Case {
    const char* name;
    std::function<void(const std::string& project)> add;
    const char* kept;
  } cases[] = {
      {"hidden file", [](const std::string& p) { writeFile(p + "/.keep", "x"); }, ".keep"},
      {"subfolder", [](const std::string& p) { makeFolder(p + "/sub"); }, "sub"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own folder, runtime and program, so no state is shared between cases;
    // advance(1500) lets time pass before the menu is used.
    TempFolder base;
    SimRuntime rt(base.path());
    Program prog(rt);
    makeFolder(base / "shop");
    writeFile(base / "shop/dom.dat", "a.com\r\n");
    writeFile(base / "shop/a0.dat", "k\r\n");
    c.add(base / "shop");
    prog.Start();
    rt.advance(1500);
    Menu& menu = prog.forms.Menu();
    rt.answer(MsgResult::Yes);
    menu.Command2.click();
    // dom.dat and a0.dat are removed, but the extra entry stays, and with it the folder.
    EXPECT_EQ(entries(base / "shop"), std::set<std::string>{c.kept});
    // The project stays listed and selected with Delete disabled, and no box appears beyond the
    // question.
    EXPECT_EQ(menu.List1.items(), Items{"Shop"});
    EXPECT_EQ(menu.List1.ListIndex(), 0);
    EXPECT_FALSE(menu.Command2.enabled());
    EXPECT_EQ(rt.boxes.size(), 1u);  // the question only
  }
}

TEST_F(MenuTest, DeleteStopsAtAFileThatCannotBeRemoved) {
  Menu& menu = startWith({"shop"});
  for (const char* f : {"a0.dat", "a1.dat", "a2.dat", "dom.dat"})
    writeFile(folder / "shop/" + f, "x");
  Immutable stuck(folder / "shop/a1.dat");
  // Setting the flag can be refused; in that case the test is skipped rather than failed.
  if (!stuck.set()) GTEST_SKIP() << "this file system or user cannot make a file undeletable";
  deleteSelected(menu, MsgResult::Yes);
  // a0.dat goes first and removal stops at a1.dat, so a2.dat and dom.dat remain although they
  // could have been removed.
  EXPECT_EQ(entries(folder / "shop"), (std::set<std::string>{"a1.dat", "a2.dat", "dom.dat"}));
  EXPECT_EQ(menu.List1.items(), Items{"Shop"});
  EXPECT_FALSE(menu.Command2.enabled());
  EXPECT_EQ(sim->boxes.size(), 1u);
}

TEST_F(MenuTest, DeletingTheOnlyProjectLeavesAnEmptyListAndProjectNameAsItWas) {
  Menu& menu = startWith({"shop"});
  writeFile(folder / "shop/dom.dat", "a.com\r\n");
  writeFile(folder / "shop/a0.dat", "k\r\n");
  // Image3 loads the selected project and sets ProjectName to "Shop".
  menu.Image3.click();
  ASSERT_EQ(m().ProjectName, "Shop");
  menu.Show();
  menu.List1.select(0);
  deleteSelected(menu, MsgResult::Yes);
  EXPECT_FALSE(exists(folder / "shop"));
  EXPECT_TRUE(menu.List1.items().empty());
  EXPECT_FALSE(menu.Command2.enabled());
  // Deleting the current project does not clear ProjectName.
  EXPECT_EQ(m().ProjectName, "Shop");

  answer(MsgResult::OK);
  // With the list empty, Load asks for a project again.
  menu.Image5.click();
  EXPECT_EQ(lastBox().title, "Must Choose Project");
}

TEST_F(MenuTest, FoldersThatDifferInCaseAloneAreBothListedAndReachedOneAtATime) {
  Menu& menu = startWith({"shop", "SHOP", "alpha"});
  // After re-casing, both folders show as "Shop".
  EXPECT_EQ(menu.List1.items(), (Items{"Alpha", "Shop", "Shop"}));
  // With no exact match, a listed name designates the first of the folders in byte order.
  menu.List1.select(2);
  menu.Image5.click();
  // Row 2 loads "SHOP", which sorts before "shop" because capital letters have lower byte values.
  EXPECT_EQ(m().ProjectFolder(), folder / "SHOP");

  menu.Show();
  menu.List1.select(2);
  deleteSelected(menu, MsgResult::Yes);
  // Delete reaches the same folder, leaving only "shop" of the pair.
  EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"alpha", "shop"}));
  EXPECT_EQ(menu.List1.items(), (Items{"Alpha", "Shop"}));
}

TEST_F(MenuTest, DeleteNeverReachesThroughALinkOutOfTheProgramFolder) {
  TempFolder outside;
  writeFile(outside / "keep.dat", "x");
  fs::create_directory_symlink(outside.path(), folder / "linked");
  Menu& menu = startWith();
  // A link to a folder is listed like any project.
  ASSERT_EQ(menu.List1.items(), Items{"Linked"});
  deleteSelected(menu, MsgResult::Yes);
  // Delete removes neither the link nor anything it points to; the project stays listed, with
  // Delete disabled.
  EXPECT_TRUE(exists(outside / "keep.dat"));
  EXPECT_TRUE(fs::is_symlink(folder / "linked"));
  EXPECT_EQ(menu.List1.items(), Items{"Linked"});
  EXPECT_FALSE(menu.Command2.enabled());
}

TEST_F(MenuTest, HelpIconsExplainCreateAndLoad) {
  Menu& menu = startWith();
  struct Case {
    Picture& icon;
    const char* text;
  } cases[] = {
      {menu.Image6,
       "By clicking here you can create a new project.  If you have not used this software "
       "before -- this will be the first step getting started."},
      {menu.Image7,
       "Select the exsiting project below and press the 'Load' button.  This is a quick and easy "
       "way to store your keywords and settings for each of your websites."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon.name());
    // Each help box is answered with OK before its icon is clicked.
    answer(MsgResult::OK);
    c.icon.click();
    EXPECT_EQ(lastBox().text, c.text);
    EXPECT_EQ(lastBox().title, "Help");
    EXPECT_EQ(lastBox().icon, MsgIcon::Information);
    EXPECT_TRUE(menu.visible());
  }
}

}  // namespace
}  // namespace pv::test
