#pragma once
// Samples of the benchmark process: its CPU time, and the memory of the whole process tree (this
// process and every browser process under it), read from /proc.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace pv::bench {

class ProcessTree {
 public:
  struct Memory {
    int processes = 0;
    long rssKb = 0, pssKb = 0;
  };

  // User and system CPU of this process alone, in seconds.
  static double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
           u.ru_stime.tv_usec / 1e6;
  }

  // User and system CPU of each process of the tree, in seconds, by process id.
  static std::map<int, double> cpuByProcess() {
    std::map<int, double> out;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (int pid : pids()) {
      std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      if (!std::getline(f, line)) continue;
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      std::string field;
      long utime = 0, stime = 0;
      // Fields 3 to 13 come first; utime and stime are fields 14 and 15.
      for (int i = 3; i <= 13 && rest >> field; ++i) {
      }
      rest >> utime >> stime;
      out[pid] = (utime + stime) / tick;
    }
    return out;
  }
  // CPU the tree used between two samples (a process that ended meanwhile is not counted).
  static double cpuSecondsBetween(const std::map<int, double>& a, const std::map<int, double>& b) {
    double sum = 0;
    for (auto [pid, s] : b) {
      auto it = a.find(pid);
      sum += s - (it == a.end() ? 0 : it->second);
    }
    return sum;
  }

  // A child that is not part of the program (a server standing in for the outside world): it and
  // its descendants are not counted.
  static void leaveOut(int pid) { leftOut().insert(pid); }

  // This process and its descendants.
  static std::set<int> pids() {
    std::map<int, int> parent;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
      const std::string name = e.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream f(e.path() / "stat");
      std::string line;
      if (!std::getline(f, line)) continue;
      // The command name may hold blanks and parentheses: the fields follow the last ')'.
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 1));
      char state = 0;
      int ppid = 0;
      rest >> state >> ppid;
      parent[std::stoi(name)] = ppid;
    }
    std::set<int> tree{getpid()};
    for (bool grew = true; grew;) {
      grew = false;
      for (auto [pid, pp] : parent)
        if (tree.count(pp) && !leftOut().count(pid) && tree.insert(pid).second) grew = true;
    }
    return tree;
  }

  // Pss of one process in kB (0 when it has ended).
  static long pssKbOf(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(f, line);)
      if (line.rfind("Pss:", 0) == 0) return std::atol(line.c_str() + 4);
    return 0;
  }

  // Rss of one process in kB from the kernel's counters (0 when it has ended): cheap, where a read
  // of smaps_rollup walks the page tables of the process and holds up its page faults meanwhile.
  static long rssKbOf(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(f, line);)
      if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
  }

  // Rss of the tree from the same counters.
  static long rssKb() {
    long sum = 0;
    for (int pid : pids()) sum += rssKbOf(pid);
    return sum;
  }

  // Rss and Pss of the tree, one read of smaps_rollup per process.
  static Memory memory() {
    Memory m;
    for (int pid : pids()) {
      std::ifstream f("/proc/" + std::to_string(pid) + "/smaps_rollup");
      if (!f) continue;  // ended meanwhile
      ++m.processes;
      std::string key, unit;
      long kb = 0;
      std::string line;
      while (std::getline(f, line)) {
        std::istringstream in(line);
        if (!(in >> key >> kb >> unit)) continue;
        if (key == "Rss:")
          m.rssKb += kb;
        else if (key == "Pss:")
          m.pssKb += kb;
      }
    }
    return m;
  }

 private:
  static std::set<int>& leftOut() {
    static std::set<int> pids;
    return pids;
  }
};

}  // namespace pv::bench
