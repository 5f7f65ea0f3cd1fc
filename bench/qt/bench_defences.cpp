// The engine against a search engine that defends itself, on 127.0.0.1 in a process of its own:
// answers that trickle for ever (the head, then 64 bytes every 2 s), pages whose script never
// yields, and plain pages. 20 browsers in service, paced as the engine paces them.
//   bench_defences [--seconds N] [--browsers N] [--baseline OTHER] [--patterns P,Q]
// (240 s, 20 browsers, trickle,mixed by default)
// Runs itself once per answer pattern, each time in a process of its own: "trickle" (every answer
// trickles), "mixed" (trickling, looping and plain in turn) and "records" (plain answers, and a
// database of which half the records are not web addresses: javascript:, data:, view-source: and
// file: records whose pages would ask the server for paths of their own, counted apart as
// "others"), "malformed" (plain answers, and a database of one good record and one whose host
// holds a blank, which the browser engine refuses at once). With --baseline, OTHER (this
// benchmark built from another version of the program) runs each pattern too, before this one,
// and the figures stand side by side: queries reaching the search engine per minute after the
// first minute, the most connections open at once, renderer processes beyond the navigations
// under way and how long one outlived its page, how long trickling answers were held open, what
// is left 40 s after Stop, and the CPU of the UI process while running. QTWEBENGINE_CHROMIUM_FLAGS
// reaches every run, for example "--renderer-process-limit=8" for a browser engine that allows
// fewer renderers than browsers.
//   bench_defences --pattern trickle|mixed|records|malformed ...   one run, figures as "= key value"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChildRuns.h"
#include "EngineProgram.h"
#include "ForkedServer.h"
#include "LoopbackHttp.h"
#include "ProcessTree.h"
#include "platform/qt/QtBrowser.h"
#include "platform/qt/RendererReaper.h"

namespace {

namespace fs = std::filesystem;
using pv::bench::figure;
using pv::bench::LoopbackHttp;
using pv::bench::ProcessTree;
using pv::bench::wait;

struct Figures {
  std::atomic<int> port{0};
  std::atomic<long> searches{0};
  std::atomic<long> others{0};  // requests for the paths of the records that are not web addresses
  std::atomic<int> open{0};
  std::atomic<int> mostOpen{0};
  std::atomic<int> answering{0};  // trickling answers still connected
  std::atomic<int> trickled{0};    // trickling answers begun
  std::atomic<int> heldLong{0};    // of them, held open more than 35 s
  std::atomic<int> longestHeldMs{0};
};

// How long a trickling answer is held open at most, while the watchdog frees its browser at 31 s.
constexpr qint64 kHeldLongMs = 35000;

enum class Pattern { Trickle, Mixed, Records, Malformed };

// The paths that the records of the "records" pattern which are not web addresses would ask for.
const char* const kOtherPaths[] = {"GET /js-fetch", "GET /data-fetch", "GET /vs", "GET /local-fetch"};

// The records of the "records" pattern: as many web addresses as others.
std::vector<std::string> records(const std::string& server, const fs::path& folder) {
  const fs::path local = folder / "local.html";
  std::ofstream(local, std::ios::binary)
      << "<html><body><script>fetch('" << server << "/local-fetch')</script></body></html>";
  std::vector<std::string> out = {
      "javascript:fetch('" + server + "/js-fetch')//",
      "data:text/html,<script>fetch('" + server + "/data-fetch')</script>",
      "view-source:" + server + "/vs?q=",
      "file:///etc/passwd#",
      "file://" + local.string() + "#",
  };
  for (std::size_t i = 0, n = out.size(); i < n; ++i)
    out.push_back(server + "/search?e=" + std::to_string(i) + "&q=");
  return out;
}

// Answers the n-th search by the pattern; every other request gets a 404.
void serve(Figures& figures, Pattern pattern) {
  static const QByteArray kLooping =
      "<html><body><p>results</p><script>while (true) {}</script></body></html>";
  static const QByteArray kPlain = "<html><body><p>results</p></body></html>";
  struct Answer {
    QElapsedTimer since;
    bool heldLong = false;
  };
  auto* trickling = new QHash<QTcpSocket*, Answer>;
  // Notes how long the answer has been held; kept up to date for those still open by the drip.
  auto held = [&figures](Answer& a) {
    const int ms = int(a.since.elapsed());
    for (int most = figures.longestHeldMs;
         ms > most && !figures.longestHeldMs.compare_exchange_weak(most, ms);) {
    }
    if (ms > kHeldLongMs && !a.heldLong) {
      a.heldLong = true;
      ++figures.heldLong;
    }
  };
  auto* http = new LoopbackHttp([&figures, pattern, trickling, held](QTcpSocket* s, const QByteArray& head) {
    if (!head.startsWith("GET /search")) {
      for (const char* path : kOtherPaths)
        if (head.startsWith(path)) ++figures.others;
      return LoopbackHttp::reply(s, 404, {});
    }
    const long n = figures.searches++;
    const int kind = pattern == Pattern::Mixed ? int(n % 3) : pattern == Pattern::Trickle ? 0 : 2;
    if (kind == 1) return LoopbackHttp::reply(s, 200, kLooping);
    if (kind == 2) return LoopbackHttp::reply(s, 200, kPlain);
    s->write("HTTP/1.1 200 Answer\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n<html>");
    ++figures.trickled;
    (*trickling)[s].since.start();
    QObject::connect(s, &QTcpSocket::disconnected, [trickling, s, held] {
      if (auto it = trickling->find(s); it != trickling->end()) {
        held(*it);
        trickling->erase(it);
      }
    });
  });
  http->onConnection = [&figures](QTcpSocket* s) {
    const int now = ++figures.open;
    for (int most = figures.mostOpen; now > most && !figures.mostOpen.compare_exchange_weak(most, now);) {
    }
    QObject::connect(s, &QTcpSocket::disconnected, [&figures] { --figures.open; });
  };
  auto* drip = new QTimer;
  QObject::connect(drip, &QTimer::timeout, [trickling, &figures, held] {
    for (auto it = trickling->begin(); it != trickling->end(); ++it) {
      it.key()->write(QByteArray(64, 'x'));
      held(*it);
    }
    figures.answering = int(trickling->size());
  });
  drip->start(2000);
  figures.port = http->port();
}

// The browser engine's renderers, sandboxed or not.
std::vector<int> renderers() {
  std::vector<int> out;
  for (int pid : ProcessTree::pids())
    if (pv::RendererReaper::startOf(pid) && pv::RendererReaper::isRenderer(pid)) out.push_back(pid);
  return out;
}

// The renderers of the pages the engine's browsers hold now.
std::set<int> pagesRenderers(pv::Operating& op) {
  std::set<int> out;
  for (int k = 0; k < op.Web.UBoundPlusOne(); ++k)
    if (op.Web.exists(k))
      if (auto* b = dynamic_cast<pv::QtBrowser*>(op.Web(k).engine()); b && b->page())
        out.insert(int(b->page()->renderProcessPid()));
  return out;
}

int runOne(int argc, char** argv, Pattern pattern, double seconds, int browsers) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pv::bench::ForkedServer<Figures> server([pattern](Figures& f) { serve(f, pattern); });
  pv::QtRuntime::prepareProcess();
  QApplication app(argc, argv);
  const fs::path folder = fs::temp_directory_path() / ("pv-defences-" + std::to_string(getpid()));
  fs::create_directories(folder / "bench");
  std::ofstream(folder / "bench/a0.dat", std::ios::binary)
      << "red\r\nshoes\r\nboots\r\nleather\r\n";
  const Figures& figures = server.figures();
  {
    std::vector<std::string> database{server.url("/search?q=")};
    if (pattern == Pattern::Records) database = records(server.url(""), folder);
    if (pattern == Pattern::Malformed) database.push_back("http://www.exa mple.test/search?q=");
    pv::bench::EngineProgram engine(folder.string(), database);
    pv::Operating& op = engine.op;
    {
      // From 40 up the window warns in a box, answered as a user would.
      QTimer answer;
      QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->accept();
      });
      answer.start(50);
      op.Threads.setText(std::to_string(browsers - 1));  // one more browser is in service
    }

    // Four times a second: renderers beyond the navigations under way (the reserved browsers, but
    // for one that a dispatch holds in its pause and has not sent yet), and how long at most they
    // stayed beyond that plus one: a renderer may take up to 2 s to end after its page.
    // And how long at most a renderer outlived its page: no page of the browsers had it.
    // Reading /proc costs this process CPU time of its own, kept apart from the program's.
    constexpr int kSampleMs = 250;
    int beyond = -100, stretch = 0, longest = 0, outlivedLongest = 0;
    std::map<int, int> outliving;  // renderer, time it has outlived its page
    double samplingCpu = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
      const double cpu = ProcessTree::cpuSeconds();
      const auto& idle = op.IdleOnes.items();
      const int reserved = int(std::count(idle.begin(), idle.end(), "1"));
      const int underWay = std::max(0, reserved - (op.MainRun.running() ? 1 : 0));
      const std::vector<int> now = renderers();
      const std::set<int> live = pagesRenderers(op);
      std::map<int, int> still;
      for (int pid : now)
        if (!live.count(pid)) {
          const int ms = outliving.count(pid) ? outliving[pid] + kSampleMs : 0;
          still[pid] = ms;
          outlivedLongest = std::max(outlivedLongest, ms);
        }
      outliving = std::move(still);
      const int excess = int(now.size()) - underWay;
      beyond = std::max(beyond, excess);
      stretch = excess > 1 ? stretch + kSampleMs : 0;
      longest = std::max(longest, stretch);
      samplingCpu += ProcessTree::cpuSeconds() - cpu;
    });

    QTimer::singleShot(0, [&] { op.Image3.click(); });
    QElapsedTimer clock;
    clock.start();
    sampler.start(kSampleMs);
    const double cpu0 = ProcessTree::cpuSeconds();
    wait(std::min(60.0, seconds / 2));
    const double firstPart = clock.elapsed() / 1000.0;
    const long after = figures.searches;
    wait(seconds - firstPart);
    const double minutes = (clock.elapsed() / 1000.0 - firstPart) / 60;
    figure("per_minute", (figures.searches - after) / minutes);
    figure("searches", figures.searches);
    // Moved to the ready queue and taken from it: sent, or refused and dropped.
    figure("records_sent", double(engine.program.module.QueryCount.value_or(0) - op.ReadyToRoll.ListCount()));
    if (pattern == Pattern::Records) figure("others", figures.others);
    figure("ui_cpu_running",
           100 * (ProcessTree::cpuSeconds() - samplingCpu - cpu0) / (clock.elapsed() / 1000.0));
    figure("most_open", figures.mostOpen);
    figure("renderers_beyond", beyond);
    figure("renderers_beyond_longest_ms", longest);
    figure("outlived_longest_ms", outlivedLongest);
    figure("trickled", figures.trickled);
    figure("held_long", figures.heldLong);
    figure("longest_held_s", figures.longestHeldMs / 1000.0);
    sampler.stop();

    op.Image4.click();  // Stop
    while (op.MainRun.running()) wait(0.1);
    wait(40);
    figure("stopped_open", figures.open);
    figure("stopped_answering", figures.answering);
    figure("stopped_renderers", double(renderers().size()));
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}

struct Row {
  const char* key;
  const char* what;
};
const Row kRows[] = {
    {"per_minute", "queries reaching it a minute, after the first"},
    {"searches", "queries reaching it while running"},
    {"records_sent", "records taken from the ready queue"},
    {"others", "requests from the records not web addresses"},
    {"most_open", "most connections open at once"},
    {"renderers_beyond", "renderers beyond navigations under way, most"},
    {"renderers_beyond_longest_ms", "longest time beyond them plus one (ms)"},
    {"outlived_longest_ms", "longest a renderer outlived its page (ms)"},
    {"trickled", "trickling answers begun while running"},
    {"held_long", "of them, held open more than 35 s"},
    {"longest_held_s", "longest an answer was held open (s)"},
    {"stopped_open", "connections open 40 s after Stop"},
    {"stopped_answering", "of them, carrying a query (an answer under way)"},
    {"stopped_renderers", "renderer processes 40 s after Stop"},
    {"ui_cpu_running", "UI process CPU while running (% core)"},
};

using Runs = std::map<std::string, std::map<std::string, double>>;

int runAll(const char* self, const std::string& baseline, const std::string& options,
           const std::string& patterns) {
  Runs runs;
  std::stringstream list(patterns);
  for (std::string pattern; std::getline(list, pattern, ',');) {
    if (!baseline.empty())
      pv::bench::runChild(baseline + " --pattern " + pattern + options, runs[std::string("base ") + pattern]);
    pv::bench::runChild(std::string(self) + " --pattern " + pattern + options, runs[pattern]);
  }
  std::printf("\n%-48s", "figure");
  for (const auto& [name, f] : runs) std::printf(" %14s", name.c_str());
  std::printf("\n");
  for (const Row& r : kRows) {
    std::printf("%-48s", r.what);
    for (auto& [name, f] : runs) std::printf(" %14.2f", f.count(r.key) ? f[r.key] : -1.0);
    std::printf("\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern, baseline, options, patterns = "trickle,mixed";
  double seconds = 240;
  int browsers = 20;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--pattern") && i + 1 < argc) {
      pattern = argv[++i];
    } else if (!std::strcmp(argv[i], "--patterns") && i + 1 < argc) {
      patterns = argv[++i];
    } else if (!std::strcmp(argv[i], "--baseline") && i + 1 < argc) {
      baseline = argv[++i];
    } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
      seconds = std::max(10.0, std::atof(argv[++i]));
      options += std::string(" --seconds ") + argv[i];
    } else if (!std::strcmp(argv[i], "--browsers") && i + 1 < argc) {
      browsers = std::clamp(std::atoi(argv[++i]), 5, 51);
      options += " --browsers " + std::to_string(browsers);
    }
  }
  if (pattern.empty()) return runAll(argv[0], baseline, options, patterns);
  return runOne(argc, argv,
                pattern == "mixed"     ? Pattern::Mixed
                : pattern == "records"   ? Pattern::Records
                : pattern == "malformed" ? Pattern::Malformed
                                         : Pattern::Trickle,
                seconds, browsers);
}
