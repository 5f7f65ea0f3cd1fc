// The engine through the real browser engine against search servers that misbehave: every
// request ends by the browser's own report, and the run goes on.
#include <gtest/gtest.h>

#include <QTest>
#include <QUrl>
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

}  // namespace
}  // namespace pv::test
