// Dispatch rate, CPU and memory of the engine over the real browser engine, against a fast
// search engine on 127.0.0.1.
//   bench_dispatch [--seconds N] [--safe] [--navigations N]
// Prints: sends and their ratio to the pacing limit (one per 1.1 s, 3.1 s in safe mode), the CPU
// of this process over the run, and the memory of the process tree (this process and every
// browser process under it) with 5 and 20 browsers and over N direct navigations.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "DirectLoads.h"
#include "EngineProgram.h"
#include "LoopbackHttp.h"
#include "ProcessTree.h"
#include "platform/qt/QtRuntime.h"

namespace {

namespace fs = std::filesystem;

using pv::bench::LoopbackHttp;
using pv::bench::navigateDirectly;
using pv::bench::ProcessTree;
double cpuSeconds() { return ProcessTree::cpuSeconds(); }

struct Memory {
  int processes = 0;
  long rssKb = 0, pssKb = 0, uiPssKb = 0;
};
Memory measure() {
  ProcessTree::Memory tree = ProcessTree::memory();
  return {tree.processes, tree.rssKb, tree.pssKb, ProcessTree::pssKbOf(getpid())};
}
void print(const char* what, const Memory& m) {
  std::printf("%-36s %3d processes  PSS %7.1f MiB (UI %6.1f)  RSS %7.1f MiB\n", what,
              m.processes, m.pssKb / 1024.0, m.uiPssKb / 1024.0, m.rssKb / 1024.0);
}

void wait(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  bool safe = false;
  int navigations = 1000;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--safe")) safe = true;
    else if (!std::strcmp(argv[i], "--navigations") && i + 1 < argc) navigations = std::atoi(argv[++i]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pv::QtRuntime::prepareProcess();
  QApplication app(argc, argv);

  fs::path folder = fs::temp_directory_path() / ("pv-bench-" + std::to_string(getpid()));
  fs::create_directories(folder / "bench");
  // Answers every request at once with a small page; counts the searches.
  int searches = 0;
  LoopbackHttp server([&searches](QTcpSocket* s, const QByteArray& head) {
    if (head.startsWith("GET /search")) ++searches;
    LoopbackHttp::reply(s, 200, "<html><body><p>results</p></body></html>");
  });
  const std::string prefix = server.url("/search?q=");
  {
    std::ofstream(folder / "bench/a0.dat", std::ios::binary) << "red\r\nshoes\r\nboots\r\n";
  }

  int rc = 0;
  {
    pv::bench::EngineProgram engine(folder.string(), prefix);
    pv::Operating& op = engine.op;
    op.Threads.setText("4");  // five browsers in service
    if (safe) {  // ticked without its help box, which would wait for a click
      auto help = std::move(op.Check1.Click);
      op.Check1.Click = nullptr;
      op.Check1.setValue(1);
      op.Check1.Click = std::move(help);
    }

    // ---- dispatch rate and CPU ----
    QTimer::singleShot(0, [&] { op.Image3.click(); });
    // Measure from the first send, when the queues are stocked.
    QElapsedTimer clock;
    clock.start();
    while (searches == 0 && clock.elapsed() < 30000) wait(0.05);
    const int first = searches;
    const double cpu0 = cpuSeconds();
    clock.restart();
    wait(seconds);
    const double wall = clock.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpu0;
    const int sends = searches - first;
    const double limit = wall / (safe ? 3.1 : 1.1);
    std::printf("sends in %.1f s: %d (pacing limit %.1f), ratio %.3f\n", wall, sends, limit,
                sends / limit);
    std::printf("UI process CPU: %.2f s over %.1f s = %.2f%% of one core\n", cpu, wall,
                100 * cpu / wall);
    print("after the run, 5 in service", measure());
    if (sends / limit < 0.95 || 100 * cpu / wall >= 5) rc = 1;

    // ---- memory: 5 browsers, growth over direct navigations, 20 browsers ----
    op.Image4.click();
    wait(4);  // a dispatch that waited has sent
    navigateDirectly(op, prefix + "warm+", 5, 5);
    wait(1);
    Memory five = measure();
    print("5 browsers, each loaded", five);
    // Two rounds: the second shows whether the growth of the first levels off.
    Memory before = five;
    for (int round = 1; round <= 2; ++round) {
      navigateDirectly(op, prefix + "nav" + std::to_string(round) + "+", 5, navigations);
      wait(2);
      Memory after = measure();
      char what[64];
      std::snprintf(what, sizeof what, "5 browsers after %d navigations", round * navigations);
      print(what, after);
      std::printf("  growth over these %d: PSS %+.1f MiB (UI %+.1f), RSS %+.1f MiB\n", navigations,
                  (after.pssKb - before.pssKb) / 1024.0, (after.uiPssKb - before.uiPssKb) / 1024.0,
                  (after.rssKb - before.rssKb) / 1024.0);
      before = after;
    }
    op.Threads.setText("19");
    op.CheckThreads();
    navigateDirectly(op, prefix + "twenty+", 20, 20);
    wait(1);
    print("20 browsers, each loaded", measure());
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return rc;
}
