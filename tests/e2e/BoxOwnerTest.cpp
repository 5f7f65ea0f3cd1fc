// A box outlives neither more nor less than its owner window: a window unloaded while a box is
// open, or just before a box opens, never takes the box's memory with it.
#include <gtest/gtest.h>

#include <QTest>

#include "BoxAnswerer.h"
#include "platform/qt/QtRuntime.h"

namespace pv::test {
namespace {

class Owner : public Window {
 public:
  explicit Owner(Runtime& rt)
      : Window(rt, WindowDesign{.name = "Owner", .clientWidth = 4000, .clientHeight = 3000}) {}
  Timer timer{*this, "Timer1", 300, false};
};

TEST(BoxOwnerTest, BoxesSurviveTheUnloadOfTheirWindow) {
  QtRuntime rt;
  rt.endHook = [] {};

  // Unloaded by its own timer while its box waits for an answer: the box goes, the call returns.
  Owner first(rt);
  first.timer.OnTimer = [&] { first.Unload(); };
  first.Show();
  first.timer.setTimerEnabled(true);
  EXPECT_EQ(rt.MsgBox("Wait", MsgButtons::YesNo, MsgIcon::None, "Help", MsgResult::Yes),
            MsgResult::No);
  EXPECT_FALSE(first.loaded());

  // Unloaded just before a box opens, its widget still on its way out: the box is answered.
  Owner second(rt);
  second.Show();
  second.Unload();
  BoxAnswerer boxes;
  boxes.type("Name Your Project", "Orchard");
  EXPECT_EQ(rt.InputBox("Name?", "Name Your Project", ""), "Orchard");
  EXPECT_TRUE(boxes.unexpected.empty());
}

}  // namespace
}  // namespace pv::test
