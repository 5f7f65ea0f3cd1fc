// What every window does as a window: it comes to the front at each showing, and a new size
// leaves its controls where they are (the report viewer, which fits its browser, has its own
// tests).
#include <gtest/gtest.h>

#include <functional>

#include "engine/Operating.h"
#include "report/Report.h"
#include "setup/Domain.h"
#include "setup/Keywords.h"
#include "setup/SearchEngines.h"
#include "support/SimProgram.h"
#include "workspace/Menu.h"
#include "workspace/Splash.h"
#include "workspace/TOS.h"
#include "workspace/Welcome.h"

namespace pv::test {
namespace {

class WindowsTest : public SimProgram {
 protected:
  WindowsTest() {
    m().ProjectName = "proj";
    makeFolder(folder / "proj");
  }
  void show(Window& w) {
    run([&] { w.Show(); });
  }
};

TEST_F(WindowsTest, ANewSizeLeavesEveryControlInPlace) {
  const std::function<Window&(Forms&)> windows[] = {
      [](Forms& f) -> Window& { return f.Welcome(); },
      [](Forms& f) -> Window& { return f.Splash(); },
      [](Forms& f) -> Window& { return f.Menu(); },
      [](Forms& f) -> Window& { return f.TOS(); },
      [](Forms& f) -> Window& { return f.Domain(); },
      [](Forms& f) -> Window& { return f.Keywords(); },
      [](Forms& f) -> Window& { return f.SearchEngines(); },
      [](Forms& f) -> Window& { return f.Operating(); },
      [](Forms& f) -> Window& { return f.Report(); },
  };
  using Place = std::tuple<std::string, int, int, int, int, int>;
  auto places = [](const Window& w) {
    std::vector<Place> out;
    for (const Control* c : w.controls())
      out.emplace_back(c->name(), c->index(), c->place().left, c->place().top, c->place().width,
                       c->place().height);
    return out;
  };
  for (const auto& get : windows) {
    Window& w = get(forms());
    SCOPED_TRACE(w.name());
    show(w);
    const std::vector<Place> designed = places(w);
    const int width = w.Width(), height = w.Height();
    struct {
      int width, height;
      WindowState state;
    } sizes[] = {{width * 2, height + 3000, WindowState::Normal},
                 {width / 2, height / 3, WindowState::Normal},
                 {28920, 16440, WindowState::Maximised},
                 {2400, 600, WindowState::Minimised},
                 {width, height, WindowState::Normal}};
    for (const auto& s : sizes) {
      w.resized(s.width, s.height, s.state);
      EXPECT_EQ(w.windowState(), s.state);
      EXPECT_EQ(places(w), designed);
    }
  }
  EXPECT_TRUE(failures.empty());
}

TEST_F(WindowsTest, EveryShowingBringsTheWindowToTheFront) {
  Menu& menu = forms().Menu();
  Domain& domain = forms().Domain();
  show(menu);
  show(domain);
  EXPECT_EQ(sim->front(), &domain);
  show(menu);  // visible already
  EXPECT_EQ(sim->front(), &menu);
  EXPECT_EQ(sim->stacking(), (std::vector<const Window*>{&domain, &menu}));
  sim->activate(domain);  // the user clicks on it
  EXPECT_EQ(sim->front(), &domain);
  run([&] { domain.Hide(); });
  EXPECT_EQ(sim->front(), &menu);
  sim->activate(domain);  // hidden: nothing to click on
  EXPECT_EQ(sim->front(), &menu);

  TOS& tos = forms().TOS();
  show(tos);
  EXPECT_EQ(sim->front(), &tos);
  run([&] { tos.Command1.click(); });
  EXPECT_EQ(sim->stacking(), (std::vector<const Window*>{&menu}));
}

}  // namespace
}  // namespace pv::test
