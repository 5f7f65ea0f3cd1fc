// The three line splitters (domain list, engine list, keyword lines) against the algorithm that
// finds the first CR and erases the front of the text after every line.
//
// Counters: per_line = time per line of the text; per_taken = time per line the splitter looked
// at before its limit (the domain and engine readers stop after 20,001 lines, the keyword
// splitter after 10,001; the domain reader does not count empty lines toward its limit).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Program.h"
#include "common/Lines.h"
#include "platform/sim/SimRuntime.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"

namespace {

using pv::ListBox;

constexpr long long kDomainLimit = 20001;
constexpr long long kEngineLimit = 20001;
constexpr long long kKeywordLimit = 10001;

// Lines of one kind, each followed by CR LF; with sparse, three empty lines after each.
std::string makeText(long long lines, const std::string& prefix, const std::string& suffix,
                     bool sparse = false) {
  std::string t;
  for (long long i = 0; i < lines; ++i) {
    if (sparse && i % 4 != 0)
      t += "\r\n";
    else
      t += prefix + std::to_string(i) + suffix + "\r\n";
  }
  return t;
}

// One program on the sim backend with its domain and search-engine windows loaded.
struct Fixture {
  Fixture() : folder(makeFolder()), sim(folder), program(sim) {
    program.module.ProjectName = "bench";
    program.forms.Domain().Load();
    program.forms.SearchEngines().Load();
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  static std::string makeFolder() {
    std::string t = (std::filesystem::temp_directory_path() / "pvbench-XXXXXX").string();
    if (!::mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
    return t;
  }
  std::string folder;
  pv::SimRuntime sim;
  pv::Program program;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The reference: find the first CR, take the line, erase the front through the character after
// the CR. keepEmpty false also skips empty lines without counting them.
void eraseFromFront(std::string t, long long limit, bool keepEmpty,
                    const std::function<void(const std::string&)>& take) {
  long long count = 0;
  while (count < limit) {
    std::size_t cr = t.find('\r');
    if (cr == std::string::npos) return;
    if (cr > 0 || keepEmpty) {
      take(t.substr(0, cr));
      ++count;
    }
    if (cr + 1 == t.size()) return;
    t.erase(0, cr + 2);
  }
}

// Lines the splitter looks at before it stops.
long long taken(long long lines, long long limit, bool sparse) {
  if (!sparse) return std::min(lines, limit);
  return std::min(lines, 4 * limit - 3);
}

void setCounters(benchmark::State& state, long long lines, long long scanned) {
  using C = benchmark::Counter;
  state.counters["per_line"] =
      C(static_cast<double>(lines), C::kIsIterationInvariantRate | C::kInvert);
  state.counters["per_taken"] =
      C(static_cast<double>(scanned), C::kIsIterationInvariantRate | C::kInvert);
}

// ---- domain reader ----

void runDomain(benchmark::State& state, bool reference, bool sparse) {
  long long lines = state.range(0);
  std::string text = makeText(lines, "www-site", ".example.com", sparse);
  pv::Domain& d = fixture().program.forms.Domain();
  for (auto _ : state) {
    state.PauseTiming();
    d.Domains.Clear();
    d.DomLoader.setText(text);
    state.ResumeTiming();
    if (reference) {
      eraseFromFront(d.DomLoader.Text(), kDomainLimit, false,
                     [&](const std::string& s) { d.Domains.AddItem(s); });
      d.DomLoader.setText("");
    } else {
      d.ProcessCount();
    }
    benchmark::DoNotOptimize(d.Domains.ListCount());
  }
  setCounters(state, lines, taken(lines, kDomainLimit, sparse));
}

void BM_DomainReader(benchmark::State& s) {
  runDomain(s, false, false);
}
void BM_DomainReaderEraseFront(benchmark::State& s) {
  runDomain(s, true, false);
}
void BM_DomainReaderSparse(benchmark::State& s) {
  runDomain(s, false, true);
}
void BM_DomainReaderSparseEraseFront(benchmark::State& s) {
  runDomain(s, true, true);
}

// ---- engine-list reader ----

void runEngines(benchmark::State& state, bool reference) {
  long long lines = state.range(0);
  std::string text = makeText(lines, "https://search", ".example.net/search?q=", false);
  pv::SearchEngines& e = fixture().program.forms.SearchEngines();
  for (auto _ : state) {
    state.PauseTiming();
    e.List1.Clear();
    e.URLBOX.setText(text);
    state.ResumeTiming();
    if (reference) {
      eraseFromFront(e.URLBOX.Text(), kEngineLimit, true,
                     [&](const std::string& s) { e.List1.AddItem(s); });
      e.URLBOX.setText("");
    } else {
      e.ProcessCount();
    }
    benchmark::DoNotOptimize(e.List1.ListCount());
  }
  setCounters(state, lines, taken(lines, kEngineLimit, false));
}

void BM_EngineReader(benchmark::State& s) {
  runEngines(s, false);
}
void BM_EngineReaderEraseFront(benchmark::State& s) {
  runEngines(s, true);
}

// ---- keyword splitter ----

void runKeywords(benchmark::State& state, bool reference) {
  long long lines = state.range(0);
  std::string text = makeText(lines, "keyword+phrase+", "", false);
  std::vector<std::string> out;
  for (auto _ : state) {
    state.PauseTiming();
    out.clear();
    state.ResumeTiming();
    if (reference)
      eraseFromFront(text, kKeywordLimit, true, [&](const std::string& s) { out.push_back(s); });
    else
      pv::SplitLines(text, kKeywordLimit, true, [&](std::string_view s) { out.emplace_back(s); });
    benchmark::DoNotOptimize(out.size());
  }
  setCounters(state, lines, taken(lines, kKeywordLimit, false));
}

void BM_KeywordSplitter(benchmark::State& s) {
  runKeywords(s, false);
}
void BM_KeywordSplitterEraseFront(benchmark::State& s) {
  runKeywords(s, true);
}

#define SIZES ->Arg(2000)->Arg(20001)->Arg(80004)->Unit(benchmark::kMillisecond)

BENCHMARK(BM_DomainReader) SIZES;
BENCHMARK(BM_DomainReaderEraseFront) SIZES;
BENCHMARK(BM_DomainReaderSparse) SIZES;
BENCHMARK(BM_DomainReaderSparseEraseFront) SIZES;
BENCHMARK(BM_EngineReader) SIZES;
BENCHMARK(BM_EngineReaderEraseFront) SIZES;
BENCHMARK(BM_KeywordSplitter) SIZES;
BENCHMARK(BM_KeywordSplitterEraseFront) SIZES;

}  // namespace

BENCHMARK_MAIN();
