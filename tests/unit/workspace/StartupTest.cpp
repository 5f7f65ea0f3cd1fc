// Start-up: the start window stays hidden, the splash holds for 1500 ms, then the menu.
#include <gtest/gtest.h>

#include "WorkspaceFixture.h"
#include "workspace/Splash.h"
#include "workspace/Welcome.h"

namespace pv::test {
namespace {

class StartupTest : public WorkspaceFixture {};

TEST_F(StartupTest, OnlyTheSplashUntilItsTickThenOnlyTheMenu) {
  int welcomeShown = 0;
  // The start window is loaded but never shown, so this counter must still be zero at the end. The
  // hook is set through forms() before the reference is taken, and both reach the same Welcome.
  forms().Welcome().Activate = [&] { ++welcomeShown; };
  Welcome& welcome = forms().Welcome();
  Splash& splash = forms().Splash();

  program->Start();
  EXPECT_TRUE(welcome.loaded());
  EXPECT_FALSE(welcome.visible());
  EXPECT_TRUE(splash.visible());
  EXPECT_FALSE(forms().isLoaded("Menu"));

  // Neither a close request nor a click moves the splash on.
  sim->after(200, [&] { splash.close(); });
  sim->after(900, [&] { splash.Image1.click(); });
  // One millisecond short of the 1500 ms hold. The single advance(1) below crosses it, so the menu
  // must appear exactly at 1500 ms.
  advance(1499);
  EXPECT_TRUE(splash.loaded());
  EXPECT_TRUE(splash.visible());
  EXPECT_FALSE(forms().isLoaded("Menu"));

  advance(1);
  Menu& menu = forms().Menu();
  EXPECT_TRUE(menu.visible());
  EXPECT_FALSE(splash.visible());
  EXPECT_TRUE(splash.loaded());
  // The splash stays loaded but hidden. Its timer is off, so it cannot fire again and bring back a
  // second menu.
  EXPECT_FALSE(splash.Timer1.timerEnabled());
  EXPECT_FALSE(welcome.visible());
  EXPECT_EQ(welcomeShown, 0);
  for (const Window* w : std::initializer_list<const Window*>{&welcome, &splash, &menu})
    EXPECT_EQ(w->caption(), kTitle) << w->name();
  EXPECT_TRUE(failures.empty());
}

TEST_F(StartupTest, SplashNeverReturnsAndTheMenuComesBackAsLeft) {
  int splashShown = 0;
  forms().Splash().Activate = [&] { ++splashShown; };
  Menu& menu = startWith({"alpha"});
  Welcome& welcome = forms().Welcome();
  // Only "alpha" existed when the menu was built. The final list of {"Alpha"} shows that the round
  // trips never reread the program folder.
  makeFolder(folder / "later");  // not seen: going back and forth rebuilds nothing

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    menu.Image4.click();
    EXPECT_TRUE(welcome.visible());
    EXPECT_FALSE(menu.visible());
    (round % 2 ? welcome.Image5 : welcome.Image4).click();
    EXPECT_TRUE(menu.visible());
    EXPECT_FALSE(welcome.visible());
    // Each round waits 2000 ms, well past the splash's 1500 ms. splashShown staying at 1 proves
    // the splash never comes back after the first start.
    advance(2000);
  }
  EXPECT_EQ(menu.List1.items(), std::vector<std::string>{"Alpha"});
  EXPECT_EQ(menu.List1.ListIndex(), 0);
  EXPECT_EQ(splashShown, 1);
  EXPECT_FALSE(forms().Splash().visible());
  EXPECT_EQ(welcome.caption(), kTitle);
}

TEST_F(StartupTest, ClosingTheStartWindowOrTheMenuAsksToExit) {
  Menu& menu = startWith();
  Welcome& welcome = forms().Welcome();
  menu.Image4.click();

  // Answering No keeps the program running, so close() returns false. The menu was already hidden
  // by the Image4 click. Welcome stays visible, and the two boxes counted are one from each close.
  answer(MsgResult::No);
  EXPECT_FALSE(menu.close());
  EXPECT_FALSE(menu.visible());
  answer(MsgResult::No);
  EXPECT_FALSE(welcome.close());
  EXPECT_TRUE(welcome.visible());
  ASSERT_EQ(sim->boxes.size(), 2u);
  EXPECT_EQ(lastBox().title, "Exit This Software?");

  answer(MsgResult::Yes);
  // Yes is answered this time. run() lets the close finish ending the program, which sets
  // endCalled.
  run([&] { welcome.close(); });
  EXPECT_TRUE(sim->endCalled);
}

}  // namespace
}  // namespace pv::test
