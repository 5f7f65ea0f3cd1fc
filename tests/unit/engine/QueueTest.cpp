// The generator, the keyword splitter, the query entry and the mover.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "EngineFixture.h"
#include "engine/QueryEntry.h"

namespace pv::test {
namespace {

class QueueTest : public EngineFixture {
 protected:
  void refill() { run([&] { op().Timer2_Timer(); }); }
  void move() { run([&] { op().Timer1_Timer(); }); }
};

TEST_F(QueueTest, RefillRunsWhileAtMostHundredArePending) {
  project("p", {"a.com"}, {"k\r\n"});
  engines({"http://e/?q="});
  Operating& o = shown();
  fill(o.PendingURLs, 100, "00000000x");
  refill();
  EXPECT_EQ(o.PendingURLs.ListCount(), 161);
  EXPECT_EQ(o.Label6.caption(), "Pending: 161");
  EXPECT_EQ(o.Status.caption(), "Operating Status: Gathering more keywords...");

  // Above 100 nothing happens: the label keeps the last completed refill's count.
  o.SetStatus("mark");
  for (int i = 0; i < 50; ++i) o.PendingURLs.RemoveItem(0);
  refill();
  EXPECT_EQ(o.PendingURLs.ListCount(), 111);
  EXPECT_EQ(o.Label6.caption(), "Pending: 161");
  EXPECT_EQ(o.Status.caption(), "Operating Status: mark");
}

TEST_F(QueueTest, EnginesBeyondWhatAnEntryCanNameAreNotDrawn) {
  project("p", {"a.com"}, {"k\r\n"});
  std::vector<std::string> prefixes(QueryEntry::kMaxIndex + 1, "http://near/?q=");
  prefixes.resize(QueryEntry::kMaxIndex + 1001, "http://far/?q=");
  engines(prefixes);
  Operating& o = shown();
  for (int i = 0; i < 5; ++i) {
    o.PendingURLs.Clear();
    refill();
    ASSERT_EQ(o.PendingURLs.ListCount(), 61);  // a whole refill, none cut short
    for (const auto& item : o.PendingURLs.items()) {
      auto entry = QueryEntry::Parse(item);
      ASSERT_TRUE(entry);
      EXPECT_LE(entry->engine, QueryEntry::kMaxIndex);
      EXPECT_EQ(entry->url.rfind("http://near/?q=", 0), 0u);
    }
  }
}

TEST_F(QueueTest, EntriesAreQueriesOfOneDomainOnAnyEngine) {
  std::vector<std::string> domains = {"a.com", "b.org", "c.net", "d.com/path"};
  std::vector<std::string> prefixes;
  for (int i = 0; i < 13; ++i) prefixes.push_back("http://e" + std::to_string(i) + ".test/s?q=");
  project("p", domains,
          {"a0\r\nred shoes\r\n", "b0+x\r\n", "c0\r\nc1\r\nc2\r\n", "d0\r\n"});
  engines(prefixes);
  Operating& o = shown();
  const std::vector<std::set<std::string>> words = {
      {"a0", "red shoes"}, {"b0+x"}, {"c0", "c1", "c2"}, {"d0"}};
  std::set<int> domainsSeen, enginesSeen, wordCounts;
  bool saw0312 = false;
  for (int r = 0; r < 40; ++r) {
    o.PendingURLs.Clear();
    refill();
    ASSERT_EQ(o.PendingURLs.ListCount(), 61);
    const int d = std::stoi(o.PendingURLs.List(0).substr(0, 4));
    domainsSeen.insert(d);
    for (const std::string& item : o.PendingURLs.items()) {
      SCOPED_TRACE(item);
      ASSERT_EQ(std::stoi(item.substr(0, 4)), d);  // one domain per refill
      const int e = std::stoi(item.substr(4, 4));
      enginesSeen.insert(e);
      saw0312 |= item.rfind("00030012" + prefixes[12], 0) == 0;
      // engine prefix, phrase, "+", domain, nothing encoded
      const std::string url = item.substr(8);
      ASSERT_EQ(url.rfind(prefixes[e], 0), 0u);
      const std::string tail = "+" + domains[d];
      ASSERT_GE(url.size(), prefixes[e].size() + tail.size());
      ASSERT_EQ(url.substr(url.size() - tail.size()), tail);
      std::string phrase = url.substr(prefixes[e].size(), url.size() - prefixes[e].size() - tail.size());
      // The phrase is 2 to 4 of the domain's lines joined by "+" (the lines may hold "+").
      int n = 0;
      std::string rest = phrase;
      while (!rest.empty()) {
        bool found = false;
        for (const auto& w : words[d])
          if (rest.rfind(w, 0) == 0 && (rest.size() == w.size() || rest[w.size()] == '+')) {
            rest = rest.size() == w.size() ? "" : rest.substr(w.size() + 1);
            ++n;
            found = true;
            break;
          }
        ASSERT_TRUE(found) << phrase;
      }
      wordCounts.insert(n);
    }
  }
  EXPECT_EQ(domainsSeen.size(), 4u);
  EXPECT_EQ(enginesSeen.size(), 13u);  // the first engine included
  EXPECT_EQ(wordCounts, (std::set<int>{2, 3, 4}));
  EXPECT_TRUE(saw0312);
}

TEST_F(QueueTest, EmptyKeywordLinesInThePhrase) {
  engines({"P"});
  // Lines "" and "a": an empty line drawn first adds nothing, drawn later adds a bare "+".
  project("p", {"d"}, {"\r\na\r\n"});
  Operating& o = shown();
  std::set<std::string> urls;
  for (int r = 0; r < 30; ++r) {
    o.PendingURLs.Clear();
    refill();
    for (const auto& item : o.PendingURLs.items()) {
      ASSERT_TRUE(std::regex_match(item, std::regex(R"(00000000P(a(\+a?){1,3}|a|)\+d)"))) << item;
      urls.insert(item.substr(8));
    }
  }
  EXPECT_TRUE(urls.count("Pa+d"));     // empty, a
  EXPECT_TRUE(urls.count("Pa++a+d"));  // a, empty, a
  EXPECT_TRUE(urls.count("P+d"));      // all empty: prefix, "+", domain
}

TEST_F(QueueTest, RefillsThatAddNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> domains, engines;
    std::vector<std::string> files;
  } cases[] = {
      {"missing keyword file", {"a.com"}, {"E"}, {}},
      {"no complete line", {"a.com"}, {"E"}, {"abc"}},
      {"empty file", {"a.com"}, {"E"}, {""}},
      {"no engines", {"a.com"}, {}, {"k\r\n"}},
      {"no domains", {}, {"E"}, {"k\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder f;
    SimRuntime s(f.path());
    Program p(s);
    makeFolder(f / "p");
    for (std::size_t i = 0; i < c.files.size(); ++i)
      writeFile(f / ("p/a" + std::to_string(i) + ".dat"), c.files[i]);
    p.module.ProjectName = "p";
    for (auto& d : c.domains) p.forms.Domain().Domains.AddItem(d);
    for (auto& e : c.engines) p.forms.SearchEngines().List1.AddItem(e);
    Operating& o = p.forms.Operating();
    o.Show();
    s.dispatch([&] { o.Timer2_Timer(); });
    EXPECT_EQ(o.PendingURLs.ListCount(), 0);
    EXPECT_EQ(o.Label6.caption(), "Pending: ");
    EXPECT_EQ(o.Status.caption(), "Operating Status: Gathering more keywords...");
  }
}

TEST_F(QueueTest, SplitterKeepsEmptyLinesAndStopsAtTheLimit) {
  Operating& o = op();
  std::string many;
  for (int i = 0; i < 10005; ++i) many += std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty line kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"last line without CR", "a\r\nb", {"a"}},
      {"no CR", "abc", {}},
  };
  o.GrabBox.AddItem("old");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    o.KeyWordBox.setText(c.text);
    o.KeyWordBoxToGrabBox();
    EXPECT_EQ(o.GrabBox.items(), c.lines);
  }
  o.KeyWordBox.setText(many);
  o.KeyWordBoxToGrabBox();
  ASSERT_EQ(o.GrabBox.ListCount(), 10001);
  EXPECT_EQ(o.GrabBox.List(10000), "10000");
}

TEST(QueryEntryTest, IndexFieldsRoundTripAndKeepTheUrlAtTheNinthCharacter) {
  struct Case {
    int index;
    const char* field;
  } cases[] = {{0, "0000"}, {12, "0012"}, {9999, "9999"}, {10000, "A000"}, {32767, "W767"},
               {QueryEntry::kMaxIndex, "Z999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(QueryEntry::IndexField(c.index), c.field);
    auto e = QueryEntry::Parse(QueryEntry::Make(c.index, 3, "9http://x/?q=a+b"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->domain, c.index);
    EXPECT_EQ(e->engine, 3);
    EXPECT_EQ(e->url, "9http://x/?q=a+b");
  }
  EXPECT_THROW(QueryEntry::IndexField(QueryEntry::kMaxIndex + 1), std::out_of_range);
  for (const char* bad : {"", "0001", "000x0001url", "-0010001url", "00010a01url"})
    EXPECT_FALSE(QueryEntry::Parse(bad)) << bad;
}

TEST_F(QueueTest, MoverCountsAndCarriesOneEntryPerTick) {
  project("p", {"d0", "d1", "d2", "d3"});
  engines(std::vector<std::string>(13, "E"));
  Operating& o = shown();
  o.TrackBox(3).setList(12, "41");
  o.PendingURLs.AddItem("00030012http://x/?q=a+b+d3");
  o.PendingURLs.AddItem("00000000second");

  // Empty pending queue: nothing, status untouched.
  o.SetStatus("mark");
  EXPECT_EQ(o.QUStatus.caption(), "Queries: ");
  fill(o.ReadyToRoll, 26, "r");
  move();  // 26 ready: nothing moves
  EXPECT_EQ(o.PendingURLs.ListCount(), 2);
  EXPECT_EQ(o.Status.caption(), "Operating Status: mark");
  o.ReadyToRoll.RemoveItem(0);
  move();  // 25 ready: one moves, making 26
  EXPECT_EQ(o.ReadyToRoll.ListCount(), 26);
  EXPECT_EQ(o.ReadyToRoll.List(25), "http://x/?q=a+b+d3");
  EXPECT_EQ(o.TrackBox(3).List(12), "42");
  EXPECT_EQ(m().QueryCount, 1);
  EXPECT_EQ(o.QUStatus.caption(), "Queries: 1");
  EXPECT_EQ(o.Status.caption(), "Operating Status: Getting data ready to send...");
  EXPECT_EQ(o.PendingURLs.items(), std::vector<std::string>{"00000000second"});
}

TEST_F(QueueTest, EntryWithoutACounterNeverHoldsUpTheQueue) {
  project("p", {"d0"});
  engines({"E"});
  Operating& o = shown();
  o.PendingURLs.AddItem("00050000nowhere");
  o.PendingURLs.AddItem("00000003nowhere");
  o.PendingURLs.AddItem("garbage");
  o.PendingURLs.AddItem("00000000here");
  for (int i = 0; i < 4; ++i) move();
  EXPECT_EQ(o.ReadyToRoll.items(), std::vector<std::string>{"here"});
  EXPECT_EQ(m().QueryCount, 1);
  EXPECT_EQ(o.TrackBox(0).List(0), "1");
  EXPECT_EQ(o.PendingURLs.ListCount(), 0);
}

}  // namespace
}  // namespace pv::test
