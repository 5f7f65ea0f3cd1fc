// Assembly of the report page, without the pauses of the report window, and writing the same
// bytes to a file in one write, for comparison.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "report/ReportPage.h"
#include "report/ReportTemplate.h"

namespace {

struct Lists {
  std::vector<std::string> domains, engines;
  std::vector<std::vector<std::string>> counters;
};

Lists MakeLists(int domains, int engines) {
  Lists l;
  for (int e = 0; e < engines; ++e)
    l.engines.push_back(e % 3 == 0   ? "http://www.engine" + std::to_string(e) + ".com/search?q="
                        : e % 3 == 1 ? "https://search" + std::to_string(e) + ".example.net/s?q="
                                     : "www.find" + std::to_string(e) + ".org/?query=");
  for (int d = 0; d < domains; ++d) {
    l.domains.push_back("promoted-site-" + std::to_string(d) + ".com");
    std::vector<std::string> c;
    for (int e = 0; e < engines; ++e) c.push_back(std::to_string((d * 7919 + e * 104729) % 5000));
    l.counters.push_back(std::move(c));
  }
  return l;
}

std::array<const std::string*, 12> Pieces() {
  std::array<const std::string*, 12> p{};
  for (int k = 0; k < pv::ReportTemplate::Count; ++k) p[k] = &pv::ReportTemplate::Piece(k);
  return p;
}

std::string Assemble(const Lists& l) {
  int engines = static_cast<int>(l.engines.size());
  int domains = static_cast<int>(l.domains.size());
  pv::ReportPage page(Pieces());
  page.Begin("123456", engines, domains);
  for (int i = 0; i < domains; ++i)
    page.AppendDomain(l.domains[i], l.engines, l.counters[i], engines);
  page.End("12/15/2026");
  page.text() += "\r\n";
  return std::move(page.text());
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({10, 100})->Args({100, 1000})->Args({300, 3000})->Unit(benchmark::kMillisecond);
}

void BM_AssemblePage(benchmark::State& state) {
  Lists l = MakeLists(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string page = Assemble(l);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  double rows = static_cast<double>(state.range(0)) * static_cast<double>(state.range(1));
  state.counters["ns_per_row"] =
      benchmark::Counter(rows * static_cast<double>(state.iterations()) * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["page_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_AssemblePage)->Apply(Sizes);

std::string BenchFile() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/pv_bench_report.htm";
}

// The same bytes written to a file in one write: open, write, close.
void BM_WriteOnce(benchmark::State& state) {
  std::string page =
      Assemble(MakeLists(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  std::string path = BenchFile();
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, page.data(), page.size()) != static_cast<ssize_t>(page.size())) {
      state.SkipWithError("cannot write");
      break;
    }
    ::close(fd);
  }
  std::remove(path.c_str());
  state.counters["page_MB"] = static_cast<double>(page.size()) / 1e6;
}
BENCHMARK(BM_WriteOnce)->Apply(Sizes);

// As the program writes it: a temporary file, flushed to the disk, renamed over the report.
void BM_WriteWhole(benchmark::State& state) {
  std::string page =
      Assemble(MakeLists(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  std::string path = BenchFile();
  for (auto _ : state) pv::Files::WriteWhole(path, page);
  std::remove(path.c_str());
}
BENCHMARK(BM_WriteWhole)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  // The program builds each page in fresh memory. Pinning the allocator's threshold for large
  // blocks keeps it so between iterations too; left free, the allocator starts to recycle blocks
  // up to 32 MB, and the middle size would be measured in memory that no report ever gets.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
