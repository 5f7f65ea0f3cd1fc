#include "platform/qt/RendererReaper.h"

#include <signal.h>
#include <unistd.h>

#include <QTimer>
#include <fstream>
#include <sstream>
#include <string>

namespace pv {

namespace {

// The fields of /proc/<pid>/stat after the command name, which may hold blanks and parentheses.
std::istringstream statFields(qint64 pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(f, line);
  const auto close = line.rfind(')');
  return std::istringstream(close == std::string::npos ? std::string() : line.substr(close + 1));
}

qint64 parentOf(qint64 pid) {
  std::istringstream rest = statFields(pid);
  std::string state;
  qint64 parent = 0;
  rest >> state >> parent;
  return parent;
}

bool isZygote(qint64 pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  const std::string args((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return args.find("--type=zygote") != std::string::npos;
}

// The first process of a PID namespace: its number there, the last one of NSpid, is 1.
bool startsNamespace(qint64 pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("NSpid:", 0) == 0) return line.substr(line.find_last_of(" \t") + 1) == "1";
  return false;
}

}  // namespace

bool RendererReaper::isRenderer(qint64 pid) {
  // Unsandboxed, the zygote that forks renderers is a child of this process. Sandboxed, it runs
  // in a PID namespace of its own, below that namespace's first process (a zygote too), which is
  // the child of this process; renderers are forked into namespaces of their own below it.
  const qint64 zygote = parentOf(pid);
  if (zygote <= 1 || !isZygote(zygote) || startsNamespace(zygote)) return false;
  qint64 above = parentOf(zygote);
  if (above > 1 && above != ::getpid() && isZygote(above) && startsNamespace(above))
    above = parentOf(above);
  return above == ::getpid();
}

unsigned long long RendererReaper::startOf(qint64 pid) {
  std::istringstream rest = statFields(pid);
  std::string state, field;
  if (!(rest >> state) || state == "Z" || state == "X") return 0;
  // Fields 4 to 21, then the start time, field 22.
  for (int i = 4; i <= 21 && rest >> field; ++i) {
  }
  unsigned long long start = 0;
  rest >> start;
  return start;
}

void RendererReaper::pageGone(const QList<qint64>& pids, int graceMs) {
  for (qint64 pid : pids) {
    const unsigned long long start = startOf(pid);
    if (!start || !isRenderer(pid)) continue;
    auto end = [this, pid, start] {
      // The same process still (not a new one under a reused number), and no live page's.
      if (startOf(pid) == start && isRenderer(pid) && !inUse_(pid))
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    };
    if (graceMs <= 0)
      end();
    else
      QTimer::singleShot(graceMs, this, end);
  }
}

}  // namespace pv
