// The browser pool against a search engine on 127.0.0.1 (a process of its own, outside the
// figures) whose page is shaped like a real results page: about 0.8 MB of HTML with a style sheet
// of 400 classes, 1,500 result blocks, a script that builds 20,000 objects and 2,000 nodes, a
// request every 500 ms and a refresh after 2 s.
//   bench_pages [--paced-seconds N] [--loads N]          (240 s and 1,000 loads by default)
// Runs itself twice, each time in a process of its own: with the browsers as they used to be (each
// page made when its view is shown, and kept) and with them giving the pages back; prints the figures
// side by side: memory (PSS of the process tree) paced with 20 browsers in service and in bursts
// of direct loads with 20 and 51 browsers, the requests and the CPU of the tree in the 60 s after
// Stop, the dispatch rate over the first 120 s and the CPU of the UI process while running.
//   bench_pages --mode kept|released ...                 one of the two, figures as "= key value"
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildRuns.h"
#include "DirectLoads.h"
#include "EngineProgram.h"
#include "ForkedServer.h"
#include "LoopbackHttp.h"
#include "ProcessTree.h"
#include "platform/qt/QtRuntime.h"

namespace {

namespace fs = std::filesystem;
using pv::bench::figure;
using pv::bench::LoopbackHttp;
using pv::bench::navigateDirectly;
using pv::bench::ProcessTree;
using pv::bench::wait;

QByteArray resultsPage() {
  QByteArray style;
  for (int c = 0; c < 400; ++c)
    style += ".c" + QByteArray::number(c) + "{color:#" + QByteArray::number(0x102030 + c * 97, 16) +
             ";margin:" + QByteArray::number(c % 7) +
             "px 2px;padding:3px;font-size:" + QByteArray::number(11 + c % 6) +
             "px;line-height:1.4;border-left:1px solid #ddd}\n";
  QByteArray blocks;
  for (int i = 0; i < 1500; ++i) {
    const QByteArray n = QByteArray::number(i);
    blocks += "<div class='r c" + QByteArray::number(i % 400) + "'><h3><a href='http://site" + n +
              ".test/page/" + n + "'>Result " + n +
              ": red shoes and leather boots on sale</a></h3>"
              "<div class='u'>site" +
              n + ".test &rsaquo; page &rsaquo; " + n + "</div><p class='s'>" +
              QByteArray(
                  "Snippet of the page with the words that were searched for, cut to a line "
                  "or two as a search engine shows it, and a date and some more words. ")
                  .repeated(2) +
              "</p></div>\n";
  }
  return "<!DOCTYPE html><html><head><meta charset='utf-8'>"
         "<meta http-equiv='refresh' content='2'><title>results</title><style>" +
         style + "</style></head><body><div id='results'>" + blocks +
         "</div><div id='more'></div><script>"
         "var keep = [];"
         "for (var i = 0; i < 20000; i++) keep.push({id: i, name: 'r' + i, score: i / 2, tags: "
         "['a', 'b']});"
         "var more = document.getElementById('more');"
         "for (var j = 0; j < 2000; j++) { var d = document.createElement('div');"
         "  d.className = 'c' + (j % 400); d.textContent = 'node ' + j; more.appendChild(d); }"
         "var n = 0; setInterval(function () { fetch('/beacon?' + (++n), {cache: 'no-store'}); }, "
         "500);"
         "</script></body></html>";
}

// Answers searches with the results page and beacons with no content; counts every request.
class SearchEngine {
 public:
  SearchEngine()
      : server_([](Shared& shared) {
          // Made in the server's process, and kept as long as it runs.
          const QByteArray page = resultsPage();
          auto* http = new LoopbackHttp([figures = &shared, page](QTcpSocket* s, const QByteArray& head) {
            ++figures->requests;
            if (head.startsWith("GET /search"))
              LoopbackHttp::reply(s, 200, page);
            else
              LoopbackHttp::reply(s, 204, {});
          });
          shared.pageBytes = page.size();
          shared.port = http->port();
        }) {}
  std::string prefix() const { return server_.url("/search?q="); }
  long requests() const { return server_.figures().requests.load(); }
  long pageBytes() const { return server_.figures().pageBytes.load(); }

 private:
  struct Shared {
    std::atomic<int> port{0};
    std::atomic<long> requests{0};
    std::atomic<long> pageBytes{0};
  };
  pv::bench::ForkedServer<Shared> server_;
};

double mib(long kb) {
  return kb / 1024.0;
}

// The largest PSS of the tree, sampled every second while it runs. Reading /proc costs this
// process CPU time of its own, which it keeps apart from the program's.
class PeakMemory {
 public:
  PeakMemory() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { sample(); });
    timer_.start(1000);
  }
  long sample() {
    const double cpu = ProcessTree::cpuSeconds();
    const long now = ProcessTree::memory().pssKb;
    peakKb = std::max(peakKb, now);
    ownCpuSeconds += ProcessTree::cpuSeconds() - cpu;
    return now;
  }
  long peakKb = 0;
  double ownCpuSeconds = 0;

 private:
  QTimer timer_;
};

int runOne(int argc, char** argv, bool keep, double pacedSeconds, int loads) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  SearchEngine server;  // forked before any thread of this process starts
  pv::QtRuntime::prepareProcess();
  QApplication app(argc, argv);
  const fs::path folder = fs::temp_directory_path() / ("pv-pages-" + std::to_string(getpid()));
  fs::create_directories(folder / "bench");
  std::ofstream(folder / "bench/a0.dat", std::ios::binary)
      << "red\r\nshoes\r\nboots\r\nleather\r\n";
  std::printf("  %s pages, results page %.2f MB\n", keep ? "kept" : "released",
              server.pageBytes() / 1e6);
  {
    pv::bench::EngineProgram engine(folder.string(), server.prefix(), keep);
    pv::Program& program = engine.program;
    pv::Operating& op = engine.op;
    auto sent = [&] {
      return long(program.module.QueryCount.value_or(0)) - op.ReadyToRoll.ListCount();
    };

    // ---- paced: 20 browsers in service, Start, sending ----
    op.Threads.setText("19");
    PeakMemory peak;
    QTimer::singleShot(0, [&] { op.Image3.click(); });
    QElapsedTimer clock;
    clock.start();
    while (sent() == 0 && clock.elapsed() < 30000) wait(0.05);
    const long first = sent();
    const double ui0 = ProcessTree::cpuSeconds() - peak.ownCpuSeconds;
    clock.restart();
    wait(std::min(120.0, pacedSeconds));
    const double rateWall = clock.elapsed() / 1000.0;
    figure("rate", (sent() - first) / (rateWall / 1.1));
    if (pacedSeconds > 120) wait(pacedSeconds - 120);
    const double wall = clock.elapsed() / 1000.0;
    figure("ui_cpu_running", 100 * (ProcessTree::cpuSeconds() - peak.ownCpuSeconds - ui0) / wall);
    figure("paced_pss", mib(peak.sample()));
    figure("paced_peak", mib(peak.peakKb));
    figure("paced_processes", ProcessTree::memory().processes);

    // ---- Stop: what reaches the server and the CPU of the tree, once the last send is in ----
    op.Image4.click();
    while (op.MainRun.running()) wait(0.1);
    wait(4);
    const long requests0 = server.requests();
    const auto cpu0 = ProcessTree::cpuByProcess();
    const double own0 = peak.ownCpuSeconds;
    wait(60);
    figure("stopped_requests", server.requests() - requests0);
    const double tree = ProcessTree::cpuSecondsBetween(cpu0, ProcessTree::cpuByProcess());
    figure("stopped_tree_cpu", 100 * (tree - (peak.ownCpuSeconds - own0)) / 60);

    // ---- bursts: 20 browsers sent straight to the server, then more loads ----
    navigateDirectly(op, server.prefix() + "first+", 20, 20);
    wait(5);  // the renderers of released pages have gone
    const long once = peak.sample();
    figure("burst20_once", mib(once));
    peak.peakKb = 0;
    long previous = 0;
    for (int round = 1; round <= 2; ++round) {
      navigateDirectly(op, server.prefix() + "round" + std::to_string(round) + "+", 20, loads);
      wait(5);  // the renderers of released pages have gone
      const long now = peak.sample();
      figure(round == 1 ? "burst20_after_first" : "burst20_after_second", mib(now));
      if (round == 2) figure("burst20_growth_percent", 100.0 * (now - previous) / previous);
      previous = now;
    }
    figure("burst20_peak", mib(peak.peakKb));

    // ---- 51 browsers, the pool's bound ----
    {  // typed without the caution box above 40, which would wait for a click
      auto caution = std::move(op.Threads.Change);
      op.Threads.Change = nullptr;
      op.Threads.setText("50");
      op.Threads.Change = std::move(caution);
    }
    op.CheckThreads();
    peak.peakKb = 0;
    navigateDirectly(op, server.prefix() + "all+", 51, loads);
    wait(5);  // the renderers of released pages have gone
    figure("burst51_after", mib(peak.sample()));
    figure("burst51_peak", mib(peak.peakKb));
    figure("burst51_processes", ProcessTree::memory().processes);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}

struct Row {
  const char* key;
  const char* what;
  const char* bound;
};
const Row kRows[] = {
    {"paced_pss", "paced 20 browsers, PSS at the end (MiB)", "<= 450"},
    {"paced_peak", "paced 20 browsers, largest PSS (MiB)", ""},
    {"paced_processes", "paced 20 browsers, processes", ""},
    {"rate", "dispatch rate over 120 s (of 1 per 1.1 s)", ">= 0.98"},
    {"ui_cpu_running", "UI process CPU while running (% core)", "< 3"},
    {"stopped_requests", "requests in the 60 s after Stop", "0"},
    {"stopped_tree_cpu", "tree CPU while stopped (% core)", "< 2"},
    {"burst20_once", "burst 20, one load each (MiB)", ""},
    {"burst20_after_first", "burst 20, after 1,000 more loads (MiB)", "<= 800"},
    {"burst20_after_second", "burst 20, after 2,000 more loads (MiB)", ""},
    {"burst20_growth_percent", "growth second 1,000 over first (%)", "< 5"},
    {"burst20_peak", "burst 20, largest PSS while loading (MiB)", ""},
    {"burst51_after", "51 browsers after 1,000 loads (MiB)", "<= 1536"},
    {"burst51_peak", "51 browsers, largest PSS while loading (MiB)", ""},
    {"burst51_processes", "51 browsers, processes after the loads", ""},
};

// Runs this program once per mode and gathers the "= key value" lines of each.
int runBoth(const char* self, const std::string& options) {
  std::map<std::string, std::map<std::string, double>> figures;
  for (const char* mode : {"kept", "released"}) {
    pv::bench::runChild(std::string(self) + " --mode " + mode + options, figures[mode]);
  }
  std::printf("\n%-46s %12s %12s %10s\n", "figure", "kept pages", "released", "bound");
  for (const Row& r : kRows) {
    auto cell = [&](const char* mode) {
      auto& f = figures[mode];
      return f.count(r.key) ? f[r.key] : -1.0;
    };
    std::printf("%-46s %12.2f %12.2f %10s\n", r.what, cell("kept"), cell("released"), r.bound);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode, options;
  double pacedSeconds = 240;
  int loads = 1000;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--mode") && i + 1 < argc) {
      mode = argv[++i];
    } else if (!std::strcmp(argv[i], "--paced-seconds") && i + 1 < argc) {
      pacedSeconds = std::max(1.0, std::atof(argv[++i]));
      options += std::string(" --paced-seconds ") + argv[i];
    } else if (!std::strcmp(argv[i], "--loads") && i + 1 < argc) {
      loads = std::max(1, std::atoi(argv[++i]));
      options += std::string(" --loads ") + argv[i];
    }
  }
  if (mode.empty()) return runBoth(argv[0], options);
  return runOne(argc, argv, mode == "kept", pacedSeconds, loads);
}
