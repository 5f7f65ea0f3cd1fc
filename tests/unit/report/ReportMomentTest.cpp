// The report of a running engine, reached through the windows: it shows the lists and counters of
// its first tick whatever changes while it builds, and a report.htm that cannot be written is told.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <functional>
#include <optional>

#include "ReportFixture.h"
#include "platform/Files.h"
#include "workspace/Menu.h"

namespace pv::test {
namespace {

// What a report is to show.
struct Moment {
  std::string total;
  std::vector<std::string> domains, engines;
  std::vector<std::vector<std::string>> counters;
};

class ReportMomentTest : public ReportFixture {
 public:
  void answerYes() { answer(MsgResult::Yes); }
  bool inFolder(const std::string& name) const { return exists(folder / name); }
  const Operating::Lists& inUse() { return forms().Operating().listsInUse(); }

 protected:
  // A project of n domains with a keyword file each, two database kinds (two engines, then one),
  // the road through the search-engine window's Continue, Start, and counters that tell every
  // domain and engine apart.
  Operating& running(int n) {
    makeFolder(folder / "shop");
    std::string list;
    for (int d = 0; d < n; ++d) {
      list += "d" + std::to_string(d) + ".test\r\n";
      writeFile(folder / ("shop/a" + std::to_string(d) + ".dat"), "red\r\nshoes\r\n");
    }
    writeFile(folder / "shop/dom.dat", list);
    writeFile(inProgram("main.db0"), "http://www.alpha.test/s?q=\r\nhttp://www.beta.test/s?q=\r\n");
    writeFile(inProgram("tier.db1"), "http://www.gamma.test/s?q=\r\n");
    m().ProjectName = "shop";
    run([this] { forms().Domain().Show(); });
    run([this] { forms().SearchEngines().Show(); });
    forms().SearchEngines().Image3.click();  // Continue
    Operating& op = forms().Operating();
    EXPECT_EQ(op.listsInUse().engines.size(), 3u);
    op.Image3.click();  // Start
    // The pool's pages never end: after ten seconds every browser holds one, the dispatcher
    // waits for a reply (until the watchdog frees them at about 31 s) and the ready queue is full.
    advance(10000);
    EXPECT_GT(*m().QueryCount, 0);
    for (int d = 0; d < n; ++d)
      for (int e = 0; e < 3; ++e) op.TrackBox(d).setList(e, std::to_string(1000 + 10 * d + e));
    return op;
  }

  // See Report; the moment is taken as the report window's first tick comes, before its builder.
  void seeReportAndKeepTheFirstTick() {
    forms().Operating().Image5.click();
    Timer& timer = forms().Report().Timer1;
    timer.OnTimer = [this, builder = timer.OnTimer] {
      if (!moment) moment = take();
      builder();
    };
  }
  Moment take() {
    Moment mo{m().QueryCountText(), forms().Domain().Domains.items(),
              forms().SearchEngines().List1.items(), {}};
    for (std::size_t d = 0; d < mo.domains.size(); ++d)
      mo.counters.push_back(forms().Operating().TrackBox(int(d)).items());
    return mo;
  }
  std::string pageOf(const Moment& mo) const {
    std::vector<std::string> names;
    for (const std::string& record : mo.engines) {
      std::string host = record.substr(11, record.find('/', 11) - 11);  // after "http://www."
      host[0] = char(std::toupper(static_cast<unsigned char>(host[0])));
      names.push_back(host);
    }
    return page(mo.total, mo.domains, names, mo.counters);
  }
  int reportNavigations() const {
    int n = 0;
    for (const auto& [browser, url] : sim->navigations) n += url == inProgram("report.htm");
    return n;
  }
  long long counterSum() {
    long long sum = 0;
    Operating& op = forms().Operating();
    for (std::size_t d = 0; d < op.listsInUse().domains.size(); ++d)
      for (const auto& c : op.TrackBox(int(d)).items()) sum += std::stoll(c);
    return sum;
  }

  std::optional<Moment> moment;
};

// A change the user makes while the report builds, and what the engine uses after it.
struct Change {
  const char* what;
  std::function<void(ReportMomentTest&, Forms&)> make;
  std::function<bool(ReportMomentTest&)> done;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

void removeFirstDomain(Forms& f) { f.Domain().Domains.doubleClick(0); }
void addDomain(Forms& f) { f.Domain().Text1.type("new.test\r"); }

class ReportMomentChangeTest : public ReportMomentTest,
                               public ::testing::WithParamInterface<Change> {};

TEST_P(ReportMomentChangeTest, TheReportShowsTheFirstTickAndComesOnTime) {
  const int n = 60;
  running(n);
  makeFolder(folder / "other");
  writeFile(folder / "other/dom.dat", "x.test\r\ny.test\r\n");
  seeReportAndKeepTheFirstTick();
  // Four seconds in, half way through the domains; then the engine window is brought forward,
  // which takes the lists as they stand.
  sim->after(4000, [this] {
    GetParam().make(*this, forms());
    forms().Operating().Show();
  });
  // The domains' pauses end at 1 s + 60 x 0.1 s; the viewer comes a second later.
  std::vector<bool> file, viewer;
  for (double at : {6990, 7010}) sim->after(at, [&] { file.push_back(exists(inProgram("report.htm"))); });
  for (double at : {7990, 8010}) sim->after(at, [&] { viewer.push_back(viewerOpen()); });
  advance(12000);

  ASSERT_TRUE(moment);
  ASSERT_EQ(moment->domains.size(), std::size_t(n));
  EXPECT_TRUE(GetParam().done(*this));
  EXPECT_EQ(file, (std::vector<bool>{false, true}));
  EXPECT_EQ(viewer, (std::vector<bool>{false, true}));
  EXPECT_EQ(report(), pageOf(*moment));
  EXPECT_EQ(reportNavigations(), 1);
  EXPECT_FALSE(reportOpen());
  EXPECT_TRUE(failures.empty()) << failures.front();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReportMomentChangeTest,
    ::testing::Values(
        Change{"FirstDomainRemoved", [](ReportMomentTest&, Forms& f) { removeFirstDomain(f); },
               [](ReportMomentTest& t) { return t.inUse().domains.front() == "d1.test"; }},
        Change{"DomainAdded", [](ReportMomentTest&, Forms& f) { addDomain(f); },
               [](ReportMomentTest& t) { return t.inUse().domains.back() == "new.test"; }},
        Change{"FirstRemovedAndOneAdded",
               [](ReportMomentTest&, Forms& f) {
                 removeFirstDomain(f);
                 addDomain(f);
               },
               [](ReportMomentTest& t) {
                 return t.inUse().domains.size() == 60 && t.inUse().domains.back() == "new.test";
               }},
        Change{"KindUntickedWithContinue",
               [](ReportMomentTest&, Forms& f) {
                 f.Operating().Image6.click();  // Back to the search-engine window
                 f.SearchEngines().Check1.click();
                 f.SearchEngines().Image3.click();
               },
               [](ReportMomentTest& t) { return t.inUse().engines.size() == 1; }},
        Change{"AnotherProjectLoaded",
               [](ReportMomentTest&, Forms& f) {
                 Menu& menu = f.Menu();
                 menu.Show();
                 menu.List1.select(0);  // Other
                 menu.Image5.click();   // Load
               },
               [](ReportMomentTest& t) { return t.inUse().project == "Other"; }},
        Change{"ProjectDeleted",
               [](ReportMomentTest& t, Forms& f) {
                 Menu& menu = f.Menu();
                 menu.Show();
                 menu.List1.select(1);  // Shop
                 t.answerYes();
                 menu.Command2.click();
               },
               [](ReportMomentTest& t) { return !t.inFolder("shop"); }}),
    [](const auto& info) { return std::string(info.param.what); });

// A report.htm that cannot be written, and what makes it so.
struct Fault {
  const char* what;
  std::function<bool(ReportMomentTest&, const std::string& report)> make;  // false: not here
  std::function<void(const std::string& report)> clear;
  std::function<std::string()> reason;
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.what; }

class ReportFaultTest : public ReportMomentTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(ReportFaultTest, IsToldOnceTheWindowGoesAndTheEngineCarriesOn) {
  Operating& op = running(4);
  const std::string path = inProgram("report.htm");
  if (!GetParam().make(*this, path)) GTEST_SKIP() << "this fault cannot be made here";
  answer(MsgResult::OK);
  seeReportAndKeepTheFirstTick();
  advance(1500);  // past the write at 1 s + 4 x 0.1 s
  GetParam().clear(path);

  ASSERT_EQ(sim->boxes.size(), 1u);
  const BoxRecord& box = sim->boxes[0];
  EXPECT_EQ(box.text, "report.htm could not be saved: " + GetParam().reason());
  EXPECT_EQ(box.title, m().ProgramTitle);
  EXPECT_EQ(box.icon, MsgIcon::Critical);
  EXPECT_EQ(box.buttons, MsgButtons::OK);
  EXPECT_FALSE(reportOpen());
  EXPECT_TRUE(failures.empty()) << failures.front();

  // The engine goes on as before: the watchdog frees the pool and the sending and counting go on.
  const long long total = *m().QueryCount, sum = counterSum();
  advance(40000);
  EXPECT_FALSE(viewerOpen());
  EXPECT_EQ(reportNavigations(), 0);
  EXPECT_TRUE(op.Timer1.timerEnabled() && op.Timer2.timerEnabled() &&
              op.Timer3.timerEnabled() && op.MainRun.timerEnabled());
  EXPECT_GT(*m().QueryCount, total);
  EXPECT_EQ(counterSum() - sum, *m().QueryCount - total);

  // The fault gone, the next See Report makes the report.
  moment.reset();
  seeReportAndKeepTheFirstTick();
  advance(30000);
  ASSERT_TRUE(moment);
  EXPECT_EQ(report(), pageOf(*moment));
  EXPECT_EQ(reportNavigations(), 1);
  EXPECT_EQ(sim->boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReportFaultTest,
    ::testing::Values(
        Fault{"DiskFull",
              [](ReportMomentTest&, const std::string& report) {
                Files::setWriteFailure([report](const std::string& p) { return p == report; });
                return true;
              },
              [](const std::string&) { Files::setWriteFailure(nullptr); },
              [] { return std::string("No space left on device"); }},
        Fault{"AFolderInItsPlace",
              [](ReportMomentTest&, const std::string& report) {
                makeFolder(report);
                return true;
              },
              [](const std::string& report) { ::rmdir(report.c_str()); },
              [] { return std::string("Is a directory"); }},
        Fault{"ProgramFolderNotWritable",
              [](ReportMomentTest&, const std::string& report) {
                return setUnwritable(report.substr(0, report.rfind('/')), true);
              },
              [](const std::string& report) {
                setUnwritable(report.substr(0, report.rfind('/')), false);
              },
              [] { return std::string(unwritableReason()); }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace pv::test
