// Time from See Report to the viewer in the Qt backend, with the engine window shown and stopped.
//   bench_report_time --domains N [--engines E]     one report; prints "= seconds S"
//   bench_report_time --compare OTHER [--runs R] [--sizes 60,2000]
//     runs OTHER (another build of this benchmark) and this one by turns, R times for each size,
//     and prints the medians side by side with what the pauses alone take (2 s + 0.1 s x N).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChildRuns.h"
#include "ReportProgram.h"
#include "report/ReportView.h"

namespace {

const char* option(int argc, char** argv, const char* name, const char* fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], name)) return argv[i + 1];
  return fallback;
}

double oneReport(int domains, int engines) {
  QTemporaryDir folder;
  pv::bench::ReportProgram report(folder.path().toStdString(), domains, engines);
  pv::Forms& forms = report.forms;
  pv::Operating& op = report.op;

  QElapsedTimer clock;
  clock.start();
  op.Image5.click();  // See Report
  while (!(forms.isLoaded("ReportView") && forms.ReportView().visible())) pv::bench::wait(0.005);
  double seconds = clock.nsecsElapsed() / 1e9;
  forms.ReportView().Unload();
  return seconds;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int compare(const std::string& self, const std::string& other, int runs, const std::string& sizes,
            int engines) {
  std::vector<int> ns;
  std::stringstream list(sizes);
  for (std::string s; std::getline(list, s, ',');) ns.push_back(std::stoi(s));
  std::map<int, std::vector<double>> mine, theirs;
  for (int n : ns)
    for (int r = 0; r < runs; ++r)
      for (bool me : {false, true}) {
        std::map<std::string, double> figures;
        std::string command = (me ? self : other) + " --domains " + std::to_string(n) +
                              " --engines " + std::to_string(engines) + " 2>/dev/null";
        if (!pv::bench::runChild(command, figures) || !figures.count("seconds")) return 1;
        (me ? mine : theirs)[n].push_back(figures["seconds"]);
      }
  std::printf("\nSee Report to the viewer, %d engines, median of %d runs each:\n", engines, runs);
  std::printf("%8s %12s %12s %12s %8s\n", "domains", "pauses (s)", "other (s)", "this (s)",
              "change");
  for (int n : ns) {
    double a = median(theirs[n]), b = median(mine[n]);
    std::printf("%8d %12.3f %12.3f %12.3f %+7.2f%%\n", n, 2 + 0.1 * n, a, b, 100 * (b - a) / a);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int engines = std::atoi(option(argc, argv, "--engines", "10"));
  if (const char* other = option(argc, argv, "--compare", nullptr))
    return compare(argv[0], other, std::atoi(option(argc, argv, "--runs", "3")),
                   option(argc, argv, "--sizes", "60,2000"), engines);
  pv::QtRuntime::prepareProcess();
  QApplication app(argc, argv);
  pv::bench::figure("seconds", oneReport(std::atoi(option(argc, argv, "--domains", "60")), engines));
  return 0;
}
