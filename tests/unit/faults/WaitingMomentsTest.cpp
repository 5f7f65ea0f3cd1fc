// Moments at which the program waits (a pause, a box) while the user or a timer acts meanwhile:
// nothing is found half done, nothing waits for ever, and each window works on its own project.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/Operating.h"
#include "platform/Files.h"
#include "report/Report.h"
#include "unit/setup/SetupFixture.h"
#include "workspace/Menu.h"

namespace pv::test {
namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;

const char* const kGood = "http://127.0.0.1/search?q=";

class WaitingMomentsTest : public SetupFixture {
 public:
  using SetupFixture::answer;
  using SetupFixture::answerInput;
  using SetupFixture::domain;
  using SetupFixture::engines;
  using SetupFixture::filesIn;
  using SetupFixture::folder;
  using SetupFixture::forms;
  using SetupFixture::inProgram;
  using SetupFixture::keywords;
  using SetupFixture::lastBox;
  using SetupFixture::m;
  using SetupFixture::run;
  using SetupFixture::sim;

  Menu& menu() { return forms().Menu(); }
  Operating& op() { return forms().Operating(); }

  // A project folder with its domain list and one keyword file per domain.
  void project(const std::string& name, const Items& domains, const Items& keywords) {
    makeFolder(folder / name);
    std::string list;
    for (const auto& d : domains) list += d + "\r\n";
    writeFile(folder / (name + "/dom.dat"), list);
    for (std::size_t i = 0; i < keywords.size(); ++i)
      writeFile(folder / (name + "/a" + std::to_string(i) + ".dat"), keywords[i]);
  }
  std::string file(const std::string& project, const std::string& name) {
    return readFile(folder / (project + "/" + name));
  }
  // Selects a listed project in the main menu, shown first, as the user does.
  void select(const std::string& listed) {
    Menu& mn = menu();
    run([&] { mn.Show(); });
    const Items& items = mn.List1.items();
    const auto at = std::find(items.begin(), items.end(), listed);
    ASSERT_NE(at, items.end()) << listed;
    mn.List1.select(static_cast<int>(at - items.begin()));
  }
  void load(const std::string& listed) {
    select(listed);
    menu().Image5.click();
  }
  // The road from the domain window on to the engine window, with every database ticked.
  void continueToTheEngine() {
    domain().Image3.click();
    keywords().Image3.click();
    engines().Image3.click();
    ASSERT_TRUE(op().visible());
  }
  // The engine of project "shop" (two domains) on the database "main.db0", started.
  void runningShop(const std::string& records) {
    project("shop", {"a.test", "b.test"}, {"red\r\n", "blue\r\n"});
    writeFile(inProgram("main.db0"), records);
    load("Shop");
    continueToTheEngine();
    op().Image3.click();
  }
  std::vector<long long> counts() {
    std::vector<long long> out;
    for (std::size_t d = 0; d < op().listsInUse().domains.size(); ++d)
      for (const auto& c : op().TrackBox(int(d)).items()) out.push_back(std::stoll(c));
    return out;
  }
};

struct Moment {
  const char* name;
  std::function<void(WaitingMomentsTest&)> body;
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class MomentTest : public WaitingMomentsTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(MomentTest, NothingIsActedOnHalfDone) { GetParam().body(*this); }

// The timers and the controls of a running engine, or of a stopped one (never started before).
void expectRunning(Operating& o, bool running) {
  for (const Timer* timer : {&o.Timer1, &o.Timer2, &o.Timer3, &o.MainRun})
    EXPECT_EQ(timer->timerEnabled(), running) << timer->name();
  for (const Picture* shown : {&o.Image4, &o.Image9}) EXPECT_EQ(shown->visible(), running);
  for (const Picture* hidden : {&o.Image3, &o.Image8}) EXPECT_EQ(hidden->visible(), !running);
  EXPECT_EQ(o.Threads.enabled(), !running);
}

// Stop pressed within Start's one-second pause, and Start again after it.
void stopInsideStartsPause(WaitingMomentsTest& t) {
  t.project("shop", {"a.test"}, {"red\r\n"});
  writeFile(t.inProgram("main.db0"), std::string(kGood) + "\r\n");
  t.load("Shop");
  t.continueToTheEngine();
  Operating& o = t.op();
  t.sim->after(500, [&] { o.Image4.click(); });
  o.Image3.click();  // returns once its pause is over
  expectRunning(o, false);
  t.sim->advance(30000);
  EXPECT_TRUE(t.sim->navigations.empty());
  EXPECT_FALSE(t.m().QueryCount.has_value());

  // Stop, then Start again, both within the pause: the second Start runs the engine.
  t.sim->after(300, [&] { o.Image4.click(); });
  t.sim->after(600, [&] { o.Image3.click(); });
  o.Image3.click();
  expectRunning(o, true);
  t.sim->advance(10000);
  EXPECT_FALSE(t.sim->navigations.empty());
}

// A database of a good record and a malformed one (a blank in its host), the engine's default
// five threads, pages that load in 200 ms.
void refusedAddress(WaitingMomentsTest& t) {
  const std::string malformed = "http://www.exa mple.test/search?q=";
  std::vector<double> goodSends;
  t.sim->responder = [&](SimBrowser& b, const std::string& url) {
    if (url.starts_with(kGood)) goodSends.push_back(t.sim->now());
    t.sim->after(200, [&b] { b.complete(); });
  };
  // Browsers reserved: at most one page loading and one dispatch waiting in its pause.
  int mostReserved = 0;
  std::function<void()> sample = [&] {
    int reserved = 0;
    for (const auto& s : t.op().IdleOnes.items()) reserved += s == "1";
    mostReserved = std::max(mostReserved, reserved);
    t.sim->after(50, sample);
  };
  t.runningShop(std::string(kGood) + "\r\n" + malformed + "\r\n");
  const double started = t.sim->now();
  t.sim->after(0, sample);
  t.sim->advance(60000);
  for (const auto& [browser, url] : t.sim->navigations) EXPECT_TRUE(url.starts_with(kGood)) << url;
  EXPECT_LE(mostReserved, 2);
  // One dispatch every 1.1 s from the first, 3.1 s after Start's pause, a refusal taking its turn
  // like a send: every record moved has left the ready queue but those still queued. (The last
  // dispatch may end its pause after the minute.)
  const long long dispatched = *t.m().QueryCount - t.op().ReadyToRoll.ListCount();
  EXPECT_EQ(dispatched, static_cast<long long>(std::floor((t.sim->now() - started - 3.1) / 1.1 + 1e-6)) + 1);
  // Every good record's query is sent at one of those turns.
  ASSERT_GE(goodSends.size(), 15u);
  for (double at : goodSends) {
    const double turn = (at - started - 3.1) / 1.1;
    EXPECT_NEAR(turn, std::round(turn), 1e-6) << at;
  }
}

// The keyword window of "Bee" stays open while the main menu, beside the engine window, loads
// "Sea" (or creates "Newone"): its switches and its Continue keep to Bee's files.
void keywordWindowLeftOpen(WaitingMomentsTest& t, bool create) {
  t.project("bee", {"bee.test", "bee2.test"}, {"bee one\r\n", "bee two\r\n"});
  t.project("sea", {"sea.test", "sea2.test"}, {"sea one\r\n", "sea two\r\n"});
  t.load("Bee");
  t.domain().Image3.click();
  ASSERT_TRUE(t.keywords().visible());
  EXPECT_EQ(t.keywords().KeyBox.Text(), "bee one");

  if (create) {
    t.answerInput("Newone");
    t.run([&] { t.menu().Show(); });
    t.menu().Label1.click();
  } else {
    t.load("Sea");
  }
  ASSERT_TRUE(t.domain().visible());
  ASSERT_TRUE(t.keywords().visible());
  const std::string other = create ? "Newone" : "sea";
  const auto otherFiles = t.filesIn(t.folder / other);

  Keywords& k = t.keywords();
  k.KeyBox.setText("bee new");
  k.List2.select(1);  // saves a0.dat, loads a1.dat: Bee's
  EXPECT_EQ(k.KeyBox.Text(), "bee two");
  k.KeyBox.setText("bee newer");
  k.Image3.click();  // Continue: saves a1.dat, finds Bee's two files
  EXPECT_TRUE(t.engines().visible());
  EXPECT_EQ(t.file("bee", "a0.dat"), "bee new\r\n");
  EXPECT_EQ(t.file("bee", "a1.dat"), "bee newer\r\n");
  EXPECT_EQ(t.filesIn(t.folder / other), otherFiles);
  if (!create) {
    EXPECT_EQ(t.file("sea", "a0.dat"), "sea one\r\n");
    EXPECT_EQ(t.file("sea", "a1.dat"), "sea two\r\n");
  }

  // Shown again from the domain window, it is the current project's.
  t.engines().Image9.click();  // Back to the keyword window
  t.keywords().Image5.click();  // Back to the domain window, which shows the other project
  if (create) t.domain().Text1.type("new.test\r");
  t.domain().Image3.click();
  EXPECT_EQ(k.List2.items(), create ? Items{"new.test"} : (Items{"sea.test", "sea2.test"}));
  EXPECT_EQ(k.KeyBox.Text(), create ? "" : "sea one");
}

// The report's first tick while the box of a Load that cannot read dom.dat is open.
void reportInsideAFailedLoadsBox(WaitingMomentsTest& t) {
  t.project("other", {"x.test"}, {"green\r\n"});
  t.runningShop(std::string(kGood) + "\r\n");
  t.sim->advance(10000);
  const std::string unreadable = t.folder / "other/dom.dat";
  Files::setReadFailure([unreadable](const std::string& p) { return p == unreadable; });
  struct Undo {
    ~Undo() { Files::setReadFailure(nullptr); }
  } undo;
  t.answer(MsgResult::No);
  t.op().Image13.click();  // the main menu beside the running engine
  t.op().Image5.click();  // See Report: its first tick comes in a second
  t.sim->boxOpenMs = 3000;
  t.answer(MsgResult::OK);
  const Items before = t.domain().Domains.items();
  t.load("Other");
  t.sim->boxOpenMs = 0;
  EXPECT_EQ(t.lastBox().text, "dom.dat could not be read: Permission denied");
  EXPECT_TRUE(exists(t.inProgram("report.htm")));  // built while the box stood open
  EXPECT_EQ(t.m().ProjectName, "Shop");
  EXPECT_EQ(t.domain().Domains.items(), before);
  EXPECT_EQ(t.op().listsInUse().project, "Shop");
  EXPECT_EQ(t.op().listsInUse().domains, (Items{"a.test", "b.test"}));
  t.sim->navigations.clear();
  t.sim->advance(20000);
  ASSERT_FALSE(t.sim->navigations.empty());
  for (const auto& [browser, url] : t.sim->navigations) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(url.ends_with("+a.test") || url.ends_with("+b.test"));
    EXPECT_EQ(url.find("green"), std::string::npos);
  }
}

// The database window's Continue, while the engine runs, stopped by a file it cannot read.
void failedDatabaseContinue(WaitingMomentsTest& t) {
  writeFile(t.inProgram("second.db1"), "http://127.0.0.1/two?q=\r\n");
  t.runningShop(std::string(kGood) + "\r\nhttp://127.0.0.1/one?q=\r\n");
  t.sim->advance(10000);
  t.op().Image6.click();  // Back: the engine runs on, hidden
  const Items list = t.engines().List1.items();
  ASSERT_EQ(list.size(), 3u);
  // Listed before the others, and reading it fails.
  fs::create_symlink("/proc/self/mem", t.inProgram("broken.db0"));
  t.sim->boxOpenMs = 2000;
  t.answer(MsgResult::OK);
  t.engines().Image3.click();
  t.sim->boxOpenMs = 0;
  EXPECT_EQ(t.lastBox().text, "broken.db0 could not be read: Input/output error");
  EXPECT_TRUE(t.engines().visible());
  EXPECT_EQ(t.engines().List1.items(), list);
  // What the engine's next showing or the next report does with the list: nothing changes.
  const auto before = t.counts();
  t.run([&] { t.op().AdoptCurrentLists(); });
  EXPECT_EQ(t.op().listsInUse().engines, list);
  EXPECT_EQ(t.counts(), before);
}

// A keyword file that is a named pipe when the generator draws its domain.
void keywordFileIsAPipe(WaitingMomentsTest& t) {
  t.project("shop", {"a.test"}, {"red\r\n"});
  writeFile(t.inProgram("main.db0"), std::string(kGood) + "\r\n");
  t.load("Shop");
  t.continueToTheEngine();
  const std::string a0 = t.folder / "shop/a0.dat";
  fs::remove(a0);
  ASSERT_EQ(::mkfifo(a0.c_str(), 0644), 0);
  Operating& o = t.op();
  o.Image3.click();
  t.sim->advance(5000);  // two refills, which end as for a missing file
  EXPECT_EQ(o.PendingURLs.ListCount(), 0);
  EXPECT_FALSE(t.m().QueryCount.has_value());
  fs::remove(a0);
  writeFile(a0, "red\r\n");
  t.sim->advance(2000);
  EXPECT_GT(t.m().QueryCount.value_or(0) + o.PendingURLs.ListCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, MomentTest,
    ::testing::Values(
        Moment{"StopInsideStartsPause", stopInsideStartsPause},
        Moment{"RefusedAddress", refusedAddress},
        Moment{"KeywordWindowOpenWhileTheMenuLoadsAnother",
               [](WaitingMomentsTest& t) { keywordWindowLeftOpen(t, false); }},
        Moment{"KeywordWindowOpenWhileTheMenuCreatesOne",
               [](WaitingMomentsTest& t) { keywordWindowLeftOpen(t, true); }},
        Moment{"ReportInsideAFailedLoadsBox", reportInsideAFailedLoadsBox},
        Moment{"FailedDatabaseContinue", failedDatabaseContinue},
        Moment{"KeywordFileIsAPipeAtARefill", keywordFileIsAPipe}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pv::test
