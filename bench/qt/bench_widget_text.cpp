// The widget boundary's conversions: a keyword file's bytes to the editor's text and back, as
// every load and every edit of the keyword editor does. Prints nanoseconds a byte, the median of
// the runs, for text that is plain ASCII and for text in which every other letter is above 0x7F.
// Usage: bench_widget_text [--runs N] [--megabytes M]
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/Ansi.h"

namespace {

std::string keywordText(std::size_t bytes, bool high) {
  std::string t;
  t.reserve(bytes + 64);
  for (int line = 0; t.size() < bytes; ++line) {
    for (int i = 0; i < 12; ++i)
      t.push_back(high && i % 2 ? static_cast<char>(0xC0 + (line + i) % 64) : static_cast<char>('a' + (line + i) % 26));
    t += "+word\r\n";
  }
  return t;
}

template <typename F>
double nsPerByte(std::size_t bytes, int runs, F&& f) {
  std::vector<double> ns;
  for (int r = 0; r < runs; ++r) {
    auto start = std::chrono::steady_clock::now();
    f();
    ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / bytes);
  }
  std::sort(ns.begin(), ns.end());
  return ns[ns.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21;
  double megabytes = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--megabytes")) megabytes = std::atof(argv[i + 1]);
  }
  const auto bytes = static_cast<std::size_t>(megabytes * (1 << 20));
  for (bool high : {false, true}) {
    const std::string text = keywordText(bytes, high);
    QString shown;
    std::string back;
    double toQt = nsPerByte(text.size(), runs, [&] { shown = pv::Ansi::toQt(text); });
    double fromQt = nsPerByte(text.size(), runs, [&] { back = pv::Ansi::fromQt(shown); });
    if (back != text) {
      std::printf("the bytes did not come back unchanged\n");
      return 1;
    }
    std::printf("= %s_to_widget_ns_per_byte %.2f\n= %s_from_widget_ns_per_byte %.2f\n",
                high ? "high" : "ascii", toQt, high ? "high" : "ascii", fromQt);
  }
  return 0;
}
