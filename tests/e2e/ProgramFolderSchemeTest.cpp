// The report viewer's local files: served from the program folder only, and never to web content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <optional>

#include "LoopbackServer.h"
#include "platform/forms.h"
#include "platform/qt/ProgramFolderScheme.h"
#include "platform/qt/QtRuntime.h"
#include "support/SimProgram.h"

namespace pv::test {
namespace {

// Each wait below gives up after thirty seconds, so a case that never finishes fails its
// expectation instead of hanging the run.
constexpr int kTimeoutMs = 30000;

// Loads the address in a page of the runtime's profile: whether it loaded, and the page's text.
std::pair<bool, QString> load(QtRuntime& rt, const QUrl& url) {
  // The page is built on the runtime's profile, so it sees whatever that profile serves for the
  // local scheme.
  QWebEnginePage page(rt.profile());
  std::optional<bool> ok;
  QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool b) { ok = b; });
  page.load(url);
  // The wait polls until loadFinished has set `ok`, whether the load succeeded or failed; the
  // streamed address names the case that timed out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ok.has_value(); }, kTimeoutMs))
      << url.toString().toStdString();
  std::optional<QString> text;
  // toPlainText answers through a callback, so the text needs its own wait after the load is over.
  page.toPlainText([&](const QString& s) { text = s; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return text.has_value(); }, kTimeoutMs));
  // On a timeout the defaults, false and an empty text, make a served case fail its checks rather
  // than crash on an empty optional.
  return {ok.value_or(false), text.value_or(QString())};
}

class Viewer : public Window {
 public:
  explicit Viewer(Runtime& rt)
      : Window(rt, WindowDesign{.name = "Viewer", .clientWidth = 8295, .clientHeight = 6390}) {}
  // The trailing true is passed to WebBrowser as shown; the viewer's one browser, named "Web", is
  // what the last part of the test drives.
  WebBrowser Web{*this, "Web", {120, 120, 5175, 3855}, true};
};

TEST(ProgramFolderSchemeTest, ServesTheProgramFolderAndNothingElse) {
  TempFolder outer;
  // A folder name of the file system in UTF-8, whatever the code page.
  const std::string program = outer / "программа";
  makeFolder(program);
  writeFile(program + "/report.htm", "<html><body>inside</body></html>");
  writeFile(outer / "secret.htm", "<html><body>kept from view</body></html>");
  // The link sits inside the program folder but resolves to the file beside it, so a served link
  // would leak the secret text.
  ASSERT_EQ(::symlink("../secret.htm", (program + "/link.htm").c_str()), 0);
  QtRuntime rt;
  rt.endHook = [] {};
  rt.setProgramFolder(program);

  const QString p = QString::fromStdString(program);
  struct Case {
    const char* name;
    QUrl url;
    bool served;
  } cases[] = {
      {"a file of the folder", ProgramFolderScheme::urlOf(p + "/report.htm"), true},
      {"a file beside the folder",
       ProgramFolderScheme::urlOf(QString::fromStdString(outer / "secret.htm")), false},
      {"a way out by ..", QUrl("local://program" + p + "/../secret.htm"), false},
      {"a way out by an encoded ..", QUrl("local://program" + p + "/%2e%2E/secret.htm"), false},
      {"a link out of the folder", ProgramFolderScheme::urlOf(p + "/link.htm"), false},
      {"a file that is not there", ProgramFolderScheme::urlOf(p + "/none.htm"), false},
      {"another host", QUrl("local://elsewhere" + p + "/report.htm"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [ok, text] = load(rt, c.url);
    EXPECT_EQ(ok, c.served);
    // Every case is checked for the secret text, served ones too, since a load that succeeds could
    // still show the wrong file.
    EXPECT_FALSE(text.contains("kept from view"));
    if (c.served) {
      EXPECT_EQ(text.trimmed(), "inside");
    }
  }

  // The viewer's plain path is a name of the file system.
  Viewer viewer(rt);
  viewer.Show();
  int complete = 0;
  viewer.Web.DocumentComplete = [&](int) { ++complete; };
  // Navigate2 gets a plain path in UTF-8 bytes with Cyrillic letters, not a URL; the browser must
  // turn it into an address of the folder itself.
  viewer.Web.Navigate2(program + "/report.htm");
  // Waiting for exactly one DocumentComplete also fails if the document completes twice.
  ASSERT_TRUE(QTest::qWaitFor([&] { return complete == 1; }, kTimeoutMs));
  auto* view = qobject_cast<QWebEngineView*>(rt.widgetOf(viewer, "Web"));
  ASSERT_NE(view, nullptr);
  std::optional<QString> shown;
  view->page()->toPlainText([&](const QString& s) { shown = s; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, kTimeoutMs));
  EXPECT_EQ(shown->trimmed().toStdString(), "inside");

  // A web page cannot show a picture of the folder.
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(program + "/pic.png"));
  LoopbackServer server;
  const QString picture = ProgramFolderScheme::urlOf(p + "/pic.png").toString();
  // The page comes from the loopback server's http origin but points its img at the local scheme,
  // as any web content could.
  server.route("/page",
               {200, "<html><body><img id=i src='" + picture.toUtf8() + "'></body></html>"});
  QWebEnginePage page(rt.profile());
  std::optional<bool> ok;
  QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool b) { ok = b; });
  page.load(QUrl(server.url("/page")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ok.has_value(); }, kTimeoutMs));
  std::optional<int> width;
  page.runJavaScript("document.getElementById('i').naturalWidth",
                     [&](const QVariant& v) { width = v.toInt(); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return width.has_value(); }, kTimeoutMs));
  // A naturalWidth of 0 means the browser did not load the picture for the web page.
  EXPECT_EQ(*width, 0);
  // The same picture, asked for by a page of the folder, is shown.
  writeFile(program + "/pictured.htm", "<html><body><img id=i src='pic.png'></body></html>");
  QWebEnginePage local(rt.profile());
  ok.reset();
  QObject::connect(&local, &QWebEnginePage::loadFinished, [&](bool b) { ok = b; });
  local.load(ProgramFolderScheme::urlOf(p + "/pictured.htm"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ok.has_value(); }, kTimeoutMs));
  width.reset();
  local.runJavaScript("document.getElementById('i').naturalWidth",
                      [&](const QVariant& v) { width = v.toInt(); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return width.has_value(); }, kTimeoutMs));
  // 8 is the picture's width, so this time it was loaded and decoded.
  EXPECT_EQ(*width, 8);
}

}  // namespace
}  // namespace pv::test
