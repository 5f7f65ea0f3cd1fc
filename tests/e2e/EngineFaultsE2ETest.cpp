// The engine through the real browser engine against search servers that misbehave: every
// request ends by the browser's own report, and the run goes on.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <map>

#include "LoopbackServer.h"
#include "app/Program.h"
#include "engine/Operating.h"
#include "platform/qt/QtRuntime.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"
#include "support/SimProgram.h"

namespace pv::test {
namespace {

// The watchdog frees a silent browser about 32 s after Start: what happens before that is the
// work of the browsers' own events.
constexpr int kBeforeTheWatchdogMs = 28000;

class EngineFaultsE2ETest : public ::testing::Test {
 protected:
  EngineFaultsE2ETest() {
    rt.endHook = [] {};
    rt.setProgramFolder(folder.path());
  }
  ~EngineFaultsE2ETest() override { program.reset(); }

  // One domain with its keywords, one database with these engines, and the engine window, each
  // of its browsers' ends recorded by the path it was sent to.
  Operating& engineFor(const std::vector<QString>& paths) {
    std::vector<std::string> records;
    for (const auto& p : paths) records.push_back(url(p + "?q="));
    return engineWith(records);
  }
  // The same with these database records as they stand.
  Operating& engineWith(const std::vector<std::string>& records) {
    makeFolder(folder / "shop");
    writeFile(folder / "shop/dom.dat", "alpha.test\r\n");
    writeFile(folder / "shop/a0.dat", "red\r\nshoes\r\n");
    std::string db;
    for (const auto& r : records) db += r + "\r\n";
    writeFile(folder / "faults.db0", db);
    program = std::make_unique<Program>(rt);
    program->module.ProjectName = "shop";
    program->forms.Domain().LoadDomainList();
    SearchEngines& se = program->forms.SearchEngines();
    se.Show();
    se.Image3.click();
    Operating& op = program->forms.Operating();
    for (int k = 0; op.Web.exists(k); ++k) {
      WebBrowser& web = op.Web(k);
      auto record = [this, &web](const char* kind, std::function<void(int)> handler) {
        return [this, &web, kind, handler](int index) {
          ends[QUrl(QString::fromStdString(web.locationURL())).path()].push_back(kind);
          handler(index);
        };
      };
      web.DocumentComplete = record("complete", web.DocumentComplete);
      web.NavigateError = record("error", web.NavigateError);
    }
    return op;
  }
  std::string url(const QString& path) const { return server.url(path).toStdString(); }
  // Queries sent: moved to the ready queue and taken from it.
  long long sent(Operating& op) {
    return program->module.QueryCount.value_or(0) - op.ReadyToRoll.ListCount();
  }

  TempFolder folder;
  LoopbackServer server;
  QtRuntime rt;
  std::unique_ptr<Program> program;
  std::map<QString, std::vector<std::string>> ends;  // path -> the ends reported for it
};

TEST_F(EngineFaultsE2ETest, EveryMisbehavingServerEndsItsRequestAndTheRunGoesOn) {
  server.route("/reset", {.reset = true});
  server.route("/error", {500, "<html>server error</html>"});
  server.route("/loop", {302, "", 0, "/loop?again"});
  server.route("/slow", {200, "<html><body>slow, slower, slowest</body></html>", 0, {}, 100});
  const std::vector<QString> paths = {"/reset", "/error", "/loop", "/slow"};
  Operating& op = engineFor(paths);
  op.Image3.click();  // Start
  // Six browsers in service: more sends than that, and an end for every kind of server, before
  // the watchdog frees anything.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (const auto& p : paths)
          if (ends[p].empty()) return false;
        return sent(op) >= 10;
      },
      kBeforeTheWatchdogMs))
      << "sent " << sent(op);
  for (const auto& p : paths) {
    SCOPED_TRACE(p.toStdString());
    for (const auto& kind : ends[p]) EXPECT_EQ(kind, p == "/slow" ? "complete" : "error");
  }
  op.Image4.click();  // Stop
  EXPECT_TRUE(QTest::qWaitFor([&] { return !op.MainRun.running(); }, 10000));
}

TEST_F(EngineFaultsE2ETest, BrowsersFreedByTheWatchdogLetGoOfTricklingPages) {
  // More trickling pages than the browser engine opens connections to one host: those past its
  // limit wait for a connection, and would wait for ever if the freed pages kept theirs.
  server.route("/trickle", {200, QByteArray(64, 'x'), 0, {}, 50, true});
  Operating& op = engineFor({"/trickle"});
  op.Threads.setText("7");  // eight browsers in service
  op.Image3.click();
  auto reserved = [&] {
    return std::count(op.IdleOnes.items().begin(), op.IdleOnes.items().end(), "1");
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return reserved() == 8 && sent(op) >= 8; },
                              kBeforeTheWatchdogMs));
  QTest::qWait(1000);
  const int held = server.open;
  EXPECT_GE(held, 6);
  EXPECT_TRUE(ends["/trickle"].empty());
  // The search engine answers again; the watchdog frees every browser.
  server.route("/trickle", {200, "<html><body>results</body></html>"});
  for (int i = 0; i < op.ReSetTimer.ListCount(); ++i) op.ReSetTimer.setList(i, "30");
  op.Timer3_Timer();
  EXPECT_EQ(reserved(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.open == 0; }, 1000)) << server.open << " of " << held;
  // The next queries reach the search engine and end, and no end comes for the pages given up.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ends["/trickle"].size() >= 3; }, 15000));
  for (const auto& kind : ends["/trickle"]) EXPECT_EQ(kind, "complete");
  op.Image4.click();  // Stop
  EXPECT_TRUE(QTest::qWaitFor([&] { return !op.MainRun.running(); }, 10000));
}

TEST_F(EngineFaultsE2ETest, OnlyWebAddressRecordsAreLoadedAndTheyGoAtThePace) {
  server.route("/search", {200, "<html><body>results</body></html>"});
  const std::string local = folder / "local.html";
  writeFile(local, "<html><body><script>fetch('" + url("/local-fetch") + "')</script></body></html>");
  // Each would ask the server for a path of its own if it were loaded.
  std::vector<std::string> records = {
      "javascript:fetch('" + url("/js-fetch") + "')//",
      "data:text/html,<script>fetch('" + url("/data-fetch") + "')</script>",
      "view-source:" + url("/vs?q="),
      "file:///etc/passwd#",
      "file://" + local + "#",
  };
  for (int e = 0; e < 5; ++e) records.push_back(url("/search?e=" + QString::number(e) + "&q="));
  Operating& op = engineWith(records);
  op.Image3.click();  // Start: six browsers, one send or refusal every 1.1 s after its pause
  EXPECT_TRUE(QTest::qWaitFor([&] { return sent(op) >= 12; }, 1000 + 12 * 1100 + 3000))
      << "sent " << sent(op);
  op.Image4.click();  // Stop
  ASSERT_TRUE(QTest::qWaitFor([&] { return !op.MainRun.running(); }, 10000));
  QTest::qWait(1000);  // the scripts of a page that was loaded after all would have run by now

  std::size_t searches = 0;
  for (const auto& r : server.requests) {
    EXPECT_TRUE(r.startsWith("/search?e=")) << r.toStdString();
    searches += r.startsWith("/search?e=");
  }
  // Both kinds were drawn: each web record reached the server, the others left the queue unsent.
  EXPECT_GE(searches, 1u);
  EXPECT_LT(static_cast<long long>(searches), sent(op));
  for (const auto& [path, kinds] : ends) EXPECT_TRUE(path.startsWith("/search")) << path.toStdString();
  for (int k = 0; op.Web.exists(k); ++k) {
    const std::string& at = op.Web(k).locationURL();
    EXPECT_TRUE(at.empty() || at.rfind(url("/search?e="), 0) == 0) << k << ": " << at;
  }
}

TEST_F(EngineFaultsE2ETest, AMalformedRecordHoldsNoBrowserAndTheGoodOneGoesAtThePace) {
  server.route("/search", {200, "<html><body>results</body></html>"});
  const std::string malformed = "http://www.exa mple.test/search?q=";
  Operating& op = engineWith({url("/search?q="), malformed});
  EXPECT_THROW(op.Web(0).Navigate2(malformed + "red"), AddressRefused);
  EXPECT_TRUE(op.Web(0).locationURL().empty());
  // When each request reached the server.
  std::vector<qint64> arrivals;
  QElapsedTimer clock;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    while (arrivals.size() < server.requests.size()) arrivals.push_back(clock.elapsed());
  });
  clock.start();
  watch.start(20);
  op.Image3.click();  // Start: six browsers, one send or refusal every 1.1 s after its pause
  // Every dispatch ends in a send or a refusal in its turn, long before the watchdog could free
  // a browser that a refusal held.
  EXPECT_TRUE(QTest::qWaitFor([&] { return sent(op) >= 16; }, kBeforeTheWatchdogMs))
      << "sent " << sent(op);
  op.Image4.click();  // Stop
  ASSERT_TRUE(QTest::qWaitFor([&] { return !op.MainRun.running(); }, 10000));
  QTest::qWait(500);
  watch.stop();
  for (const auto& r : server.requests) EXPECT_TRUE(r.startsWith("/search?q=")) << r.toStdString();
  // About one in two turns draws the good record: one query about every 2.2 s, never two within
  // one turn.
  EXPECT_GE(server.requests.size(), 2u);
  EXPECT_LT(static_cast<long long>(server.requests.size()), sent(op));
  for (std::size_t i = 1; i < arrivals.size(); ++i) EXPECT_GE(arrivals[i] - arrivals[i - 1], 900) << i;
}

TEST_F(EngineFaultsE2ETest, APoolBrowserRefusesAWebAddressWithoutAHost) {
  Operating& op = engineFor({"/search"});
  for (const char* address : {"http:///etc/passwd", "https:///tmp/local.html#"}) {
    SCOPED_TRACE(address);
    EXPECT_THROW(op.Web(0).Navigate2(address), NotAWebAddress);
  }
  EXPECT_TRUE(op.Web(0).locationURL().empty());
}

}  // namespace
}  // namespace pv::test
