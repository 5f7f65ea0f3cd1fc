// Saves of a keyword file of 20,001 lines as the program makes them: into the temporary file
// beside it, flushed to the disk, renamed over it. Once over the previous file alone, and once
// with a temporary file that an earlier save cut short left behind.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;

std::string keywordText() {
  std::string t;
  for (int i = 0; i < 20001; ++i) t += "keyword+phrase+" + std::to_string(i) + "\r\n";
  return t;
}

// A fresh folder under TMPDIR (or /tmp), removed at the end.
struct BenchFolder {
  BenchFolder() {
    const char* dir = std::getenv("TMPDIR");
    std::string tmpl = std::string(dir && *dir ? dir : "/tmp") + "/pv_bench_saves-XXXXXX";
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  std::string path;
};

void run(benchmark::State& state, bool leftover) {
  BenchFolder folder;
  if (folder.path.empty()) {
    state.SkipWithError("cannot make a folder");
    return;
  }
  const std::string text = keywordText();
  const std::string target = folder.path + "/a0.dat";
  const std::string tmp = pv::Files::TemporaryFileOf(target);
  pv::Files::WriteWhole(target, text);
  for (auto _ : state) {
    if (leftover) {
      state.PauseTiming();
      if (std::FILE* f = std::fopen(tmp.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size() / 2, f);
        std::fclose(f);
      }
      state.ResumeTiming();
    }
    pv::Files::WriteWhole(target, text);
  }
  state.counters["file_kB"] = static_cast<double>(text.size()) / 1e3;
}

void BM_KeywordSave(benchmark::State& state) { run(state, false); }
void BM_KeywordSaveOverLeftover(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_KeywordSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeywordSaveOverLeftover)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
