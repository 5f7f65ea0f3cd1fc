// A long run of the engine over the real browser engine, against search engines on 127.0.0.1 that
// answer in 10 to 500 ms and now and then fail: a request held without an answer, a connection
// reset, an HTTP 500.
//   bench_longrun [--minutes N] [--seed N]     (30 minutes by default)
// Prints one line a minute (sends, the browsers in service and reserved, the queues, the CPU of
// this process, the memory of the process tree) and a summary. Exits 1 when a minute had no send.
#include <sys/socket.h>

#include <QApplication>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LoopbackHttp.h"
#include "ProcessTree.h"
#include "app/Program.h"
#include "engine/Operating.h"
#include "platform/qt/QtRuntime.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"

namespace {

namespace fs = std::filesystem;
using pv::bench::LoopbackHttp;
using pv::bench::ProcessTree;

// Search engines on several ports of 127.0.0.1 (the browser engine limits its connections per
// host and port, as it would per search engine).
class FlakyServer : public QObject {
 public:
  // Counts every /search request in sends and each outcome in one of the other four. All ports
  // feed these same counts.
  struct Counts {
    long sends = 0, ok = 0, errors = 0, hangs = 0, resets = 0;
  };

  // One LoopbackHttp per port, each on its own port of 127.0.0.1. They share one generator, so for
  // a given seed the outcomes depend only on the order in which requests arrive across all ports.
  FlakyServer(int ports, unsigned seed) : rng_(seed) {
    for (int i = 0; i < ports; ++i)
      servers_.emplace_back(std::make_unique<LoopbackHttp>(
          [this](QTcpSocket* s, const QByteArray& head) { serve(s, head); }));
  }
  // The index is not checked; it must be below the number of ports given to the constructor.
  std::string prefix(int i) const { return servers_[i]->url("/search?q="); }
  Counts counts;
  // Rises when a request is held and falls when its socket reports disconnected, so it shows holds
  // still open at a given moment.
  int hungOpen = 0;  // held requests whose browser has not yet given up on them

 private:
  // Requests other than /search get a 404 and are not counted.
  void serve(QTcpSocket* s, const QByteArray& head) {
    if (!head.startsWith("GET /search")) {
      answer(s, 404);
      return;
    }
    ++counts.sends;
    // One draw picks the fate: below 0.03 held, 0.03 to 0.05 reset, 0.05 to 0.08 HTTP 500,
    // otherwise 200. For example, r = 0.06 is not held, and since it is below 0.08 the outcome is
    // 500.
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (r < 0.03) {
      ++counts.hangs;
      ++hungOpen;
      // No reply and no timer: the connection stays open until the browser gives up.
      connect(s, &QTcpSocket::disconnected, this, [this] { --hungOpen; });
      return;
    }
    // Drawn only for requests that are not held, so a held request uses one number from the
    // generator and any other uses two.
    const int delay = std::uniform_int_distribution<int>(10, 500)(rng_);
    const int outcome = r < 0.05 ? 0 : r < 0.08 ? 500 : 200;
    // The socket is the timer's context, so the timer is dropped if the socket object is destroyed
    // during the delay.
    QTimer::singleShot(delay, s, [this, s, outcome] {
      if (outcome == 0) {
        ++counts.resets;
        // No lingering: the close sends a reset.
        linger l{1, 0};
        ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
        // Outcome 0 stands for a reset and never reaches answer().
        s->abort();
        return;
      }
      // Counted when the delay ends, before answer() checks the connection, so a request whose
      // client already left still counts as ok or error.
      ++(outcome == 200 ? counts.ok : counts.errors);
      answer(s, outcome);
    });
  }
  static void answer(QTcpSocket* s, int status) {
    // A client that closed during the delay gets nothing written.
    if (s->state() != QAbstractSocket::ConnectedState) return;
    // Both bodies are built once on first use. The 2,000 bytes of padding give a successful page
    // some weight.
    static const QByteArray ok =
        "<html><body><p>results</p><p>" + QByteArray(2000, 'x') + "</p></body></html>";
    static const QByteArray failed = "<html><body>error</body></html>";
    LoopbackHttp::reply(s, status, status == 200 ? ok : failed);
  }

  std::vector<std::unique_ptr<LoopbackHttp>> servers_;
  std::mt19937 rng_;
};

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// One row per minute. Sends come from the servers and queries from the engine's own count; both
// are differences from the previous minute. The other fields are taken at the moment the row is
// made.
struct Minute {
  long sends = 0, queries = 0;
  int inService = 0, reserved = 0, pending = 0, ready = 0, hungOpen = 0;
  double cpuPercent = 0;
  ProcessTree::Memory memory;
};

double mib(long kb) {
  return kb / 1024.0;
}

}  // namespace

// Unknown options are ignored, as is an option with no value after it.
int main(int argc, char** argv) {
  int minutes = 30;
  unsigned seed = 1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc)
      minutes = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
      seed = unsigned(std::atol(argv[++i]));
  }
  // At least one minute guarantees the table has a row, which the summary needs for front(),
  // back() and its average.
  if (minutes < 1) minutes = 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pv::QtRuntime::prepareProcess();
  QApplication app(argc, argv);

  // The process id in the name keeps runs made at the same time apart.
  const fs::path folder = fs::temp_directory_path() / ("pv-longrun-" + std::to_string(getpid()));
  fs::create_directories(folder / "shop");
  FlakyServer server(3, seed);
  // The project "shop" gets a domain list and three keyword lists, one entry per CRLF-ended line.
  writeFile(folder / "shop/dom.dat", "alpha.test\r\nbeta.test\r\ngamma.test\r\n");
  writeFile(folder / "shop/a0.dat", "red\r\nshoes\r\nboots\r\nleather\r\nsale\r\n");
  writeFile(folder / "shop/a1.dat", "blue\r\nhats\r\nwool\r\n");
  writeFile(folder / "shop/a2.dat", "green\r\ntea\r\nloose\r\nleaf\r\n");
  // Lists the three server prefixes, one per line, so searches are spread over three host:port
  // pairs.
  writeFile(folder / "loop.db0",
            server.prefix(0) + "\r\n" + server.prefix(1) + "\r\n" + server.prefix(2) + "\r\n");

  // Declared outside the block so the rows survive the program's teardown and the summary can read
  // them.
  std::vector<Minute> table;
  {
    pv::QtRuntime rt;
    rt.endHook = [] {};
    rt.setProgramFolder(folder.string());
    pv::Program program(rt);
    pv::Module1& m = program.module;
    m.ProgramTitle = "Pellorvane SEO Professional Edition";
    m.ProjectName = "shop";
    // The road of the set-up windows: the domains, the databases, Continue to the engine.
    program.forms.Domain().LoadDomainList();
    pv::SearchEngines& se = program.forms.SearchEngines();
    se.Show();
    se.Image3.click();
    pv::Operating& op = program.forms.Operating();
    op.Threads.setText("10");
    // Queued with delay 0, so Start runs only once loop.exec() below is processing events.
    QTimer::singleShot(0, [&] { op.Image3.click(); });  // Start

    std::printf("%d minutes, seed %u, Threads %s, engines:", minutes, seed,
                op.Threads.text().c_str());
    for (const auto& e : op.listsInUse().engines) std::printf(" %s", e.c_str());
    std::printf("\n%4s %6s %6s %8s %8s %7s %5s %5s %6s %5s %9s %9s\n", "min", "sends", "moved",
                "service", "reserved", "pending", "ready", "held", "cpu%", "procs", "RSS MiB",
                "PSS MiB");
    std::fflush(stdout);

    QEventLoop loop;
    FlakyServer::Counts before = server.counts;
    long queriesBefore = 0;
    double cpuBefore = ProcessTree::cpuSeconds();
    QTimer minute;
    minute.setInterval(60 * 1000);
    QObject::connect(&minute, &QTimer::timeout, [&] {
      Minute row;
      const double cpu = ProcessTree::cpuSeconds();
      // Divides by 60 on the assumption that the timer fired 60 s after the previous one.
      row.cpuPercent = 100 * (cpu - cpuBefore) / 60;
      cpuBefore = cpu;
      row.sends = server.counts.sends - before.sends;
      before = server.counts;
      // An unset count is read as 0.
      const long queries = long(m.QueryCount.value_or(0));
      row.queries = queries - queriesBefore;
      queriesBefore = queries;
      row.inService = op.IdleOnes.ListCount();
      // An entry of IdleOnes equal to "1" counts as reserved; every entry counts as in service.
      for (const auto& s : op.IdleOnes.items()) row.reserved += s == "1";
      row.pending = op.PendingURLs.ListCount();
      row.ready = op.ReadyToRoll.ListCount();
      row.hungOpen = server.hungOpen;
      row.memory = ProcessTree::memory();
      table.push_back(row);
      std::printf("%4zu %6ld %6ld %8d %8d %7d %5d %5d %6.2f %5d %9.1f %9.1f\n", table.size(),
                  row.sends, row.queries, row.inService, row.reserved, row.pending, row.ready,
                  row.hungOpen, row.cpuPercent, row.memory.processes, mib(row.memory.rssKb),
                  mib(row.memory.pssKb));
      std::fflush(stdout);
      // Only the loop is left here. The timer stops after exec() returns.
      if (int(table.size()) >= minutes) loop.quit();
    });
    minute.start();
    loop.exec();
    minute.stop();
    // Stop is followed by a 3 s event loop, so its work runs before the program and runtime are
    // destroyed at the end of the block.
    op.Image4.click();  // Stop
    QEventLoop settle;
    QTimer::singleShot(3000, &settle, &QEventLoop::quit);
    settle.exec();
  }

  const auto byMemory = [](const Minute& a, const Minute& b) {
    return a.memory.pssKb < b.memory.pssKb;
  };
  const auto bySends = [](const Minute& a, const Minute& b) { return a.sends < b.sends; };
  const Minute& first = table.front();
  const Minute& last = table.back();
  // The middle row: with 30 rows, (30 - 1) / 2 = 14, the 15th minute. The "second half" figure
  // below is the last row minus this one.
  const Minute& mid = table[(table.size() - 1) / 2];
  double cpu = 0;
  for (const auto& r : table) cpu += r.cpuPercent;
  const auto& c = server.counts;
  std::printf("\nsends: %ld in %zu minutes (200: %ld, 500: %ld, held: %ld, reset: %ld)\n", c.sends,
              table.size(), c.ok, c.errors, c.hangs, c.resets);
  std::printf("sends per minute: min %ld, max %ld\n",
              std::min_element(table.begin(), table.end(), bySends)->sends,
              std::max_element(table.begin(), table.end(), bySends)->sends);
  std::printf("memory PSS: first %.1f, last %.1f, max %.1f MiB; second half %+.1f MiB\n",
              mib(first.memory.pssKb), mib(last.memory.pssKb),
              mib(std::max_element(table.begin(), table.end(), byMemory)->memory.pssKb),
              mib(last.memory.pssKb - mid.memory.pssKb));
  long maxRss = 0;
  for (const auto& r : table) maxRss = std::max(maxRss, r.memory.rssKb);
  std::printf("memory RSS: first %.1f, last %.1f, max %.1f MiB; second half %+.1f MiB\n",
              mib(first.memory.rssKb), mib(last.memory.rssKb), mib(maxRss),
              mib(last.memory.rssKb - mid.memory.rssKb));
  // The mean of the per-minute percentages, one per row.
  std::printf("UI process CPU: average %.2f%% of one core\n", cpu / table.size());
  // A stall is a minute in which the servers saw no /search request; any stall makes the exit code
  // 1.
  const long stalls =
      std::count_if(table.begin(), table.end(), [](const Minute& r) { return r.sends == 0; });
  std::printf("minutes without a send: %ld\n", stalls);

  std::error_code ec;
  // The error_code overload reports failure there instead of throwing, so cleanup does not change
  // the exit code.
  fs::remove_all(folder, ec);
  return stalls ? 1 : 0;
}
