// The browser control over the real engine, against a server on 127.0.0.1.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QWebEngineView>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "LoopbackServer.h"
#include "platform/qt/QtBrowser.h"
#include "platform/qt/QtRuntime.h"
#include "platform/qt/QuietPage.h"
#include "platform/qt/RendererReaper.h"

namespace pv::test {
namespace {

constexpr int kTimeoutMs = 30000;

// A field of /proc/<pid>/status ("PPid", "NSpid"), as its words.
QStringList statusField(qint64 pid, const char* name) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  const std::string key = std::string(name) + ":";
  for (std::string line; std::getline(f, line);)
    if (line.rfind(key, 0) == 0)
      return QString::fromStdString(line.substr(key.size()))
          .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  return {};
}

// Every process below this one, by its parent.
std::map<qint64, qint64> descendants() {
  std::map<qint64, qint64> parent, below;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    bool ok = false;
    const qint64 pid = QString::fromStdString(e.path().filename().string()).toLongLong(&ok);
    if (ok) parent[pid] = statusField(pid, "PPid").value(0).toLongLong();
  }
  below[::getpid()] = 0;
  for (bool grew = true; grew;) {
    grew = false;
    for (auto [pid, pp] : parent)
      if (below.count(pp) && below.emplace(pid, pp).second) grew = true;
  }
  below.erase(::getpid());
  return below;
}

class Pool : public Window {
 public:
  explicit Pool(Runtime& rt)
      : Window(rt, WindowDesign{.name = "Pool", .clientWidth = 4500, .clientHeight = 3000}) {}
  // Below the client area, as the engine's pool is.
  WebBrowser web{*this, "Web", {0, 4000, 3000, 2000}};
  WebBrowser web2{*this, "Web2", {0, 4000, 3000, 2000}};
};

struct Events {
  int complete = 0, error = 0;
  std::vector<std::pair<int, int>> progress;
};

class BrowserTest : public ::testing::Test {
 protected:
  BrowserTest() {
    rt.endHook = [] {};
    pool.web.DocumentComplete = [this](int) { ++ev.complete; };
    pool.web.NavigateError = [this](int) { ++ev.error; };
    pool.web.ProgressChange = [this](int, int p, int max) { ev.progress.emplace_back(p, max); };
    pool.Show();
  }
  bool ended() { return QTest::qWaitFor([&] { return ev.complete + ev.error > 0; }, kTimeoutMs); }
  void navigate(const QString& url) { pool.web.Navigate2(url.toStdString()); }
  QuietPage* page() {
    auto* browser = dynamic_cast<QtBrowser*>(pool.web.engine());
    return browser ? static_cast<QuietPage*>(browser->page()) : nullptr;
  }
  // The page under way has its renderer, and its request has reached the server.
  bool underWay(std::size_t requestsBefore) {
    return QTest::qWaitFor(
        [&] {
          return server.requests.size() > requestsBefore && page() && !page()->renderers().empty();
        },
        kTimeoutMs);
  }

  LoopbackServer server;
  QtRuntime rt;
  Pool pool{rt};
  Events ev;
};

TEST_F(BrowserTest, ThePagesRendererIsRecognisedAndSandboxedForAnOrdinaryUser) {
  server.route("/page", {200, "<html><body><p>results</p></body></html>"});
  navigate(server.url("/page"));
  ASSERT_TRUE(ended());
  const qint64 renderer = page()->renderProcessPid();
  ASSERT_GT(renderer, 0);
  EXPECT_TRUE(RendererReaper::isRenderer(renderer));
  // None of the browser engine's zygotes, which fork the renderers, is taken for one.
  const auto tree = descendants();
  for (auto [pid, parent] : tree) {
    SCOPED_TRACE(pid);
    EXPECT_FALSE(RendererReaper::isRenderer(parent));
  }
  EXPECT_FALSE(RendererReaper::isRenderer(::getpid()));
  // Root runs the browser engine without its sandbox; anyone else with it, and then a renderer
  // has a PID namespace of its own.
  EXPECT_EQ(statusField(renderer, "NSpid").size() > 1, ::geteuid() != 0);
}

TEST_F(BrowserTest, PageLoadReportsProgressThenDocumentComplete) {
  server.route("/page", {200, "<html><body><p>results</p></body></html>"});
  navigate(server.url("/page?q=a+b+example.com"));
  ASSERT_TRUE(ended());
  EXPECT_EQ(ev.complete, 1);
  EXPECT_EQ(ev.error, 0);
  ASSERT_FALSE(ev.progress.empty());
  for (auto [p, max] : ev.progress) {
    EXPECT_EQ(max, 100);
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 100);
  }
  EXPECT_EQ(ev.progress.back().first, 100);
  EXPECT_EQ(server.requests.front(), "/page?q=a+b+example.com");
  EXPECT_EQ(pool.web.locationURL(), server.url("/page?q=a+b+example.com").toStdString());
}

TEST_F(BrowserTest, FailuresReportNavigateError) {
  server.route("/missing", {404, "<html>not here</html>"});
  server.route("/broken", {500, "<html>server error</html>"});
  server.route("/empty404", {404, ""});
  const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackServer::closedPort());
  for (const QString& url : {refused, server.url("/missing"), server.url("/broken"),
                             server.url("/empty404")}) {
    SCOPED_TRACE(url.toStdString());
    ev = {};
    navigate(url);
    ASSERT_TRUE(ended());
    EXPECT_EQ(ev.error, 1);
    EXPECT_EQ(ev.complete, 0);
  }
}

TEST_F(BrowserTest, NewNavigationReplacesTheOneUnderWay) {
  server.route("/slow", {200, "<html>slow</html>", 3000});
  server.route("/fast", {200, "<html>fast</html>"});
  navigate(server.url("/slow"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.empty(); }, kTimeoutMs));
  navigate(server.url("/fast"));
  ASSERT_TRUE(ended());
  // The slow answer comes (or is dropped) later; nothing more is reported for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.finished == 2; }, kTimeoutMs));
  QTest::qWait(500);
  EXPECT_EQ(ev.complete, 1);
  EXPECT_EQ(ev.error, 0);
}

TEST_F(BrowserTest, SameQueryInTwoBrowsersIsSentTwiceAtOnce) {
  // The same query often comes twice; each must reach the search engine, none waits for the other.
  server.route("/search", {200, "<html>results</html>", 10000});
  navigate(server.url("/search?q=red+red+alpha.test"));
  pool.web2.Navigate2(server.url("/search?q=red+red+alpha.test").toStdString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() >= 2; }, 8000));
  EXPECT_EQ(server.finished, 0);
}

TEST_F(BrowserTest, AddressRefusedAtOnce) {
  for (const char* url : {"http://exa mple.com/", "http://[::1/", "", "no scheme here"}) {
    SCOPED_TRACE(url);
    EXPECT_THROW(pool.web.Navigate2(url), std::invalid_argument);
  }
}

TEST_F(BrowserTest, ScriptDialogsShowNothingAndNeverBlock) {
  server.route("/dialogs", {200,
                            "<html><body><script>alert('hello');"
                            "var c = confirm('sure?'); var p = prompt('name?');"
                            "location.href = '/after?c=' + c + '&p=' + p;</script></body></html>"});
  server.route("/after", {200, "<html>after</html>"});
  navigate(server.url("/dialogs"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() >= 2; }, kTimeoutMs));
  EXPECT_EQ(server.requests[1], "/after?c=false&p=null");
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible() && qobject_cast<QDialog*>(w)) << w->metaObject()->className();
}

// A page that would go on by itself once loaded: a request every 200 ms and a refresh after 1 s.
const QByteArray kBusyPage =
    "<html><head><meta http-equiv='refresh' content='1'></head><body><p>results</p><script>"
    "var n = 0; onload = function () {"
    "  setInterval(function () { fetch('/tick?' + (++n)); }, 200); };"
    "</script></body></html>";

TEST_F(BrowserTest, FinishedPageSendsNothingMoreAndTheNextQueryIsSentOnce) {
  pool.web.releasesFinishedPages = true;
  server.route("/busy", {200, kBusyPage});
  for (const QString& query : {QStringLiteral("/busy?q=first"), QStringLiteral("/busy?q=next")}) {
    SCOPED_TRACE(query.toStdString());
    ev = {};
    const auto before = server.requests.size();
    navigate(server.url(query));
    ASSERT_TRUE(ended());
    // The page runs between its own load event and the report of its end: what it sent by then
    // may still be on its way.
    QTest::qWait(300);
    const auto afterEnd = server.requests.size();
    QTest::qWait(2500);
    EXPECT_EQ(ev.complete, 1);
    EXPECT_EQ(ev.error, 0);
    EXPECT_EQ(server.requests.size(), afterEnd) << server.requests.back().toStdString();
    EXPECT_EQ(std::count(server.requests.begin() + before, server.requests.end(), query), 1);
  }
}

TEST_F(BrowserTest, KeptPageGoesOnButReportsOnlyTheEndOfItsNavigation) {
  // The report viewer's kind: its page stays, and its own later loads are not reported.
  server.route("/busy", {200, kBusyPage});
  navigate(server.url("/busy?q=kept"));
  ASSERT_TRUE(ended());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return std::count(server.requests.begin(), server.requests.end(), "/busy?q=kept") >= 2;
      },
      kTimeoutMs));
  EXPECT_GT(std::count_if(server.requests.begin(), server.requests.end(),
                          [](const QString& r) { return r.startsWith("/tick"); }),
            0);
  QTest::qWait(500);
  EXPECT_EQ(ev.complete, 1);
  EXPECT_EQ(ev.error, 0);
}

TEST_F(BrowserTest, EachNavigationReportsAsBeforeWhenPagesAreReleased) {
  pool.web.releasesFinishedPages = true;
  server.route("/page", {200, "<html><body><p>results</p></body></html>"});
  server.route("/missing", {404, "<html>not here</html>"});
  server.route("/reset", {.reset = true});
  server.route("/slow", {200, QByteArray(30, 'x'), 0, {}, 100});  // 3 s
  const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackServer::closedPort());
  // The events of each navigation, a run of ProgressChange written once as "progress".
  std::vector<std::string> seen;
  auto note = [&](const std::string& e) {
    if (e != "progress" || seen.empty() || seen.back() != e) seen.push_back(e);
  };
  pool.web.DocumentComplete = [&](int) { ++ev.complete, note("complete"); };
  pool.web.NavigateError = [&](int) { ++ev.error, note("error"); };
  pool.web.ProgressChange = [&](int, int p, int max) {
    EXPECT_TRUE(max == 100 && p >= 0 && p <= 100) << p << " of " << max;
    note("progress");
  };
  struct Case {
    const char* name;
    QString url;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"success", server.url("/page?q=a"), {"progress", "complete"}},
      {"404", server.url("/missing?q=b"), {"progress", "error"}},
      {"refused port", refused, {"progress", "error"}},
      {"reset", server.url("/reset?q=c"), {"progress", "error"}},
      {"success again", server.url("/page?q=d"), {"progress", "complete"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    ev = {};
    navigate(c.url);
    ASSERT_TRUE(ended());
    QTest::qWait(300);
    EXPECT_EQ(seen, c.events);
  }
  // A slow body that nobody waits for (the watchdog frees the browser), and the next query: only
  // the end of the next one is reported, also once the slow answer would have ended.
  seen.clear();
  ev = {};
  navigate(server.url("/slow?q=e"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.back() == "/slow?q=e"; }, kTimeoutMs));
  QTest::qWait(1000);
  EXPECT_EQ(ev.complete + ev.error, 0);
  seen.clear();
  navigate(server.url("/page?q=f"));
  ASSERT_TRUE(ended());
  QTest::qWait(3000);
  EXPECT_EQ(seen, (std::vector<std::string>{"progress", "complete"}));
  EXPECT_EQ(server.requests.back(), "/page?q=f");
}

// A page whose script never yields: its load never ends, and its renderer answers nothing.
const QByteArray kLoopingPage =
    "<html><body><p>results</p><script>while (true) {}</script></body></html>";

TEST_F(BrowserTest, DeadRendererEndsTheNavigationUnderWayOnly) {
  // The report viewer's kind, whose page stays: a renderer that dies once the end has been
  // reported reports nothing more; one that dies while loading reports NavigateError once.
  server.route("/page", {200, "<html>page</html>"});
  server.route("/loop", {200, kLoopingPage});
  auto* view = qobject_cast<QWebEngineView*>(rt.widgetOf(pool.web));
  ASSERT_NE(view, nullptr);
  for (const char* path : {"/page", "/loop"}) {
    SCOPED_TRACE(path);
    const bool loaded = std::string(path) == "/page";
    ev = {};
    navigate(server.url(path));
    if (loaded) {
      ASSERT_TRUE(ended());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->page()->renderProcessPid() > 0; }, kTimeoutMs));
    QWebEnginePage* first = view->page();
    if (!loaded) QTest::qWait(300);
    ev = {};
    ::kill(static_cast<pid_t>(first->renderProcessPid()), SIGKILL);
    // A fresh page takes the next navigation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->page() != first; }, kTimeoutMs));
    QTest::qWait(300);
    EXPECT_EQ(ev.error, loaded ? 0 : 1);
    EXPECT_EQ(ev.complete, 0);
    ev = {};
    navigate(server.url("/page"));
    ASSERT_TRUE(ended());
    QTest::qWait(300);
    EXPECT_EQ(ev.complete, 1);
    EXPECT_EQ(ev.error, 0);
  }
}

TEST_F(BrowserTest, PageUnderWayGoesWithItsConnectionAndRendererWhenGivenUp) {
  pool.web.releasesFinishedPages = true;
  server.route("/trickle", {200, QByteArray(64, 'x'), 0, {}, 30, true});  // never ends
  server.route("/silent", {200, "<html></html>", 10 * 60 * 1000});        // answers after the test
  server.route("/loop", {200, kLoopingPage});
  server.route("/page", {200, "<html><body><p>results</p></body></html>"});
  struct Case {
    const char* name;
    QString path;
    bool holdsConnection;
    bool frozen = false;  // a renderer that does not even end when asked
  };
  const Case cases[] = {
      {"trickling body", "/trickle", true},
      {"no answer", "/silent", true},
      {"looping script", "/loop", false},
      {"frozen renderer", "/trickle", true, true},
  };
  for (const Case& c : cases) {
    for (const bool stopped : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (stopped ? ", stopped" : ", sent again"));
      ev = {};
      const QString next = "/page?q=" + QString::number(server.requests.size());
      ASSERT_TRUE(QTest::qWaitFor([&] { return server.open == 0; }, kTimeoutMs));
      navigate(server.url(c.path + "?q=given+up"));
      ASSERT_TRUE(underWay(server.requests.size()));
      QTest::qWait(500);
      const QList<qint64> renderers = page()->renderers();
      if (c.holdsConnection) {
        EXPECT_EQ(server.open, 1);
      }
      if (c.frozen)
        for (qint64 pid : renderers) ::kill(static_cast<pid_t>(pid), SIGSTOP);
      QElapsedTimer sinceGivenUp;
      sinceGivenUp.start();
      if (stopped)
        pool.web.Stop();
      else
        navigate(server.url(next));
      EXPECT_TRUE(QTest::qWaitFor([&] { return server.open == 0; }, 2000)) << server.open;
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            return std::none_of(renderers.begin(), renderers.end(),
                                [](qint64 pid) { return RendererReaper::startOf(pid) != 0; });
          },
          2000 - int(sinceGivenUp.elapsed())));
      if (stopped) {
        QTest::qWait(300);
        EXPECT_EQ(ev.complete + ev.error, 0);  // a navigation given up reports nothing
        navigate(server.url(next));
      }
      ASSERT_TRUE(ended());
      QTest::qWait(300);
      EXPECT_EQ(ev.complete, 1);
      EXPECT_EQ(ev.error, 0);
      EXPECT_EQ(std::count(server.requests.begin(), server.requests.end(), next), 1);
    }
  }
}

TEST_F(BrowserTest, AFrozenRendererOfALoadedPageEndsWithinTwoSecondsOfTheEnd) {
  // A renderer that no longer answers the browser engine outlives its page unless ended here.
  pool.web.releasesFinishedPages = true;
  server.route("/page", {200, "<html><body><p>results</p></body></html>"});
  QList<qint64> renderers;
  QElapsedTimer sinceEnd;
  pool.web.DocumentComplete = [&](int) {
    ++ev.complete;
    sinceEnd.start();
    for (qint64 pid : renderers) ::kill(static_cast<pid_t>(pid), SIGSTOP);
  };
  navigate(server.url("/page"));
  // The renderer is known before the page has loaded, and given back with it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (page()) renderers = page()->renderers();
        return !renderers.empty() || ev.complete > 0;
      },
      kTimeoutMs));
  ASSERT_TRUE(ended());
  ASSERT_EQ(ev.complete, 1);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return std::none_of(renderers.begin(), renderers.end(),
                            [](qint64 pid) { return RendererReaper::startOf(pid) != 0; });
      },
      2000 - int(sinceEnd.elapsed())));
  for (qint64 pid : renderers) ::kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace
}  // namespace pv::test
