#pragma once
// Benchmarks that run themselves once per configuration, each in a process of its own: a run
// prints its figures as "= key value" lines, and the parent gathers them.

#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <map>
#include <string>

namespace pv::bench {

inline void figure(const char* key, double value) {
  std::printf("= %s %.2f\n", key, value);
  std::fflush(stdout);
}

// Runs the command, passing its output on, and gathers its figures into `into`.
inline bool runChild(const std::string& command, std::map<std::string, double>& into) {
  std::printf("%s\n", command.c_str());
  std::fflush(stdout);
  FILE* child = popen(command.c_str(), "r");
  if (!child) return false;
  char line[512];
  while (std::fgets(line, sizeof line, child)) {
    std::fputs(line, stdout);
    std::fflush(stdout);
    char key[128];
    double value = 0;
    if (std::sscanf(line, "= %127s %lf", key, &value) == 2) into[key] = value;
  }
  if (pclose(child) == 0) return true;
  std::printf("  (that run ended with an error)\n");
  return false;
}

// Lets the event loop run for that long.
inline void wait(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace pv::bench
