/*
 * Checks the viewer window that shows report.htm. One part is how its browser control is sized
 * from the window. The other is how a later report reuses, recreates or replaces the viewer.
 * Sizing is driven through resized, the lifecycle through ReportFixture's seeReport and simulated
 * clock, and renderer ends through the simulated browser, with message boxes answered ahead of
 * time via answer.
 */
#include <gtest/gtest.h>

#include "ReportFixture.h"

namespace pv::test {
namespace {

using ReportViewTest = ReportFixture;

struct Size {
  int width, height;
  bool operator==(const Size&) const = default;
};

// Packs the control's current width and height into one comparable value.
Size BrowserSize(ReportView& v) {
  return {v.Web.Width(), v.Web.Height()};
}

TEST_F(ReportViewTest, TheBrowserFollowsTheWindowLessItsMargins) {
  run([this] { forms().ReportView().Show(); });
  ReportView& v = forms().ReportView();
  // At the first showing the design size gives way to the rule.
  EXPECT_EQ(BrowserSize(v), (Size{v.Width() - 500, v.Height() - 1200}));
  EXPECT_EQ(v.Web.place().left, 120);
  EXPECT_EQ(v.Web.place().top, 120);
  EXPECT_FALSE(v.Web.releasesFinishedPages);  // the user is looking at it

  struct Case {
    const char* what;
    int width, height;
    WindowState state;
    Size browser;
  } cases[] = {
      {"enlarged", 12000, 9000, WindowState::Normal, {11500, 7800}},
      {"too low", 6000, 1100, WindowState::Normal, {5500, 0}},
      {"too narrow", 400, 5000, WindowState::Normal, {0, 3800}},
      {"at the margins", 500, 1200, WindowState::Normal, {0, 0}},
      {"restored", 8415, 6855, WindowState::Normal, {7915, 5655}},
      {"minimised", 8415, 6855, WindowState::Minimised, {0, 0}},
      {"restored again", 8415, 6855, WindowState::Normal, {7915, 5655}},
      {"maximised", 28920, 16440, WindowState::Maximised, {28420, 15240}},
  };
  // The browser is the window less 500 across and 1200 down, placed at 120, 120. A negative result
  // becomes 0, and a minimised window gives 0 by 0. For example, 12000 by 9000 gives 11500 by
  // 7800, and 6000 by 1100 gives 5500 by 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    v.resized(c.width, c.height, c.state);
    EXPECT_EQ(BrowserSize(v), c.browser);
    EXPECT_EQ(v.Web.place().left, 120);
    EXPECT_EQ(v.Web.place().top, 120);
  }
}

class ReportViewLifecycleTest : public ReportFixture {
 protected:
  // Three simulated seconds cover a one-domain build and the one-second hand-over, so the viewer
  // has been sent the file by the time this returns.
  void reportAndWait() {
    seeReport();
    advance(3000);
  }
};

TEST_F(ReportViewLifecycleTest, ASecondReportIsShownInTheOpenViewer) {
  setDomains({"alpha.com"});
  reportAndWait();
  ReportView* first = &forms().ReportView();
  first->resized(5000, 4000, WindowState::Normal);
  first->Hide();  // as if covered; the next report brings it back

  reportAndWait();
  EXPECT_EQ(&forms().ReportView(), first);
  EXPECT_TRUE(first->visible());
  // 5000 by 4000 less the margins is 4500 by 2800. The second report keeps that size instead of
  // going back to the design size.
  EXPECT_EQ(BrowserSize(*first), (Size{4500, 2800})) << "the user's size stays";
  ASSERT_EQ(sim->navigations.size(), 2u);
  EXPECT_EQ(sim->navigations[1].second, inProgram("report.htm"));
}

TEST_F(ReportViewLifecycleTest, AClosedViewerIsCreatedAnewAtTheNextReport) {
  setDomains({"alpha.com"});
  reportAndWait();
  ReportView& old = forms().ReportView();
  old.resized(5000, 4000, WindowState::Normal);
  run([&] { EXPECT_TRUE(old.close()); });
  EXPECT_FALSE(viewerOpen());

  reportAndWait();
  ReportView& fresh = forms().ReportView();
  EXPECT_TRUE(fresh.visible());
  EXPECT_EQ(fresh.caption(), "Pellorvane SEO Professional Edition");
  // The closed window's 5000 by 4000 is not carried over; only the margin rule applies to the new
  // window's own size.
  EXPECT_EQ(BrowserSize(fresh), (Size{fresh.Width() - 500, fresh.Height() - 1200}))
      << "the new window starts from its design size";
  ASSERT_EQ(sim->navigations.size(), 2u);
  EXPECT_EQ(sim->navigations[1].second, inProgram("report.htm"));
}

TEST_F(ReportViewLifecycleTest, APageThatCannotBeShownClosesTheViewerAndIsToldOnce) {
  setDomains({"alpha.com"});
  // Every box ends with this same sentence naming the saved file.
  const std::string saved = " The report is saved as " + inProgram("report.htm") + ".";
  using Cause = RendererEnd::Cause;
  struct Case {
    RendererEnd end;
    std::string reason;
  } cases[] = {
      {{Cause::OutOfMemory, 5}, "the browser engine ran out of memory"},
      {{Cause::Crashed, 11}, "the browser engine's page process crashed (signal 11)"},
      {{Cause::Killed, 9},
       "the browser engine's page process was killed (by the system when memory runs out, or by "
       "another program)"},
      {{Cause::Exited, 0}, "the browser engine's page process ended"},
      {{Cause::Exited, 3}, "the browser engine's page process ended with exit status 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    reportAndWait();
    ASSERT_TRUE(viewerOpen());
    const std::string page = report();
    ASSERT_FALSE(sim->browsers().empty());
    SimBrowser& viewer = *sim->browsers().back();
    ASSERT_EQ(&viewer.control(), &forms().ReportView().Web);
    const std::size_t before = sim->boxes.size();
    // The OK is queued before the renderer ends, because the box comes up from within
    // rendererEnded.
    answer(MsgResult::OK);
    viewer.rendererEnded(c.end);
    ASSERT_EQ(sim->boxes.size(), before + 1);
    const BoxRecord& box = lastBox();
    EXPECT_EQ(box.text, "report.htm could not be shown: " + c.reason + "." + saved);
    EXPECT_EQ(box.title, "Pellorvane SEO Professional Edition");
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    EXPECT_FALSE(viewerOpen()) << "no blank viewer stays";
    // The file keeps the page as written; only the viewer goes.
    EXPECT_EQ(report(), page);
    advance(5000);
    // Five more seconds bring no second box, so each renderer end is told exactly once.
    EXPECT_EQ(sim->boxes.size(), before + 1);
  }
  // The next report opens a new viewer on the file.
  const std::size_t sent = sim->navigations.size();
  reportAndWait();
  EXPECT_TRUE(viewerOpen() && forms().ReportView().visible());
  ASSERT_EQ(sim->navigations.size(), sent + 1);
  EXPECT_EQ(sim->navigations.back().second, inProgram("report.htm"));
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace pv::test
