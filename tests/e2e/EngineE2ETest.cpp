// The engine through the real browser engine: a project and a database pointing at a search
// engine on 127.0.0.1, Start, the requests it receives, Stop, the counters, a silent server.
#include <gtest/gtest.h>

#include <signal.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>

#include "LoopbackServer.h"
#include "app/Program.h"
#include "engine/Operating.h"
#include "platform/qt/BrowserView.h"
#include "platform/qt/QtBrowser.h"
#include "platform/qt/QtRuntime.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"
#include "support/SimProgram.h"

namespace pv::test {
namespace {

class EngineE2ETest : public ::testing::Test {
 protected:
  EngineE2ETest() {
    rt.endHook = [] {};
    rt.setProgramFolder(folder.path());
  }
  ~EngineE2ETest() override { program.reset(); }

  // A project with two domains and their keyword files, a database with the given prefixes;
  // the road through the search-engine window's Continue to the engine window.
  Operating& engineFor(const std::vector<QString>& prefixes) {
    makeFolder(folder / "shop");
    writeFile(folder / "shop/dom.dat", "alpha.test\r\nbeta.test\r\n");
    writeFile(folder / "shop/a0.dat", "red\r\nshoes\r\nboots\r\n");
    writeFile(folder / "shop/a1.dat", "blue\r\nhats\r\n");
    std::string db;
    for (const auto& p : prefixes) db += p.toStdString() + "\r\n";
    writeFile(folder / "loop.db0", db);
    program = std::make_unique<Program>(rt);
    Module1& m = program->module;
    m.ProgramTitle = "Pellorvane SEO Professional Edition";
    m.ProjectName = "shop";
    program->forms.Domain().LoadDomainList();
    SearchEngines& se = program->forms.SearchEngines();
    se.Show();
    se.Image3.click();  // Continue
    Operating& op = program->forms.Operating();
    EXPECT_TRUE(op.visible());
    EXPECT_EQ(op.listsInUse().engines.size(), prefixes.size());
    return op;
  }
  std::vector<QString> searches() const {
    std::vector<QString> out;
    for (const auto& r : server.requests)
      if (r.startsWith("/search") || r.startsWith("/find") || r.startsWith("/silent")) out.push_back(r);
    return out;
  }
  long long counterSum(Operating& op) {
    long long sum = 0;
    for (std::size_t d = 0; d < op.listsInUse().domains.size(); ++d)
      for (const auto& c : op.TrackBox(int(d)).items()) sum += std::stoll(c);
    return sum;
  }

  TempFolder folder;
  LoopbackServer server;
  QtRuntime rt;
  std::unique_ptr<Program> program;
};

TEST_F(EngineE2ETest, QueriesReachTheSearchEngineAndStopEndsTheDispatching) {
  // A page that would go on by itself: a request every 200 ms once loaded, a refresh after 1 s.
  const QByteArray page =
      "<html><head><meta http-equiv='refresh' content='1'></head><body><p>results</p><script>"
      "onload = function () { setInterval(function () { fetch('/beacon'); }, 200); };"
      "</script></body></html>";
  server.route("/search", {200, page});
  server.route("/find", {200, page});
  Operating& op = engineFor({server.url("/search?q="), server.url("/find?q=")});
  op.Image3.click();  // Start
  ASSERT_TRUE(QTest::qWaitFor([&] { return searches().size() >= 4; }, 30000));

  // Two to four keyword lines of one domain joined by "+", then "+" and that domain.
  const QRegularExpression query(
      "^/(search|find)\\?q=(((red|shoes|boots)(\\+(red|shoes|boots)){1,3}\\+alpha\\.test)|"
      "((blue|hats)(\\+(blue|hats)){1,3}\\+beta\\.test))$");
  for (const QString& r : searches()) EXPECT_TRUE(query.match(r).hasMatch()) << r.toStdString();

  op.Image4.click();  // Stop: a dispatch that waits still sends, then nothing more
  ASSERT_TRUE(QTest::qWaitFor([&] { return !op.MainRun.running(); }, 10000));
  auto allIdle = [&] {
    const auto& idle = op.IdleOnes.items();
    return std::all_of(idle.begin(), idle.end(), [](const std::string& s) { return s == "0"; });
  };
  ASSERT_TRUE(QTest::qWaitFor(allIdle, 35000));  // every page has reported its end
  QTest::qWait(300);  // what a page sent before its end reached the server
  const auto sent = server.requests.size();
  QTest::qWait(3000);
  EXPECT_EQ(server.requests.size(), sent) << server.requests.back().toStdString();
  // Nothing of the pages is left, and none was ever drawn: the browsers have no widget.
  for (int i = 0; i < op.Web.UBoundPlusOne(); ++i) {
    if (!op.Web.exists(i)) continue;
    auto* browser = dynamic_cast<QtBrowser*>(op.Web(i).engine());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->page(), nullptr) << i;
    EXPECT_EQ(rt.widgetOf(op.Web(i)), nullptr) << i;
  }
  ASSERT_TRUE(program->module.QueryCount);
  EXPECT_EQ(counterSum(op), *program->module.QueryCount);
}

TEST_F(EngineE2ETest, StopInStartsFirstSecondLeavesTheEngineStopped) {
  server.route("/search", {200, "<html><body>results</body></html>"});
  Operating& op = engineFor({server.url("/search?q=")});
  QTimer::singleShot(500, [&] { op.Image4.click(); });
  op.Image3.click();  // Start: returns once its pause is over
  EXPECT_FALSE(op.MainRun.timerEnabled());
  EXPECT_FALSE(op.Timer2.timerEnabled());
  EXPECT_TRUE(op.Image3.visible());
  EXPECT_FALSE(op.Image4.visible());
  EXPECT_TRUE(op.Threads.enabled());
  QTest::qWait(8000);  // long past the first dispatch of a running engine
  EXPECT_TRUE(server.requests.empty()) << server.requests.front().toStdString();
  EXPECT_FALSE(program->module.QueryCount.has_value());
}

TEST_F(EngineE2ETest, BrowsersOfASilentServerAreFreedByTheWatchdog) {
  server.route("/silent", {200, "<html></html>", 10 * 60 * 1000});  // answers after the test
  Operating& op = engineFor({server.url("/silent?q=")});
  QElapsedTimer sinceStart;
  sinceStart.start();
  op.Image3.click();
  // Six browsers in service, one send per 1.1 s: all six hold a request that never ends. (The
  // server may see fewer: the browser engine makes one request of equal URLs in flight.)
  auto allReserved = [&] {
    for (const auto& s : op.IdleOnes.items())
      if (s != "1") return false;
    return true;
  };
  ASSERT_TRUE(QTest::qWaitFor(allReserved, 20000));
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(op.Web(k).locationURL().empty()) << k;
  QTest::qWait(1500);
  EXPECT_TRUE(allReserved());
  EXPECT_EQ(op.Status.caption(), "Operating Status: Waiting for reply...");
  // The watchdog frees them about 31 s after Start, and the run goes on.
  const auto before = searches().size();
  ASSERT_GE(before, 1u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !allReserved(); }, 40000));
  EXPECT_GE(sinceStart.elapsed(), 30000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return searches().size() > before; }, 40000));
}

TEST_F(EngineE2ETest, BrowserWhoseRendererDiesIsFreedAndSentAgain) {
  // The page comes, its picture never does: the load never ends by itself.
  server.route("/search", {200, "<html><body><img src='/pending.png'></body></html>"});
  server.route("/pending.png", {200, "", 10 * 60 * 1000});
  Operating& op = engineFor({server.url("/search?q=")});
  QElapsedTimer sinceStart;
  sinceStart.start();
  op.Image3.click();
  auto* browser = dynamic_cast<QtBrowser*>(op.Web(0).engine());
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return op.IdleOnes.List(0) == "1" && browser->page() &&
               browser->page()->renderProcessPid() > 0 && server.requests.size() >= 2;
      },
      20000));
  ::kill(static_cast<pid_t>(browser->page()->renderProcessPid()), SIGKILL);
  // Freed by the browser's report, long before the watchdog would.
  ASSERT_TRUE(QTest::qWaitFor([&] { return op.IdleOnes.List(0) == "0"; }, 10000));
  EXPECT_LT(sinceStart.elapsed(), 25000);
  const auto sent = searches().size();
  // The first idle browser is the next one sent: browser 0 again, and the run goes on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return op.IdleOnes.List(0) == "1"; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return searches().size() > sent; }, 10000));
}

TEST_F(EngineE2ETest, DragsOverThePoolsPlaceInAnEnlargedWindowDoNothing) {
  server.route("/search", {200, "<html>results</html>"});
  Operating& op = engineFor({server.url("/search?q=")});
  op.Threads.setText("7");
  op.CheckThreads();  // eight browsers in service
  QWidget* form = rt.widgetOf(op);
  ASSERT_NE(form, nullptr);
  // Large enough to uncover every browser's place below the client area.
  QRect places;
  for (int k = 0; op.Web.exists(k); ++k) {
    const Rect& r = op.Web(k).place();
    places |= QRect(rt.px(r.left), rt.px(r.top), rt.px(r.width), rt.px(r.height));
  }
  form->resize(form->size().expandedTo(QSize(places.right() + 20, places.bottom() + 20)));
  QTest::qWait(100);
  QMimeData file, text;
  file.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder / "loop.db0"))});
  text.setText(server.url("/search?q=dropped"));
  for (int k = 0; op.Web.exists(k); ++k) {
    SCOPED_TRACE(k);
    const Rect& r = op.Web(k).place();
    const QPoint at(rt.px(r.left + r.width / 2), rt.px(r.top + r.height / 2));
    EXPECT_EQ(form->childAt(at), nullptr);  // nothing there to take a drop, a click or a key
    for (QMimeData* data : {&file, &text}) {
      QWidget* target = form->childAt(at) ? form->childAt(at) : form;
      const QPoint p = target->mapFrom(form, at);
      QDragEnterEvent enter(p, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      QDragMoveEvent move(p, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &move);
      QDropEvent drop(QPointF(p), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &drop);
    }
  }
  QTest::qWait(1000);
  EXPECT_TRUE(server.requests.empty());
  for (int k = 0; op.Web.exists(k); ++k) EXPECT_TRUE(op.Web(k).locationURL().empty()) << k;
}

}  // namespace
}  // namespace pv::test
