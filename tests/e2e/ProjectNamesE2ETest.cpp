// Project names typed and listed on the Qt backend: the folder is named in UTF-8, as the system
// writes names, whatever the code page; folders named in single bytes still load.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "QtProgramTest.h"
#include "setup/Domain.h"
#include "support/UsingCodePage.h"
#include "workspace/Menu.h"

namespace pv::test {
namespace {

// Types each character as a key of its own, as a keyboard of that language would.
void typeText(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
  }
}

class ProjectNamesE2E : public QtProgramTest {
 protected:
  Menu& startMenu() {
    program->Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return program->forms.isLoaded("Menu"); }, 10000));
    return program->forms.Menu();
  }
  QStringList listed(Menu& menu) {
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
    UsingCodePage page(c.page);
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!box) return;
      answerer.stop();
      QLineEdit* edit = box->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      typeText(edit, QString::fromUtf8(c.typed));
      box->accept();
    });
    answerer.start(50);
    QTest::mouseClick(rt.widgetOf(menu, "Label1"), Qt::LeftButton);
    EXPECT_TRUE(exists(folder / c.typed));
    EXPECT_EQ(program->module.ProjectName, CodePage::current().fromUtf8(c.typed));
    EXPECT_EQ(program->module.ProjectFolder(), folder / c.typed);
    ASSERT_TRUE(program->forms.Domain().visible());
    rt.dispatch([&] {
      program->forms.Domain().Hide();
      menu.Show();
    });
  }
}

struct Listed {
  const char* what;
  int page;
  const char* onDisk;
  const char* listed;
};
void PrintTo(const Listed& c, std::ostream* os) { *os << c.what; }


class ListedFolderE2E : public ProjectNamesE2E, public ::testing::WithParamInterface<Listed> {
 protected:
  UsingCodePage page{GetParam().page};
};

TEST_P(ListedFolderE2E, IsListedByItsNameAndLoads) {
  const Listed& c = GetParam();
  makeFolder(folder / c.onDisk);
  writeFile(folder / c.onDisk + "/dom.dat", "kept.example\r\n");
  Menu& menu = startMenu();
  EXPECT_EQ(listed(menu), QStringList{QString::fromUtf8(c.listed)});
  QTest::mouseClick(rt.widgetOf(menu, "Image5"), Qt::LeftButton);
  ASSERT_TRUE(program->forms.Domain().visible());
  EXPECT_EQ(program->forms.Domain().Domains.items(), std::vector<std::string>{"kept.example"});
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
