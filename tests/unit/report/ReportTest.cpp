/*
 * Drives the report window through ReportFixture's simulated clock. It checks the report.htm file
 * the window writes, the hand-over to the viewer window, and how the report window opens and
 * closes. Each test sets domains, engine URLs and per-domain counters in the fixture, calls
 * seeReport, then advances simulated milliseconds, sampling state at chosen instants with
 * sim->after. Expected pages are put together from ReportTemplate pieces with head, row and foot,
 * which pins the order in which values are written. Errors are expected to land in the fixture's
 * failures list.
 */
#include <gtest/gtest.h>

#include "ReportFixture.h"

namespace pv::test {
namespace {

class ReportTest : public ReportFixture {
 protected:
  // Two domains, two engines, counts as the engine stores them.
  void twoByTwo() {
    setDomains({"alpha.com", "beta.org"});
    setEngines({"http://www.search.com/q?", "https://find.example.net/s?q="});
    // One list per domain, holding one count per engine in engine order, kept as strings. So
    // alpha.com has 3 and 0, and beta.org has 12 and 5.
    setCounters({{"3", "0"}, {"12", "5"}});
  }
};

TEST_F(ReportTest, BuildsThePageHandsItToTheViewerAndUnloads) {
  twoByTwo();
  m().QueryCount = 20;
  seeReport();
  EXPECT_EQ(forms().Report().caption(), "Pellorvane SEO Professional Edition");

  // One second to the first tick, 0.1 second per domain, then the file; one second later the
  // viewer shows it by its plain path, and the window is gone.
  struct Seen {
    bool file, viewer, report;
  };
  std::vector<Seen> seen;
  // With two domains the first tick comes at 1000 ms and the file at about 1200 ms, so 1190 and
  // 1210 bracket the write. The viewer opens about a second later, so 2190 and 2210 bracket that.
  for (double at : {1190, 1210, 2190, 2210})
    sim->after(at, [&] {
      seen.push_back({exists(inProgram("report.htm")), viewerOpen(), reportOpen()});
    });
  advance(3000);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_FALSE(seen[0].file);
  EXPECT_TRUE(seen[1].file && !seen[1].viewer && seen[1].report);
  EXPECT_FALSE(seen[2].viewer);
  EXPECT_TRUE(seen[3].viewer && !seen[3].report);

  std::string expected = head("20", 2, 2) + piece(4) + "alpha.com" + piece(5) +
                         row("Search.com", "3") + row("Find.example.net", "0") + piece(9) +
                         piece(4) + "beta.org" + piece(5) + row("Search.com", "12") +
                         row("Find.example.net", "5") + piece(9) + foot();
  EXPECT_EQ(report(), expected);
  // The written file ends with one more CR LF than piece 11 itself carries.
  EXPECT_TRUE(report().ends_with("</html>\r\n\r\n"));

  EXPECT_TRUE(forms().ReportView().visible());
  EXPECT_EQ(forms().ReportView().caption(), "Pellorvane SEO Professional Edition");
  ASSERT_EQ(sim->navigations.size(), 1u);
  EXPECT_EQ(sim->navigations[0].second, inProgram("report.htm"));
  EXPECT_FALSE(reportOpen());
  EXPECT_TRUE(failures.empty());
}

TEST_F(ReportTest, BeforeTheFirstQueryTheTotalIsEmpty) {
  setDomains({"alpha.com"});
  setEngines({"http://www.search.com/q?"});
  setCounters({{"0"}});
  seeReport();
  advance(3000);
  // With no query counted, the total is written as nothing, so piece 1 follows piece 0 directly.
  // The engine and domain counts are still written as "1".
  EXPECT_TRUE(report().starts_with(piece(0) + piece(1) + "1" + piece(2) + "1" + piece(3)));
  EXPECT_NE(report().find(row("Search.com", "0")), std::string::npos);
}

TEST_F(ReportTest, WithoutDomainsTheSummaryIsFollowedByTheFooterAfterOnePause) {
  setEngines({"http://www.search.com/q?", "http://www.other.com/q?"});
  m().QueryCount = 4;
  seeReport();
  bool file = false, early = true, late = false;
  // With no domains there are no per-domain pauses. So the file already exists just after the 1000
  // ms tick, and the viewer's opening is bracketed by 1990 and 2010.
  sim->after(1010, [&] { file = exists(inProgram("report.htm")); });
  sim->after(1990, [&] { early = viewerOpen(); });
  sim->after(2010, [&] { late = viewerOpen(); });
  advance(3000);
  EXPECT_TRUE(file);
  EXPECT_FALSE(early);
  EXPECT_TRUE(late);
  EXPECT_EQ(report(), head("4", 2, 0) + foot());
}

TEST_F(ReportTest, WithoutEnginesEachDomainHasOnlyTheHeadingRow) {
  setDomains({"alpha.com", "beta.org"});
  seeReport();
  // 1300 ms covers the first tick plus two 100 ms domain pauses, which is enough for the file.
  advance(1300);
  EXPECT_EQ(report(), head("", 0, 2) + piece(4) + "alpha.com" + piece(5) + piece(9) + piece(4) +
                          "beta.org" + piece(5) + piece(9) + foot());
}

TEST_F(ReportTest, NamesAreWrittenAsTextNotMarkup) {
  setDomains({"<b>a&b\"c\".com"});
  setEngines({"http://www.x<y>&z\"q.com/s?q="});
  setCounters({{"1"}});
  seeReport();
  advance(3000);
  std::string page = report();
  // Angle brackets, ampersands and double quotes become entities, both in domain names and in row
  // labels built from engine URLs.
  EXPECT_NE(page.find(piece(4) + "&lt;b&gt;a&amp;b&quot;c&quot;.com" + piece(5)),
            std::string::npos);
  EXPECT_NE(page.find(row("X&lt;y&gt;&amp;z&quot;q.com", "1")), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
}

TEST_F(ReportTest, ReplacesAnEarlierReportWhole) {
  // An earlier, far longer file is replaced whole. None of its bytes survive past the new page.
  writeFile(inProgram("report.htm"), std::string(100000, 'x'));
  setDomains({"alpha.com"});
  // {{}} gives the single domain an empty counter list, which matches the zero engines set.
  setCounters({{}});
  seeReport();
  advance(3000);
  EXPECT_EQ(report(), head("", 0, 1) + piece(4) + "alpha.com" + piece(5) + piece(9) + foot());
}

TEST_F(ReportTest, WhatTheEngineCountsDuringTheBuildIsNotInThisReport) {
  twoByTwo();
  m().QueryCount = 20;
  seeReport();
  // The engine goes on counting during the pauses of the build.
  sim->after(1050, [this] {
    forms().Operating().TrackBox(1).setList(0, "13");
    m().QueryCount = 21;
  });
  advance(3000);
  // The page still shows 20 and 12, so the build has taken its values no later than 1050 ms. The
  // engine's own list keeps the new count.
  EXPECT_TRUE(report().starts_with(head("20", 2, 2)));
  EXPECT_NE(report().find(piece(4) + "beta.org" + piece(5) + row("Search.com", "12")),
            std::string::npos);
  EXPECT_EQ(forms().Operating().TrackBox(1).List(0), "13");
}

// ---- the window's lifecycle ----

TEST_F(ReportTest, ClosedWhileWaitingWritesNothing) {
  twoByTwo();
  seeReport();
  // At 900 ms the first tick has not come yet. Closing here ends the build, so no file and no
  // viewer follow.
  advance(900);
  run([this] { forms().Report().close(); });
  advance(10000);
  EXPECT_FALSE(exists(inProgram("report.htm")));
  EXPECT_FALSE(viewerOpen());
}

TEST_F(ReportTest, ClosedDuringTheBuildStillWritesAndShows) {
  twoByTwo();
  seeReport();
  bool closed = false;
  sim->after(1050, [&] {  // in the pause before the first domain
    forms().Report().close();
    // The window is gone at once, yet the build that has already started still writes the file and
    // opens the viewer.
    closed = !reportOpen();
  });
  advance(3000);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(exists(inProgram("report.htm")));
  EXPECT_TRUE(viewerOpen());
  EXPECT_EQ(sim->navigations.size(), 1u);
}

TEST_F(ReportTest, ClosedDuringTheBuildAndOpenedAgainBuildsTwice) {
  twoByTwo();
  seeReport();
  sim->after(1500, [this] {  // in the pause before the hand-over
    forms().Report().close();
    forms().Report().Show();  // a new window, a new build
  });
  advance(5000);
  // The first build and the build of the new window each reach the viewer, one navigation apiece.
  EXPECT_EQ(sim->navigations.size(), 2u);
  EXPECT_FALSE(reportOpen());
  EXPECT_TRUE(failures.empty());
}

TEST_F(ReportTest, ASecondClickShowsTheSameWindowAndBuildsOnce) {
  twoByTwo();
  seeReport();
  Report* first = &forms().Report();
  Report* again = nullptr;
  Report* during = nullptr;
  sim->after(500, [&] {  // waiting
    forms().Report().Show();
    again = &forms().Report();
  });
  sim->after(1150, [&] {  // building: the timer ticks on during the pauses
    forms().Report().Show();
    during = &forms().Report();
  });
  advance(5000);
  // Show on an open window returns the same object and starts no second build, both while waiting
  // and while building.
  EXPECT_EQ(again, first);
  EXPECT_EQ(during, first);
  EXPECT_EQ(sim->navigations.size(), 1u);
  EXPECT_FALSE(reportOpen());
}

// One failing setup for the parameterised suite. what becomes the test-name suffix, and arrange
// fills the fixture.
struct FailureCase {
  const char* what;
  void (*arrange)(ReportFixture&);
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

// A counter that the engine window does not hold (the lists set without it) stops the build.
class ReportFailureTest : public ReportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReportFailureTest, LeavesTheWindowOpenAndBuildsNoMore) {
  // This earlier content must survive, which shows that a failed build writes no partial page.
  writeFile(inProgram("report.htm"), "earlier");
  GetParam().arrange(*this);
  seeReport();
  advance(10000);
  EXPECT_EQ(report(), "earlier");
  EXPECT_TRUE(reportOpen());
  EXPECT_FALSE(viewerOpen());
  EXPECT_EQ(failures.size(), 1u);
  // The failure is recorded in failures without showing any message box.
  EXPECT_TRUE(sim->boxes.empty());
  run([this] { forms().Report().close(); });
  EXPECT_FALSE(reportOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ReportFailureTest,
    ::testing::Values(
        FailureCase{"CounterMissing",
                    [](ReportFixture& t) {
                      t.setDomains({"alpha.com", "beta.org"});
                      t.setEngines({"http://www.search.com/q?", "http://www.other.com/q?"});
                      // beta.org holds one count for two engines.
                      t.setCounters({{"1", "2"}, {"3"}});
                    }},
        FailureCase{"DomainWithoutCounters",
                    [](ReportFixture& t) {
                      t.setDomains({"alpha.com", "beta.org"});
                      t.setEngines({"http://www.search.com/q?"});
                      // Two domains but only one counter list.
                      t.setCounters({{"1"}});
                    }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace pv::test
