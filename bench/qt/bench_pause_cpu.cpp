// CPU time of the user-interface process over a 10-second pause in the Qt backend, with a window
// shown: a pause must wait for events, not spin. Target: under 5% of one core.
#include <sys/resource.h>

#include <QApplication>
#include <cstdio>

#include "platform/qt/QtRuntime.h"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

class Shown : public pv::Window {
 public:
  explicit Shown(pv::Runtime& rt)
      : Window(rt, pv::WindowDesign{.name = "Shown", .clientWidth = 8385, .clientHeight = 4995,
                                    .background = pv::kSkinBackground}) {}
  pv::Label status{*this, "Label1", {120, 120, 4000, 300}, "Waiting"};
  pv::ListBox list{*this, "List1", {120, 600, 3000, 2000}};
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pv::QtRuntime::prepareProcess();
  QApplication app(argc, argv);
  pv::QtRuntime rt;
  Shown w(rt);
  w.Show();
  constexpr double kSeconds = 10;
  double cpu0 = cpuSeconds(), wall0 = rt.steadySeconds();
  rt.dispatch([&] { rt.wait(kSeconds); });
  double cpu = cpuSeconds() - cpu0, wall = rt.steadySeconds() - wall0;
  double percent = 100.0 * cpu / wall;
  std::printf("pause %.1f s (wall %.3f s): CPU %.1f ms = %.2f%% of one core (target < 5%%) %s\n",
              kSeconds, wall, cpu * 1000, percent, percent < 5 ? "OK" : "OVER");
  return 0;
}
