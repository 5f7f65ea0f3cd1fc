// The program from its start on the Qt backend: splash, main menu with its project list, a
// project made through the real input box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "QtProgramTest.h"
#include "app/Program.h"
#include "platform/qt/QtRuntime.h"
#include "setup/Domain.h"
#include "support/SimProgram.h"
#include "workspace/Menu.h"
#include "workspace/Splash.h"
#include "workspace/TOS.h"
#include "workspace/Welcome.h"

namespace pv::test {
namespace {

bool shown(QWidget* w) {
  return w && w->isVisible();
}

using WorkspaceE2E = QtProgramTest;

TEST_F(WorkspaceE2E, SplashGivesWayToTheMenuWhichCreatesAProjectOnDisk) {
  // Every subfolder is a project, re-cased in the code page: "\xE9" "COLE" is "éCOLE".
  makeFolder(folder / ".site");
  makeFolder(folder / "\xE9" "COLE");
  QElapsedTimer clock;
  clock.start();
  program->Start();
  Welcome& welcome = program->forms.Welcome();
  Splash& splash = program->forms.Splash();
  EXPECT_TRUE(shown(rt.widgetOf(splash)));
  EXPECT_FALSE(shown(rt.widgetOf(welcome)));

  ASSERT_TRUE(QTest::qWaitFor([&] { return program->forms.isLoaded("Menu"); }, 10000));
  EXPECT_GE(clock.elapsed(), 1400);
  Menu& menu = program->forms.Menu();
  EXPECT_TRUE(shown(rt.widgetOf(menu)));
  EXPECT_FALSE(shown(rt.widgetOf(splash)));
  EXPECT_FALSE(shown(rt.widgetOf(welcome)));
  auto* list = qobject_cast<QListWidget*>(rt.widgetOf(menu, "List1"));
  ASSERT_NE(list, nullptr);
  QStringList listed;
  for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
  EXPECT_EQ(listed, (QStringList{".site", QString::fromUtf8("\u00C9cole")}));
  EXPECT_EQ(list->currentRow(), 0);

  // Answer the input box as a user would, once it is up.
  QString title, prompt;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    answerer.stop();
    title = box->windowTitle();
    prompt = box->labelText();
    box->setTextValue("GardenShop");
    box->accept();
  });
  answerer.start(50);
  QWidget* create = rt.widgetOf(menu, "Label1");
  ASSERT_NE(create, nullptr);
  QTest::mouseClick(create, Qt::LeftButton);

  EXPECT_EQ(title, "Name Your Project");
  EXPECT_TRUE(prompt.startsWith("Please enter a name for this project: ")) << prompt.toStdString();
  EXPECT_TRUE(exists(folder / "GardenShop"));
  EXPECT_EQ(program->module.ProjectName, "GardenShop");
  EXPECT_TRUE(shown(rt.widgetOf(program->forms.Domain())));
  EXPECT_FALSE(shown(rt.widgetOf(menu)));
}

TEST_F(WorkspaceE2E, TheTermsButtonBringsTheOpenTermsForward) {
  Menu& menu = program->forms.Menu();
  rt.dispatch([&] { menu.Show(); });
  auto active = [&](const Window& w) {
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == rt.widgetOf(w); }, 5000);
  };
  QWidget* button = rt.widgetOf(menu, "Command1");
  QTest::mouseClick(button, Qt::LeftButton);
  TOS& tos = program->forms.TOS();
  ASSERT_TRUE(active(tos));
  auto* text = qobject_cast<QPlainTextEdit*>(rt.widgetOf(tos, "Text1"));
  ASSERT_NE(text, nullptr);
  QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(text, "my notes");

  // The user clicks on the menu, which covers the terms; its button brings them back as left.
  rt.widgetOf(menu)->activateWindow();
  ASSERT_TRUE(active(menu));
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(active(tos));
  EXPECT_EQ(&program->forms.TOS(), &tos);
  EXPECT_EQ(rt.widgetOf(tos, "Text1"), text);
  EXPECT_TRUE(text->toPlainText().endsWith("my notes"));
  EXPECT_EQ(tos.Text1.text(), std::string(TOS::kTerms) + "my notes");
  EXPECT_TRUE(shown(rt.widgetOf(menu)));
}

}  // namespace
}  // namespace pv::test
