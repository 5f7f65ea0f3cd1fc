// The dispatcher, the browser events and the watchdog, on virtual time.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace pv::test {
namespace {

class DispatchTest : public EngineFixture {
 protected:
  // The window loaded, the ready queue stocked, only the dispatcher running.
  Operating& dispatching(int browsers, int urls) {
    Operating& o = shown();
    inService(browsers);
    for (int i = 0; i < urls; ++i) o.ReadyToRoll.AddItem("http://127.0.0.1/u" + std::to_string(i));
    o.MainRun.setTimerEnabled(true);
    return o;
  }
  // Times of the sends, in seconds of virtual time.
  std::vector<double> times;
  void SetUp() override {
    sim->responder = [this](SimBrowser&, const std::string&) { times.push_back(sim->now()); };
  }
  void expectTimes(std::vector<double> expected) {
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-6) << i;
  }
  std::vector<std::pair<int, std::string>> sent() const { return sim->navigations; }
  static std::pair<int, std::string> url(int browser, int i) {
    return {browser, "http://127.0.0.1/u" + std::to_string(i)};
  }
};

TEST_F(DispatchTest, EmptyReadyQueueOnlySetsTheStatus) {
  Operating& o = dispatching(2, 0);
  advance(1000);
  EXPECT_EQ(o.Status.caption(), "Operating Status: Sending data to search engines...");
  EXPECT_EQ(o.IdleOnes.items(), (std::vector<std::string>{"0", "0"}));
  EXPECT_TRUE(sent().empty());
}

TEST_F(DispatchTest, TwoIdleBrowsersAndNoEvents) {
  Operating& o = dispatching(2, 5);
  std::vector<std::string> idleDuringFirstPause;
  sim->after(1050, [&] { idleDuringFirstPause = o.IdleOnes.items(); });
  advance(5000);
  // The tick at 0.1 s reserved browser 0 and sent it at 1.1 s; the ticks during its pause
  // started nothing; the first tick after it reserved browser 1 and sent it a second later.
  EXPECT_EQ(idleDuringFirstPause, (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(sent(), (std::vector{url(0, 0), url(1, 1)}));
  expectTimes({1.1, 2.2});
  EXPECT_EQ(o.ReadyToRoll.ListCount(), 3);
  EXPECT_EQ(o.Status.caption(), "Operating Status: Waiting for reply...");
  EXPECT_EQ(o.ReSetTimer.items(), (std::vector<std::string>{"0", "0"}));  // no watchdog here

  // An event frees its browser: the next tick sends it to the oldest URL left.
  sim->browsers()[0]->complete();
  advance(1200);
  EXPECT_EQ(sent().back(), url(0, 2));
}

TEST_F(DispatchTest, OneDispatchAtATime) {
  Operating& o = dispatching(5, 5);
  int reserved = 0;
  sim->after(1050, [&] {  // ten ticks fell due during the pause
    for (const auto& s : o.IdleOnes.items()) reserved += s == "1";
  });
  advance(1100);
  EXPECT_EQ(reserved, 1);
}

TEST_F(DispatchTest, SafeModeTickedDuringTheFirstSecondCountsForThatDispatch) {
  Operating& o = dispatching(2, 5);
  sim->after(500, [&] { o.Check1.setValue(1); });
  answer(MsgResult::OK);  // its help
  advance(3150);  // 0.1 s + 1 s + 2 s
  // Cleared during the next dispatch's first second: back to one second.
  sim->after(500, [&] { o.Check1.setValue(0); });
  advance(1200);
  expectTimes({3.1, 4.2});
}

TEST_F(DispatchTest, StopDuringTheWaitStillSendsThenNothingMore) {
  project("p", {"a.com"}, {"k\r\n"});
  engines({"http://127.0.0.1/?q="});
  Operating& o = shown();
  start();
  // The generator's first tick at 3 s stocks the queues; a dispatch reserves at 3.1 s.
  bool waiting = false;
  sim->after(2500, [&] {
    waiting = o.MainRun.running();
    o.Image4.click();
  });
  advance(20000);
  EXPECT_TRUE(waiting);
  expectTimes({4.1});
}

TEST_F(DispatchTest, ASendTheBrowserCannotTakeNowIsTriedAFewTimesWithTheBrowserFree) {
  // One browser and no events: only a browser freed by the failure can try again.
  Operating& o = dispatching(1, 0);
  o.ReadyToRoll.AddItem("http://127.0.0.1/bad");
  o.ReadyToRoll.AddItem("http://127.0.0.1/good");
  sim->fails = [](const std::string& u) { return u == "http://127.0.0.1/bad"; };
  advance(1150);
  EXPECT_EQ(o.ReadyToRoll.List(0), "http://127.0.0.1/bad");
  EXPECT_EQ(o.IdleOnes.List(0), "0");
  advance(1100 * (Operating::kSendAttempts - 1));
  EXPECT_EQ(o.ReadyToRoll.items(), std::vector<std::string>{"http://127.0.0.1/good"});
  advance(1100);
  EXPECT_EQ(sent(), (std::vector<std::pair<int, std::string>>{{0, "http://127.0.0.1/good"}}));
  expectTimes({1.1 * (Operating::kSendAttempts + 1)});
}

TEST_F(DispatchTest, EventsFreeTheirBrowserAndBringNewOnesIntoService) {
  Operating& o = shown();
  o.IdleOnes.setList(2, "1");
  o.ReSetTimer.setList(2, "7");
  struct Case {
    int progress, max;
    bool frees;
  } cases[] = {{0, 100, false}, {50, 0, false}, {0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.progress) + "," + std::to_string(c.max));
    o.Web(2).raiseProgressChange(c.progress, c.max);
    EXPECT_EQ(o.IdleOnes.List(2), c.frees ? "0" : "1");
    EXPECT_EQ(o.ReSetTimer.List(2), c.frees ? "0" : "7");
  }
  // ProgressChange from a browser without items changes nothing.
  o.Web(5).raiseProgressChange(0, 0);
  EXPECT_EQ(o.IdleOnes.ListCount(), 5);

  o.IdleOnes.setList(1, "1");
  o.Web(1).raiseNavigateError();
  EXPECT_EQ(o.IdleOnes.List(1), "0");
  run([&] { o.Web_DocumentComplete(7); });
  EXPECT_EQ(o.IdleOnes.items(), std::vector<std::string>(8, "0"));
  EXPECT_EQ(o.ReSetTimer.items(), std::vector<std::string>(8, "0"));
}

TEST_F(DispatchTest, WatchdogFreesABrowserAfterThirtyOneSeconds) {
  Operating& o = shown();
  inService(3);
  o.ReSetTimer.setList(0, "29");
  o.ReSetTimer.setList(1, "30");
  o.IdleOnes.setList(0, "1");
  o.IdleOnes.setList(1, "1");
  run([&] { o.Timer3_Timer(); });
  EXPECT_EQ(o.ReSetTimer.items(), (std::vector<std::string>{"30", "0", "1"}));
  EXPECT_EQ(o.IdleOnes.items(), (std::vector<std::string>{"1", "0", "0"}));
}

TEST_F(DispatchTest, BrowserThatNeverAnswersIsFreedByTheWatchdog) {
  Operating& o = dispatching(1, 3);
  o.Timer3.setTimerEnabled(true);
  advance(40000);
  // Reserved at 0.1 s; the watchdog's 31st tick (31 s) frees it, the dispatcher's tick of that
  // moment reserves it again.
  expectTimes({1.1, 32.0});
  // Freed by the watchdog, the browser gives up the navigation still under way.
  auto* browser = dynamic_cast<SimBrowser*>(o.Web(0).engine());
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->stops, 1);
}

struct AddressCase {
  const char* name;
  std::string address;
  bool loaded;
};

class SendAddressTest : public DispatchTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(SendAddressTest, OnlyWebAddressesAreLoaded) {
  const AddressCase& c = GetParam();
  // One browser and no events: only a browser that the refusal frees can send the next record.
  Operating& o = dispatching(1, 0);
  o.ReadyToRoll.AddItem(c.address);
  o.ReadyToRoll.AddItem("http://127.0.0.1/next");
  advance(1150);  // reserved at 0.1 s, sent or refused at 1.1 s
  EXPECT_EQ(o.ReadyToRoll.items(), std::vector<std::string>{"http://127.0.0.1/next"});
  if (c.loaded) {
    EXPECT_EQ(sent(), (std::vector<std::pair<int, std::string>>{{0, c.address}}));
    EXPECT_EQ(o.IdleOnes.List(0), "1");
    return;
  }
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(o.IdleOnes.List(0), "0");
  EXPECT_EQ(o.ReSetTimer.List(0), "0");
  // The next tick takes the same browser, with its usual pause.
  advance(1100);
  EXPECT_EQ(sent(), (std::vector<std::pair<int, std::string>>{{0, "http://127.0.0.1/next"}}));
  expectTimes({2.2});
  EXPECT_TRUE(o.ReadyToRoll.items().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SendAddressTest,
    ::testing::Values(
        AddressCase{"UpperCaseHttp", "HTTP://127.0.0.1/A?q=red", true},
        AddressCase{"Https", "https://127.0.0.1/b?q=red", true},
        AddressCase{"MixedCaseHttps", "hTtPs://127.0.0.1/c", true},
        AddressCase{"Javascript", "javascript:fetch('http://127.0.0.1/js-fetch')//red", false},
        AddressCase{"UpperCaseJavascript", "JAVASCRIPT:alert(1)", false},
        AddressCase{"Data", "data:text/html,<script>fetch('http://127.0.0.1/')</script>", false},
        AddressCase{"File", "file:///etc/passwd#red", false},
        AddressCase{"ViewSource", "view-source:http://127.0.0.1/vs", false},
        AddressCase{"About", "about:blank", false},
        AddressCase{"Ftp", "ftp://127.0.0.1/red", false},
        AddressCase{"BrowsersOwnPage", "chrome://settings", false},
        AddressCase{"PlainPath", "/etc/passwd", false},
        AddressCase{"LeadingBlank", " http://127.0.0.1/", false},
        AddressCase{"LeadingTab", "\thttp://127.0.0.1/", false},
        AddressCase{"LeadingControlCharacter", "\x01http://127.0.0.1/", false},
        AddressCase{"OneSlash", "http:/127.0.0.1/", false},
        AddressCase{"NoSlashes", "https:127.0.0.1", false},
        AddressCase{"LongerScheme", "httpx://127.0.0.1/", false},
        AddressCase{"Empty", "", false},
        AddressCase{"BlankInHost", "http://www.exa mple.test/search?q=red", false},
        AddressCase{"TabInHost", "http://www.exa\tmple.test/search?q=red", false},
        AddressCase{"BlankInQuery", "http://127.0.0.1/search?q=red shoes", true}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pv::test
