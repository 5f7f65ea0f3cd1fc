// The engine through the real browser engine against search servers that misbehave: every
// request ends by the browser's own report, and the run goes on.
#include <gtest/gtest.h>

#include <QTest>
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
    makeFolder(folder / "shop");
    writeFile(folder / "shop/dom.dat", "alpha.test\r\n");
    writeFile(folder / "shop/a0.dat", "red\r\nshoes\r\n");
    std::string db;
    for (const auto& p : paths) db += server.url(p + "?q=").toStdString() + "\r\n";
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

}  // namespace
}  // namespace pv::test
