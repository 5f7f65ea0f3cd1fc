// A user of a Cyrillic system, on the real windows and the real browser engine against a search
// engine on 127.0.0.1: what is typed is kept in the code page and reaches the search engine as
// typed, and a keyword file another copy of the program left in that code page reaches it as
// written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <set>

#include "LoopbackServer.h"
#include "QtProgramTest.h"
#include "Typing.h"
#include "app/Program.h"
#include "engine/Operating.h"
#include "platform/qt/QtRuntime.h"
#include "setup/Domain.h"
#include "setup/Keywords.h"
#include "setup/SearchEngines.h"
#include "support/SimProgram.h"
#include "support/UsingCodePage.h"

namespace pv::test {
namespace {

constexpr int kDeadline = 30000;

class OwnLanguageE2ETest : public QtProgramTest {
 protected:
  ~OwnLanguageE2ETest() override { program.reset(); }  // its pages before their server
  LoopbackServer server;
};

TEST_F(OwnLanguageE2ETest, CyrillicTypedAndReadReachesTheSearchEngineAsTyped) {
  UsingCodePage cyrillic(1251);
  server.route("/search", {200, "<html><body>results</body></html>"});
  writeFile(folder / "loop.db0", server.url("/search?q=").toStdString() + "\r\n");
  makeFolder(folder / "shop");
  // Left by a copy of the program on a Russian system: "москва", "ёлка" in Windows-1251.
  const std::string written = "\xEC\xEE\xF1\xEA\xE2\xE0\r\n\xB8\xEB\xEA\xE0\r\n";
  writeFile(folder / "shop/a0.dat", written);

  Forms& forms = program->forms;
  program->module.ProjectName = "shop";
  Domain& domain = forms.Domain();
  rt.dispatch([&] { domain.Show(); });

  auto* entry = qobject_cast<QLineEdit*>(rt.widgetOf(domain, "Text1"));
  ASSERT_NE(entry, nullptr);
  typeText(entry, QString::fromUtf8("пример.рф"));
  EXPECT_EQ(entry->text().toStdString(), "пример.рф");
  QTest::keyClick(entry, Qt::Key_Return);
  auto* list = qobject_cast<QListWidget*>(rt.widgetOf(domain, "Domains"));
  ASSERT_TRUE(list && list->count() == 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), "пример.рф");
  QTest::mouseClick(rt.widgetOf(domain, "Image3"), Qt::LeftButton);  // Continue
  EXPECT_EQ(readFile(folder / "shop/dom.dat"), "\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4\r\n");

  // The editor shows the file as written; the user adds a line of its own.
  Keywords& keywords = forms.Keywords();
  auto* editor = qobject_cast<QPlainTextEdit*>(rt.widgetOf(keywords, "KeyBox"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->toPlainText().toStdString(), "москва\nёлка");
  editor->moveCursor(QTextCursor::End);
  QTest::keyClick(editor, Qt::Key_Return);
  typeText(editor, QString::fromUtf8("красный"));
  QTest::mouseClick(rt.widgetOf(keywords, "Image3"), Qt::LeftButton);  // Continue
  EXPECT_EQ(readFile(folder / "shop/a0.dat"), written + "\xEA\xF0\xE0\xF1\xED\xFB\xE9\r\n");

  SearchEngines& engines = forms.SearchEngines();
  ASSERT_TRUE(engines.visible());
  QTest::mouseClick(rt.widgetOf(engines, "Image3"), Qt::LeftButton);  // Continue
  Operating& op = forms.Operating();
  ASSERT_TRUE(op.visible());
  QTest::mouseClick(rt.widgetOf(op, "Image3"), Qt::LeftButton);  // Start

  // What the search engine receives, decoded as the browser engine encoded it (UTF-8): two to
  // four keyword lines joined by "+", then "+" and the domain.
  const QRegularExpression query(
      "^/search\\?q=(москва|ёлка|красный)(\\+(москва|ёлка|красный)){1,3}\\+пример\\.рф$");
  std::set<QString> words;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (const QString& r : server.requests) {
          if (!r.startsWith("/search")) continue;
          const QString decoded = QUrl::fromPercentEncoding(r.toUtf8());
          EXPECT_TRUE(query.match(decoded).hasMatch()) << decoded.toStdString();
          for (const QString& w : decoded.mid(decoded.indexOf('=') + 1).split('+')) words.insert(w);
        }
        // Each keyword line has been drawn, and the domain.
        return words.size() == 4;
      },
      kDeadline));
  QTest::mouseClick(rt.widgetOf(op, "Image4"), Qt::LeftButton);  // Stop
  ASSERT_TRUE(QTest::qWaitFor([&] { return !op.MainRun.running(); }, kDeadline));
}

}  // namespace
}  // namespace pv::test
