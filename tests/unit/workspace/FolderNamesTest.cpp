// Project folders are named in UTF-8, as the system writes names, and shown in the code page;
// folders that an older version named in single bytes keep working.
#include <gtest/gtest.h>

#include <filesystem>

#include "WorkspaceFixture.h"
#include "setup/Domain.h"
#include "support/UsingCodePage.h"

namespace pv::test {
namespace {

namespace fs = std::filesystem;

using Items = std::vector<std::string>;

struct Folder {
  const char* what;
  int page;
  const char* onDisk;  // as the system holds it
  const char* listed;  // in the code page
};
void PrintTo(const Folder& c, std::ostream* os) { *os << c.what; }


class FolderNamesTest : public WorkspaceFixture, public ::testing::WithParamInterface<Folder> {
 protected:
  UsingCodePage page{GetParam().page};
};

TEST_P(FolderNamesTest, IsListedByItsNameAndLoadedSavedIntoAndDeleted) {
  const Folder& c = GetParam();
  makeFolder(folder / c.onDisk);
  writeFile(folder / c.onDisk + "/dom.dat", "kept.example\r\n");
  Menu& menu = startWith();
  EXPECT_EQ(menu.List1.items(), Items{c.listed});

  menu.Image5.click();
  ASSERT_TRUE(forms().Domain().visible());
  EXPECT_EQ(m().ProjectName, c.listed);
  EXPECT_EQ(forms().Domain().Domains.items(), Items{"kept.example"});
  forms().Domain().Text1.type("added.example");
  forms().Domain().Text1.pressEnter();
  forms().Domain().Image3.click();
  EXPECT_EQ(readFile(folder / c.onDisk + "/dom.dat"), "kept.example\r\nadded.example\r\n");
  EXPECT_EQ(entries(folder.path()), std::set<std::string>{c.onDisk});

  // Deleted from the menu shown again beside the keyword window.
  menu.Show();
  menu.List1.select(0);
  answer(MsgResult::Yes);
  menu.Command2.click();
  EXPECT_TRUE(entries(folder.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, FolderNamesTest,
    ::testing::Values(
        Folder{"WesternByAFileManager", 1252, "café", "Caf\xE9"},
        Folder{"CyrillicByAFileManager", 1251, "проект", "\xCF\xF0\xEE\xE5\xEA\xF2"},
        Folder{"WesternInSingleBytes", 1252, "caf\xE9", "Caf\xE9"},
        Folder{"CyrillicInSingleBytes", 1251, "\xEF\xF0\xEE\xE5\xEA\xF2", "\xCF\xF0\xEE\xE5\xEA\xF2"},
        Folder{"ALetterTheCodePageLacks", 1252, "tōkyō", "T?ky?"},
        Folder{"CyrillicInTheWesternCodePage", 1252, "москва", "??????"}),
    [](const ::testing::TestParamInfo<Folder>& info) { return std::string(info.param.what); });

class CreateNamesTest : public WorkspaceFixture {
 protected:
  // Creates a project by the name typed, answering the refusal that may come; true when none
  // came.
  bool create(Menu& menu, const std::string& typed, bool refusalExpected = false) {
    sim->boxes.clear();
    answerInput(typed);
    if (refusalExpected) answer(MsgResult::OK);
    menu.Label1.click();
    bool made = forms().Domain().visible();
    if (made) {
      forms().Domain().Hide();
      menu.Show();
    }
    return made;
  }
};

TEST_F(CreateNamesTest, TheFolderIsNamedInUtf8AndNamesAreComparedAsShown) {
  {
    UsingCodePage western(1252);
    Menu& menu = startWith({"zz"});
    EXPECT_TRUE(create(menu, "Caf\xE9"));
    EXPECT_EQ(m().ProjectName, "Caf\xE9");
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"Café", "zz"}));
    // The same name in the other case is the same project.
    EXPECT_FALSE(create(menu, "CAF\xC9", true));
    EXPECT_EQ(lastBox().text, "This project already exists.");
  }
  UsingCodePage cyrillic(1251);
  Menu& menu = forms().Menu();
  EXPECT_TRUE(create(menu, "\xCF\xF0\xEE\xE5\xEA\xF2"));  // Проект
  EXPECT_TRUE(exists(folder / "Проект"));
  // Another word of six letters is another project; the first in another case is not.
  EXPECT_TRUE(create(menu, "\xCC\xEE\xF1\xEA\xE2\xE0"));  // Москва
  EXPECT_TRUE(exists(folder / "Москва"));
  EXPECT_FALSE(create(menu, "\xEF\xF0\xEE\xE5\xEA\xF2", true));  // проект
  EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"Café", "Проект", "Москва", "zz"}));
  // Listed after the next refresh (a delete), re-cased in the code page.
  menu.List1.select(0);
  answer(MsgResult::Yes);
  menu.Command2.click();
  EXPECT_EQ(menu.List1.items(), (Items{"Caf?", "\xCC\xEE\xF1\xEA\xE2\xE0", "\xCF\xF0\xEE\xE5\xEA\xF2"}));
}

}  // namespace
}  // namespace pv::test
