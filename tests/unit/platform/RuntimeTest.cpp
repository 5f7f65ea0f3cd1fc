// The sim backend's event loop: timers that never re-enter, pauses, the dispatch point, boxes.
#include <gtest/gtest.h>

#include "common/Form.h"
#include "support/SimProgram.h"

namespace pv::test {
namespace {

class Probe : public Window {
 public:
  explicit Probe(Runtime& rt) : Window(rt, WindowDesign{.name = "Probe", .clientWidth = 1000, .clientHeight = 1000}) {}
  Timer slow{*this, "slow", 100, false};
  Timer other{*this, "other", 100, false};
  CommandButton button{*this, "button", {0, 0, 100, 100}, "Go"};
  ListBox list{*this, "list", {0, 0, 100, 100}};
};

class RuntimeTest : public SimProgram {
 protected:
  Probe w{*sim};
};

TEST_F(RuntimeTest, TimerWaitingInPauseStartsNothingUntilItsHandlerEnds) {
  int runs = 0, otherRuns = 0, clicks = 0;
  std::vector<double> starts;
  w.slow.OnTimer = [&] {
    ++runs;
    starts.push_back(sim->now());
    m().Pause(1);
  };
  w.other.OnTimer = [&] { ++otherRuns; };
  w.button.Click = [&] { ++clicks; };
  w.Show();
  w.slow.setTimerEnabled(true);
  w.other.setTimerEnabled(true);
  sim->after(550, [&] { w.button.click(); });
  advance(1150);
  // First run at 0.1 s waits until 1.1 s; the ticks due meanwhile start nothing.
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(clicks, 1);            // a click runs inside the pause
  EXPECT_GE(otherRuns, 10);        // so do another timer's ticks
  advance(100);                    // the next tick after the handler ended runs it again
  EXPECT_EQ(runs, 2);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[1], 1.2, 1e-6);
}

TEST_F(RuntimeTest, FailingHandlerStopsThereAndTheProgramGoesOn) {
  int after = 0, clicks = 0;
  w.button.Click = [&] {
    ++clicks;
    w.list.List(3);  // no such item: a run-time failure
    ++after;
  };
  w.Show();
  w.button.click();
  w.button.click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(failures.size(), 2u);
}

TEST_F(RuntimeTest, SelectionFromCodeRaisesClickOnlyWhenItChanges) {
  int clicks = 0;
  w.list.Click = [&] { ++clicks; };
  w.Show();
  w.list.AddItem("a");
  w.list.AddItem("b");
  w.list.setListIndex(1);
  w.list.setListIndex(1);
  EXPECT_EQ(clicks, 1);
  w.list.select(1);  // a user's click on the selected item raises it again
  EXPECT_EQ(clicks, 2);
  EXPECT_THROW(w.list.setListIndex(2), std::out_of_range);
}

TEST_F(RuntimeTest, NestedPausesUnwindLikeAStack) {
  std::vector<std::string> order;
  w.button.Click = [&] {
    order.push_back("inner start");
    m().Pause(2);
    order.push_back("inner end");
  };
  w.slow.OnTimer = [&] {
    w.slow.setTimerEnabled(false);
    order.push_back("outer start");
    sim->after(100, [&] { w.button.click(); });
    m().Pause(0.5);
    order.push_back("outer end");
  };
  w.Show();
  w.slow.setTimerEnabled(true);
  advance(5000);
  EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RuntimeTest, EndStopsEverythingAtOnce) {
  int ticks = 0, afterEnd = 0;
  w.slow.OnTimer = [&] { ++ticks; };
  w.button.Click = [&] {
    sim->End();
    ++afterEnd;
  };
  w.Show();
  w.slow.setTimerEnabled(true);
  advance(250);
  w.button.click();
  advance(1000);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(afterEnd, 0);
  EXPECT_TRUE(sim->ended());
}

}  // namespace
}  // namespace pv::test
