// Project names typed and listed on the Qt backend: the folder is named in UTF-8, as the system
// writes names, whatever the code page; folders named in single bytes still load.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "BoxAnswerer.h"
#include "QtProgramTest.h"
#include "setup/Domain.h"
#include "support/UsingCodePage.h"
#include "workspace/Menu.h"

namespace pv::test {
namespace {

// Adds to the program fixture a way to start the menu and a way to read the names it lists.
class ProjectNamesE2E : public QtProgramTest {
 protected:
  Menu& startMenu() {
    program->Start();
    // Start only begins the program; the menu form has to load before it can be returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return program->forms.isLoaded("Menu"); }, 10000));
    return program->forms.Menu();
  }
  QStringList listed(Menu& menu) {
    // If List1 is not a QListWidget, `list` is null and the loop adds nothing, so the caller
    // compares against an empty list.
    auto* list = qobject_cast<QListWidget*>(rt.widgetOf(menu, "List1"));
    QStringList names;
    for (int i = 0; list && i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
};

TEST_F(ProjectNamesE2E, ATypedNameMakesTheFolderOfThatNameInUtf8) {
  struct Case {
    int page;
    const char* typed;
  } cases[] = {{1252, "Café"}, {1251, "Проект"}, {1253, "Αθήνα"}};
  Menu& menu = startMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The code page is set up anew in each iteration, so every case types under its own page.
    UsingCodePage page(c.page);
    BoxAnswerer boxes;
    // The answerer is told what to type into the box titled "Name Your Project", which clicking
    // Label1 opens.
    boxes.type("Name Your Project", QString::fromUtf8(c.typed));
    QTest::mouseClick(rt.widgetOf(menu, "Label1"), Qt::LeftButton);
    EXPECT_TRUE(boxes.done());
    EXPECT_TRUE(boxes.unexpected.empty());
    // The folder on disk is named by the UTF-8 bytes as typed, not by the code page's bytes.
    EXPECT_TRUE(exists(folder / c.typed));
    // The module's ProjectName, by contrast, is held in the current code page's bytes.
    EXPECT_EQ(program->module.ProjectName, CodePage::current().fromUtf8(c.typed));
    EXPECT_EQ(program->module.ProjectFolder(), folder / c.typed);
    ASSERT_TRUE(program->forms.Domain().visible());
    // Hiding Domain and showing the menu again, on the runtime's thread, puts the next case back
    // where the first one started.
    rt.dispatch([&] {
      program->forms.Domain().Hide();
      menu.Show();
    });
  }
}

// One folder case: `onDisk` is the folder's name in bytes and `listed` is the UTF-8 text the menu
// must show for it.
struct Listed {
  const char* what;
  int page;
  const char* onDisk;
  const char* listed;
};
// Gives gtest the case's short name in failure messages instead of a dump of its bytes.
void PrintTo(const Listed& c, std::ostream* os) { *os << c.what; }


class ListedFolderE2E : public ProjectNamesE2E, public ::testing::WithParamInterface<Listed> {
 protected:
  // As a member, the code page is set up after the base fixture builds the program but before the
  // test body starts it.
  UsingCodePage page{GetParam().page};
};

TEST_P(ListedFolderE2E, IsListedByItsNameAndLoads) {
  const Listed& c = GetParam();
  makeFolder(folder / c.onDisk);
  // A dom.dat with one CRLF-ended domain, read back when the project loads.
  writeFile(folder / c.onDisk + "/dom.dat", "kept.example\r\n");
  Menu& menu = startMenu();
  // Under 1252 the single byte 0xE9 in "caf\xE9" lists as "Café"; the listed names also start with
  // a capital, so "münchen" lists as "München".
  EXPECT_EQ(listed(menu), QStringList{QString::fromUtf8(c.listed)});
  // With one project listed, clicking Image5 must open it in the domain window.
  QTest::mouseClick(rt.widgetOf(menu, "Image5"), Qt::LeftButton);
  ASSERT_TRUE(program->forms.Domain().visible());
  EXPECT_EQ(program->forms.Domain().Domains.items(), std::vector<std::string>{"kept.example"});
  // The module keeps the folder as it was found on disk, whatever bytes the name was in.
  EXPECT_EQ(program->module.ProjectFolder(), folder / c.onDisk);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ListedFolderE2E,
    ::testing::Values(Listed{"Cyrillic", 1251, "проект", "Проект"},
                      Listed{"SingleBytes", 1252, "caf\xE9", "Café"},
                      Listed{"Western", 1252, "münchen", "München"}),
    [](const ::testing::TestParamInfo<Listed>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace pv::test
