// Files the user cannot read, as in a program folder that was copied, restored or shared: the
// action that needs one tells which file and why, once, and the windows stay where the user was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/Operating.h"
#include "platform/Files.h"
#include "unit/setup/SetupFixture.h"
#include "workspace/Menu.h"

namespace pv::test {
namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;

// One way a file or folder cannot be read. make() answers false where it does not stop this
// user (modes do not stop root); undo() lets the test itself in again.
struct Fault {
  const char* name;
  std::string reason;
  std::function<bool(const std::string& path)> make;
  std::function<void(const std::string& path)> undo;
};

bool unreadable(const std::string& path) {
  return ::access(path.c_str(), R_OK | X_OK) != 0;
}

const Fault kInjected{"injected through the file layer", "Permission denied",
                      [](const std::string& path) {
                        Files::setReadFailure([path](const std::string& p) {
                          return p == path || p.starts_with(path + "/");
                        });
                        return true;
                      },
                      [](const std::string&) { Files::setReadFailure(nullptr); }};
const Fault kMode000{
    "mode 000", "Permission denied",
    [](const std::string& path) {
      return ::chmod(path.c_str(), 0) == 0 &&
             (fs::is_directory(path) ? unreadable(path) : ::access(path.c_str(), R_OK) != 0);
    },
    [](const std::string& path) { ::chmod(path.c_str(), fs::is_directory(path) ? 0755 : 0644); }};
// Reading this one gives an I/O error, whoever reads it.
const Fault kIoError{"a read that fails", "Input/output error",
                     [](const std::string& path) {
                       fs::remove(path);
                       fs::create_symlink("/proc/self/mem", path);
                       return true;
                     },
                     [](const std::string& path) { fs::remove(path); }};

// The file as it stands on disk: a save would have replaced it by another one.
struct Identity {
  ino_t inode = 0;
  mode_t mode = 0;
  bool operator==(const Identity&) const = default;
};
Identity identityOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return {st.st_ino, st.st_mode};
}

int indexOf(const ListBox& list, const std::string& item) {
  const Items& items = list.items();
  return static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
}

class ReadFailuresTest : public SetupFixture {
 protected:
  // Runs the case once for each fault that stops this user, with a fresh project each time.
  void forEachFault(const std::vector<const Fault*>& faults,
                    const std::function<void(const Fault&)>& body) {
    int ran = 0;
    for (const Fault* f : faults) {
      SCOPED_TRACE(f->name);
      made_ = false;
      failures.clear();
      sim->boxes.clear();
      body(*f);
      ran += made_;
    }
    EXPECT_GT(ran, 0);
  }
  // Makes the fault on a file or folder; false (and nothing to check) where it does not stop
  // this user. The fault is undone when the test ends.
  bool make(const Fault& f, const std::string& path) {
    made_ = f.make(path);
    undo_ = [&f, path] { f.undo(path); };
    if (!made_) undo_();
    return made_;
  }
  void undo() {
    if (undo_) undo_();
    undo_ = nullptr;
  }
  ~ReadFailuresTest() override { undo(); }

  // The one box of this failure, with the critical icon and the program's title.
  void expectOneBox(const std::string& file, const Fault& f) {
    EXPECT_EQ(failures.size(), 1u);
    ASSERT_EQ(sim->boxes.size(), 1u);
    expectFileBox(file + " could not be read: " + f.reason);
  }
  void freshProject(const std::string& dom) {
    undo();
    fs::remove_all(folder / "proj");
    makeFolder(folder / "proj");
    writeFile(inProject("dom.dat"), dom);
  }
  void hideAll() {
    if (forms().isLoaded("Menu")) forms().Menu().Hide();
    for (Window* w : std::initializer_list<Window*>{&domain(), &keywords(), &engines()}) w->Hide();
  }

  bool made_ = false;
  std::function<void()> undo_;
};

// The main menu's Load: the box, the menu stays, and the project loaded before stays current.
TEST_F(ReadFailuresTest, LoadOfAProjectWhoseListOrFolderCannotBeReadKeepsTheMenuAndTheProject) {
  makeFolder(folder / "first");
  writeFile(folder / "first/dom.dat", "first.test\r\n");
  makeFolder(folder / "second");
  writeFile(folder / "second/dom.dat", "second.test\r\n");
  Menu& menu = forms().Menu();
  for (bool wholeFolder : {false, true}) {
    SCOPED_TRACE(wholeFolder ? "the project folder" : "its dom.dat");
    const std::string target = folder / (wholeFolder ? "second" : "second/dom.dat");
    std::vector<const Fault*> faults{&kInjected, &kMode000};
    if (!wholeFolder) faults.push_back(&kIoError);
    forEachFault(faults, [&](const Fault& f) {
      undo();
      writeFile(folder / "second/dom.dat", "second.test\r\n");
      hideAll();
      show(menu);
      menu.List1.select(indexOf(menu.List1, "First"));
      menu.Image5.click();
      ASSERT_TRUE(domain().visible());
      domain().Image4.click();  // Back to the menu
      if (!make(f, target)) return;
      failures.clear();
      sim->boxes.clear();

      answer(MsgResult::OK);
      menu.List1.select(indexOf(menu.List1, "Second"));
      menu.Image5.click();
      expectOneBox("dom.dat", f);
      EXPECT_TRUE(menu.visible());
      EXPECT_FALSE(domain().visible());
      EXPECT_EQ(menu.Image5.mousePointer(), Pointer::Arrow);
      EXPECT_EQ(m().ProjectName, "First");
      EXPECT_EQ(domain().Domains.items(), Items{"first.test"});

      // Once it can be read, the same Load goes on.
      undo();
      if (!wholeFolder) writeFile(target, "second.test\r\n");
      menu.Image5.click();
      EXPECT_TRUE(domain().visible());
      EXPECT_EQ(m().ProjectName, "Second");
      EXPECT_EQ(domain().Domains.items(), Items{"second.test"});
    });
  }
}

// The keyword window's showing, from the domain window's Continue and from the database window's
// Back, and the database window's Continue: the box, and the window the user was in stays.
TEST_F(ReadFailuresTest, AShowingOrAContinueThatCannotReadItsFileKeepsTheWindow) {
  struct Case {
    const char* name;
    std::string file;  // in the project folder, or the program folder for a database
    std::function<Window&()> from;
    std::function<void()> act;
    std::function<void()> expect;
  } cases[] = {
      {"the domain window's Continue", "a0.dat", [&]() -> Window& { return domain(); },
       [&] { domain().Image3.click(); },
       [&] {
         EXPECT_FALSE(keywords().visible());
         EXPECT_EQ(readFile(inProject("dom.dat")), "acme.test\r\nwidgets.test\r\n");
       }},
      {"the database window's Back", "a0.dat", [&]() -> Window& { return engines(); },
       [&] { engines().Image9.click(); }, [&] { EXPECT_FALSE(keywords().visible()); }},
      {"the database window's Continue", "major.db0", [&]() -> Window& { return engines(); },
       [&] { engines().Image3.click(); }, [&] { EXPECT_FALSE(forms().isLoaded("Operating")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool database = c.file.ends_with(".db0");
    const std::string path = database ? inProgram(c.file) : inProject(c.file);
    forEachFault({&kInjected, &kMode000, &kIoError}, [&](const Fault& f) {
      freshProject("acme.test\r\nwidgets.test\r\n");
      writeFile(inProject("a0.dat"), "acme+kw\r\n");
      writeFile(inProject("a1.dat"), "widgets+kw\r\n");
      writeFile(inProgram("major.db0"), "http://127.0.0.1:9/search?q=\r\n");
      hideAll();
      run([&] { domain().LoadDomainList(); });
      show(c.from());
      if (!make(f, path)) return;
      answer(MsgResult::OK);
      c.act();
      expectOneBox(c.file, f);
      EXPECT_TRUE(c.from().visible());
      c.expect();
    });
  }
}

// A switch to a domain whose file cannot be read: the window names the domain whose text the
// editor holds again, that text goes on to that domain's file, and the unreadable file is never
// written over.
TEST_F(ReadFailuresTest, ASwitchThatCannotLoadShowsTheDomainInTheEditorAndKeepsBothFiles) {
  forEachFault({&kInjected, &kMode000, &kIoError}, [&](const Fault& f) {
    freshProject("acme.test\r\nwidgets.test\r\n");
    writeFile(inProject("a0.dat"), "acme+kw\r\n");
    writeFile(inProject("a1.dat"), "widgets+kw\r\n");
    hideAll();
    run([&] { domain().LoadDomainList(); });
    show(domain());
    domain().Image3.click();
    ASSERT_TRUE(keywords().visible());
    if (!make(f, inProject("a1.dat"))) return;
    const Identity before = identityOf(inProject("a1.dat"));

    keywords().KeyBox.type("\racme+more");
    answer(MsgResult::OK);
    keywords().List2.select(1);
    expectOneBox("a1.dat", f);
    EXPECT_EQ(keywords().List2.ListIndex(), 0);
    EXPECT_EQ(keywords().List3.ListIndex(), 0);
    EXPECT_EQ(keywords().DLAB.caption(), "Domain Selected: acme.test");
    EXPECT_EQ(keywords().KeyBox.Text(), "acme+kw\r\nacme+more");
    EXPECT_EQ(readFile(inProject("a0.dat")), "acme+kw\r\nacme+more\r\n");  // the switch's save

    // Continue saves the editor to the domain it holds, and moves on.
    keywords().KeyBox.type("\racme+last");
    keywords().Image3.click();
    EXPECT_EQ(readFile(inProject("a0.dat")), "acme+kw\r\nacme+more\r\nacme+last\r\n");
    EXPECT_TRUE(engines().visible());
    EXPECT_EQ(identityOf(inProject("a1.dat")), before);
    EXPECT_EQ(sim->boxes.size(), 1u);
  });
}

}  // namespace
}  // namespace pv::test
