// The search-engine window: the four kinds, the engine list built by Continue, and Back.
#include <gtest/gtest.h>

#include <filesystem>

#include "SetupFixture.h"
#include "engine/Operating.h"

namespace pv::test {
namespace {

using Items = std::vector<std::string>;

// Builds n records, each made of the prefix, its index and CR LF: lines(2, "a") gives
// "a0\r\na1\r\n".
std::string lines(int n, const std::string& prefix) {
  std::string s;
  for (int i = 0; i < n; ++i) s += prefix + std::to_string(i) + "\r\n";
  return s;
}

class SearchEnginesTest : public SetupFixture {
 protected:
  // Every test starts with the engine window shown.
  SearchEnginesTest() { show(engines()); }
  const Items& list() { return engines().List1.items(); }
  // Kind k (0 to 3) is box Check(k+1), which selects the files ending in .db<k>; boxes that are
  // already ticked are clicked off first, so only the listed kinds end up ticked, in whatever
  // order they are given.
  void tick(std::initializer_list<int> kinds) {
    CheckBox* boxes[] = {&engines().Check1, &engines().Check2, &engines().Check3,
                         &engines().Check4};
    for (CheckBox* b : boxes)
      if (b->value()) b->click();
    for (int k : kinds) boxes[k]->click();
  }
  // After Continue, Operating shows, the engine window hides and Continue's pointer is back to the
  // arrow; the engine window is then shown again for the next step.
  void continueAndExpectEngineWindow() {
    engines().Image3.click();
    EXPECT_TRUE(forms().Operating().visible());
    EXPECT_FALSE(engines().visible());
    EXPECT_EQ(engines().Image3.mousePointer(), Pointer::Arrow);
    show(engines());
  }
};

TEST_F(SearchEnginesTest, DesignState) {
  EXPECT_EQ(engines().caption(), "Pellorvane SEO Professional Edition");
  for (CheckBox* b : {&engines().Check1, &engines().Check2, &engines().Check3, &engines().Check4})
    EXPECT_EQ(b->value(), 1) << b->name();
  EXPECT_EQ(engines().Check4.caption(), "Include Site Link Extentions");
  EXPECT_FALSE(engines().List1.visible());
  EXPECT_FALSE(engines().URLBOX.visible());
  EXPECT_EQ(engines().File1.Path(), folder.path());
}

// ProcessCount splits URLBOX into List1: a record ends at a CR, and the one character after that
// CR is dropped whatever it is. So "a\rb\r\n" gives "a", then "" from the CR LF. Text after the
// last CR gives no record, and URLBOX is emptied.
TEST_F(SearchEnginesTest, SplitTable) {
  struct Case {
    const char* name;
    std::string text;
    Items records;
  } cases[] = {
      {"two records", "a\r\nb\r\n", {"a", "b"}},
      {"last line without line end", "a\r\nb", {"a"}},
      {"two empty records", "\r\n\r\n", {"", ""}},
      {"LF only", "a\nb\n", {}},
      {"no line end", "a", {}},
      {"CR then another character", "a\rb\r\n", {"a", ""}},
      {"final lone CR", "a\r\nb\r", {"a", "b"}},
      {"blanks and repeats stay", " a \r\n a \r\n", {" a ", " a "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engines().List1.Clear();
    engines().URLBOX.setText(c.text);
    run([&] { engines().ProcessCount(); });
    EXPECT_EQ(list(), c.records);
    EXPECT_EQ(engines().URLBOX.Text(), "");
  }
}

TEST_F(SearchEnginesTest, ContinueReadsKindByKindFileByFileInNameOrder) {
  // Files are read kind by kind and, within a kind, in name order, so "Aa.db0" comes before
  // "zz.db0"; notes.txt and the folder dir.db0 give nothing.
  writeFile(inProgram("zz.db0"), "z0\r\n");
  writeFile(inProgram("Aa.db0"), "a0\r\n\r\n");
  writeFile(inProgram("t.db1"), "t1\r\n");
  writeFile(inProgram("e.db2"), "e2\r\n");
  writeFile(inProgram("s.db3"), "s3\r\n");
  writeFile(inProgram("notes.txt"), "x\r\n");
  makeFolder(inProgram("dir.db0"));

  tick({3, 1, 0, 2});
  continueAndExpectEngineWindow();
  // The blank line of Aa.db0 is kept as an empty record.
  EXPECT_EQ(list(), (Items{"a0", "", "z0", "t1", "e2", "s3"}));

  // Again: nothing of the first build stays; unticked kinds give nothing; a new file counts.
  writeFile(inProgram("b.db3"), "b3\r\n");
  tick({3, 0});
  continueAndExpectEngineWindow();
  // The list is built anew each time: Check2 and Check3 are now off, so t1 and e2 are gone, and
  // b.db3 comes before s.db3 by name.
  EXPECT_EQ(list(), (Items{"a0", "", "z0", "b3", "s3"}));
  continueAndExpectEngineWindow();
  EXPECT_EQ(list(), (Items{"a0", "", "z0", "b3", "s3"}));

  tick({});
  continueAndExpectEngineWindow();
  EXPECT_TRUE(list().empty());
}

TEST_F(SearchEnginesTest, NoFilesGiveAnEmptyListAndNoMessage) {
  continueAndExpectEngineWindow();
  EXPECT_TRUE(list().empty());
  EXPECT_TRUE(sim->boxes.empty());
}

TEST_F(SearchEnginesTest, EachFileGivesAtMost20001Records) {
  // Each file holds 20,002 records, and a0 to a20000 are kept: index 20000 is the last record from
  // a.db0, index 20001 the first from b.db0, 40,002 in all.
  writeFile(inProgram("a.db0"), lines(20002, "a"));
  writeFile(inProgram("b.db0"), lines(20002, "b"));
  continueAndExpectEngineWindow();
  ASSERT_EQ(list().size(), 40002u);
  EXPECT_EQ(list()[20000], "a20000");
  EXPECT_EQ(list()[20001], "b0");
  EXPECT_EQ(list().back(), "b20000");
}

TEST_F(SearchEnginesTest, UnreadableFileStopsContinueAndKeepsTheListAsItWas) {
  writeFile(inProgram("a.db0"), "a0\r\n");
  writeFile(inProgram("a.db1"), "a1\r\n");
  writeFile(inProgram("c.db1"), "c1\r\n");
  engines().List1.AddItem("from an earlier Continue");
  // Listed as an ordinary file, but reading it gives an I/O error.
  std::filesystem::create_symlink("/proc/self/mem", inProgram("b.db1"));
  answer(MsgResult::OK);
  // Continue stops at b.db1 after a.db0 and a.db1 were already read; their records are discarded,
  // and List1 keeps its earlier item.
  engines().Image3.click();
  EXPECT_EQ(failures.size(), 1u);
  ASSERT_EQ(sim->boxes.size(), 1u);
  expectFileBox("b.db1 could not be read: Input/output error");
  EXPECT_EQ(list(), Items{"from an earlier Continue"});
  EXPECT_TRUE(engines().visible());
  EXPECT_FALSE(forms().isLoaded("Operating"));
  EXPECT_EQ(engines().Image3.mousePointer(), Pointer::Hourglass);

  std::filesystem::remove(inProgram("b.db1"));
  // With the link gone, the whole list is built again from a.db0, a.db1 and c.db1.
  continueAndExpectEngineWindow();
  EXPECT_EQ(list(), (Items{"a0", "a1", "c1"}));
}

TEST_F(SearchEnginesTest, BackKeepsBoxesAndListAndShowsTheKeywordsAgain) {
  enterDomains({"a.example"});
  domain().Image3.click();
  keywords().Image3.click();
  ASSERT_TRUE(engines().visible());
  writeFile(inProgram("a.db0"), "a0\r\n");
  tick({0});
  engines().Image3.click();
  // Operating is left shown; the engine window is shown again before Back is tried.
  show(engines());

  engines().Image9.click();
  EXPECT_TRUE(keywords().visible());
  EXPECT_FALSE(engines().visible());
  // Back leaves both the list and the ticks from the last Continue as they were.
  EXPECT_EQ(list(), Items{"a0"});
  EXPECT_EQ(engines().Check1.value(), 1);
  EXPECT_EQ(engines().Check2.value(), 0);
}

TEST_F(SearchEnginesTest, HelpIcons) {
  struct Case {
    Picture& icon;
    const char* starts;
  } cases[] = {
      {engines().Image6, "Our software uses databases"},
      {engines().Image4, "These are the major search engines.  For example Yahoo, Goggle"},
      {engines().Image5, "This database holds all the secondary search engines"},
      {engines().Image7, "Any expansion database we sell"},
      {engines().Image8, "These databases are made up of sites that are not search engines."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon.name());
    answer(MsgResult::OK);
    c.icon.click();
    EXPECT_EQ(lastBox().title, "Help");
    EXPECT_EQ(lastBox().icon, MsgIcon::Information);
    EXPECT_TRUE(lastBox().text.starts_with(c.starts)) << lastBox().text;
  }
  // Answering No to the close box keeps the window open.
  answer(MsgResult::No);
  EXPECT_FALSE(engines().close());
  EXPECT_TRUE(engines().visible());
}

}  // namespace
}  // namespace pv::test
