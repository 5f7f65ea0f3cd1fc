// The keyword window: the two lists and the mark, the switch, the strip, Continue, and which
// text may reach which keyword file.
#include <gtest/gtest.h>

#include <filesystem>

#include "SetupFixture.h"
#include "platform/Files.h"

namespace pv::test {
namespace {

using Items = std::vector<std::string>;

// Adds to the set-up fixture a handle on the keyword editor and a round trip out to the domain
// window and back; each test starts with "proj" as the current project and its folder already
// made.
class KeywordsTest : public SetupFixture {
 protected:
  // KeyBox is the rich-text editor that holds the keyword lines of the marked domain; the tests
  // type into it and read it back through Text().
  RichText& editor() { return keywords().KeyBox; }
  // Leaves for the domain window and comes back through its Continue.
  void backAndAgain() {
    // Image5 of the keyword window acts as its Back and Image3 of the domain window as its
    // Continue; each ASSERT checks the window the click should leave visible.
    keywords().Image5.click();
    ASSERT_TRUE(domain().visible());
    domain().Image3.click();
    ASSERT_TRUE(keywords().visible());
  }
};

TEST_F(KeywordsTest, FirstShowingListsTheDomainsAndWritesNothing) {
  reachKeywords({"a.example", "b.example"});
  EXPECT_EQ(keywords().caption(), "Pellorvane SEO Professional Edition");
  EXPECT_EQ(keywords().List2.items(), (Items{"a.example", "b.example"}));
  EXPECT_EQ(keywords().List3.items(), keywords().List2.items());
  EXPECT_EQ(keywords().List2.ListIndex(), 0);
  EXPECT_EQ(keywords().List3.ListIndex(), 0);
  EXPECT_EQ(keywords().DLAB.caption(), "Domain Selected: a.example");
  EXPECT_EQ(editor().Text(), "");
  // Showing the window marks the first domain but writes no keyword file, so dom.dat is still the
  // only file in the project folder.
  EXPECT_EQ(filesIn(folder / "proj"), Items{"dom.dat"});
}

TEST_F(KeywordsTest, SwitchSavesTheEditorToTheMarkedDomainAndLoadsTheSelected) {
  // Keyword files are named by the domain's position in the list: a0.dat for the first domain,
  // a1.dat for the second.
  writeFile(inProject("a0.dat"), "alpha\r\nbeta\r\n");
  reachKeywords({"a.example", "b.example"});
  // Loading drops the trailing line end, so the file's "alpha\r\nbeta\r\n" shows as
  // "alpha\r\nbeta".
  EXPECT_EQ(editor().Text(), "alpha\r\nbeta");

  keywords().List2.select(1);
  // Switching away writes the editor text back with one CR LF appended, which gives the same bytes
  // as before; b.example has no file, so the editor comes up empty.
  EXPECT_EQ(readFile(inProject("a0.dat")), "alpha\r\nbeta\r\n");
  EXPECT_EQ(editor().Text(), "");
  EXPECT_EQ(keywords().DLAB.caption(), "Domain Selected: b.example");
  EXPECT_EQ(keywords().List3.ListIndex(), 1);

  // A typed "\r" reaches the editor as CR LF, which is why the file below holds
  // "one\r\ntwo+words\r\n".
  editor().type("one\rtwo+words");
  keywords().List2.select(0);
  EXPECT_EQ(readFile(inProject("a1.dat")), "one\r\ntwo+words\r\n");
  EXPECT_EQ(editor().Text(), "alpha\r\nbeta");

  // The domain already in the editor: saved, then loaded back with its line ends stripped.
  editor().type("\r\r");
  keywords().List2.select(0);
  // Selecting the row that is already marked still saves: the editor held "alpha\r\nbeta\r\n\r\n"
  // after the two typed line ends, and the appended CR LF makes four line ends in the file.
  EXPECT_EQ(readFile(inProject("a0.dat")), "alpha\r\nbeta\r\n\r\n\r\n");
  EXPECT_EQ(editor().Text(), "alpha\r\nbeta");
}

// Each case writes "x" and then a run of line-end bytes, and checks what is left after loading
// strips them; the long run checks that the stripping stops after a bounded number of passes.
TEST_F(KeywordsTest, StripTable) {
  struct Case {
    const char* name;
    std::string tail, left;
  } cases[] = {
      {"CR LF x3", "\r\n\r\n\r\n", ""},
      {"LF LF", "\n\n", "\n"},
      {"LF CR LF", "\n\r\n", ""},
      {"CR CR", "\r\r", ""},
      {"LF inside stays", "\ny\r\n", "\ny"},
  };
  std::string pairs;
  // 1,500 CR LF pairs go in; each pass removes one pair, so after the 1,001 passes named below 499
  // pairs remain.
  for (int i = 0; i < 1500; ++i) pairs += "\r\n";
  std::string left;
  for (int i = 0; i < 499; ++i) left += "\r\n";

  reachKeywords({"a.example"});
  // The editor is emptied first so that selecting the same row again saves nothing over the file
  // just written; the selection then loads that file.
  auto loadWith = [&](const std::string& bytes) {
    editor().setText("");
    writeFile(inProject("a0.dat"), bytes);
    keywords().List2.select(0);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadWith("x" + c.tail);
    EXPECT_EQ(editor().Text(), "x" + c.left);
  }
  loadWith("x" + pairs);
  EXPECT_EQ(editor().Text(), "x" + left) << "at most 1,001 passes";
  loadWith("\r\n");
  EXPECT_EQ(editor().Text(), "");
}

TEST_F(KeywordsTest, EmptyEditorSavesNothingOnASwitchButALineEndIsSaved) {
  writeFile(inProject("a0.dat"), "old\r\n");
  reachKeywords({"a.example", "b.example"});
  editor().type("\b\b\b");
  ASSERT_EQ(editor().Text(), "");
  keywords().List2.select(1);
  // An empty editor writes nothing on a switch, so a0.dat keeps its earlier bytes and loads back
  // as "old".
  EXPECT_EQ(readFile(inProject("a0.dat")), "old\r\n");
  keywords().List2.select(0);
  EXPECT_EQ(editor().Text(), "old");

  keywords().List2.select(1);
  editor().type("\r");  // the editor holds only a line end
  keywords().List2.select(0);
  // An editor that holds only a line end counts as text: its "\r\n" plus the appended CR LF is
  // saved, and it loads back empty because both line ends are stripped.
  EXPECT_EQ(readFile(inProject("a1.dat")), "\r\n\r\n");
  keywords().List2.select(1);
  EXPECT_EQ(editor().Text(), "");
}

TEST_F(KeywordsTest, ContinueSavesThenRequiresAFileForEveryDomain) {
  writeFile(inProject("a0.dat"), "zero\r\n");
  reachKeywords({"a.example", "b.example", "c.example"});
  // The first domain selected, a1.dat missing: a0.dat rewritten, the help text, the window stays.
  answer(MsgResult::OK);
  // Continue first saves the marked domain and then refuses to go on while any domain lacks its
  // file; here a1.dat and a2.dat are both missing.
  keywords().Image3.click();
  EXPECT_EQ(readFile(inProject("a0.dat")), "zero\r\n");
  EXPECT_EQ(lastBox().title, "Help");
  EXPECT_TRUE(lastBox().text.starts_with("Not all domains have assigned keywords."));
  EXPECT_TRUE(keywords().visible());
  EXPECT_FALSE(forms().isLoaded("SearchEngines"));

  // a0 and a2 present, the second domain selected with text: a1.dat written, and on.
  writeFile(inProject("a2.dat"), "");
  keywords().List2.select(1);
  editor().type("one");
  keywords().Image3.click();
  EXPECT_EQ(readFile(inProject("a1.dat")), "one\r\n");
  EXPECT_TRUE(engines().visible());
  EXPECT_FALSE(keywords().visible());
  // Continue writes only the file of the marked domain.
  EXPECT_EQ(readFile(inProject("a2.dat")), "");

  // Back from the engines selects the first domain again; Continue with an empty editor.
  engines().Image9.click();
  EXPECT_EQ(keywords().List2.ListIndex(), 0);
  EXPECT_EQ(editor().Text(), "zero");
  editor().type("\b\b\b\b");
  keywords().Image3.click();
  // Unlike a switch, Continue saves even an empty editor, writing a lone CR LF.
  EXPECT_EQ(readFile(inProject("a0.dat")), "\r\n");
  EXPECT_TRUE(engines().visible());
}

TEST_F(KeywordsTest, FailedSaveIsShownAndKeepsTheFileTheTextAndTheMark) {
  writeFile(inProject("a0.dat"), "old\r\n");
  reachKeywords({"a.example", "b.example"});
  editor().type("+new");
  // The write hook makes every write to a path ending in "/a0.dat" fail, and the program reports
  // it as a full device.
  Files::setWriteFailure([](const std::string& path) { return path.ends_with("/a0.dat"); });
  answer(MsgResult::OK);
  // The switch saves before it changes anything, so when the save fails the old file, the editor
  // text, both list rows and the caption all stay on the first domain.
  keywords().List2.select(1);
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_EQ(sim->boxes.size(), 1u);
  expectFileBox("a0.dat could not be saved: No space left on device");
  EXPECT_EQ(readFile(inProject("a0.dat")), "old\r\n");
  // The window names the domain whose text the editor still holds.
  EXPECT_EQ(keywords().DLAB.caption(), "Domain Selected: a.example");
  EXPECT_EQ(keywords().List2.ListIndex(), 0);
  EXPECT_EQ(keywords().List3.ListIndex(), 0);
  EXPECT_EQ(editor().Text(), "old+new");

  // Continue likewise: the box, and the window stays.
  answer(MsgResult::OK);
  keywords().Image3.click();
  EXPECT_EQ(sim->boxes.size(), 2u);
  expectFileBox("a0.dat could not be saved: No space left on device");
  EXPECT_TRUE(keywords().visible());
  EXPECT_FALSE(forms().isLoaded("SearchEngines"));

  // With the hook cleared, the same switch saves the kept text and moves on; b.example has no
  // file, and loading it creates none.
  Files::setWriteFailure(nullptr);
  keywords().List2.select(1);
  EXPECT_EQ(readFile(inProject("a0.dat")), "old+new\r\n");
  EXPECT_FALSE(exists(inProject("a1.dat")));
  EXPECT_EQ(sim->boxes.size(), 2u);
}

// Text typed and left by Back is kept only for the same project, position and domain.
TEST_F(KeywordsTest, TextLeftByBackReachesOnlyItsOwnFile) {
  // meanwhile runs while the domain window is showing; kept says whether the typed text must reach
  // a0.dat on the way back; failing makes that save fail and expects its box.
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    bool kept;
    bool failing = false;
  } cases[] = {
      {"nothing changed", [] {}, true},
      {"its save failing",
       [&] {
         answer(MsgResult::OK);
         Files::setWriteFailure([](const std::string& path) { return path.ends_with("/a0.dat"); });
       },
       false, true},
      {"a domain added after it",
       [&] {
         domain().Text1.type("z.example");
         domain().Text1.pressEnter();
       },
       true},
      {"its domain removed", [&] { domain().Domains.doubleClick(0); }, false},
      {"the project loaded again", [&] { run([&] { domain().LoadDomainList(); }); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty project folder, and the domain list is reloaded from it so
    // that no domain is left over from the previous case.
    std::filesystem::remove_all(folder / "proj");
    makeFolder(folder / "proj");
    run([&] { domain().LoadDomainList(); });
    reachKeywords({"a.example", "b.example"});
    editor().type("typed");
    keywords().Image5.click();
    c.meanwhile();
    sim->boxes.clear();
    domain().Image3.click();
    // The hook is cleared right after the return, so only that one save can fail.
    Files::setWriteFailure(nullptr);
    ASSERT_TRUE(keywords().visible());
    EXPECT_EQ(exists(inProject("a0.dat")), c.kept);
    if (c.kept) {
      EXPECT_EQ(readFile(inProject("a0.dat")), "typed\r\n");
    }
    EXPECT_FALSE(exists(inProject("a1.dat")));
    // Dropped text leaves an empty editor: a0.dat was never written, and after a removal b.example
    // moves to row 0 and also reads the missing a0.dat.
    EXPECT_EQ(editor().Text(), c.kept ? "typed" : "");
    // A text that cannot be kept is dropped as the others are, but not unseen.
    EXPECT_EQ(sim->boxes.size(), c.failing ? 1u : 0u);
    if (c.failing) expectFileBox("a0.dat could not be saved: No space left on device");
  }
}

TEST_F(KeywordsTest, AnotherProjectNeverReceivesTheEarlierProjectsText) {
  writeFile(inProject("a0.dat"), "first\r\n");
  reachKeywords({"a.example"});
  editor().type("+typed");
  keywords().Image5.click();
  domain().Image4.click();  // to the main menu

  // The menu loads another project with the same domain.
  makeFolder(folder / "other");
  writeFile(folder / "other/dom.dat", "a.example\r\n");
  writeFile(folder / "other/a0.dat", "second\r\n");
  m().ProjectName = "other";
  run([&] {
    domain().LoadDomainList();
    domain().Show();
  });
  // Continue loads other/a0.dat; the "+typed" text left by Back is written to neither project,
  // even though the domain and its position match.
  domain().Image3.click();
  EXPECT_EQ(editor().Text(), "second");
  EXPECT_EQ(readFile(folder / "other/a0.dat"), "second\r\n");
  EXPECT_EQ(readFile(inProject("a0.dat")), "first\r\n");
  EXPECT_EQ(filesIn(folder / "other"), (Items{"a0.dat", "dom.dat"}));
}

TEST_F(KeywordsTest, RemovingTheFirstDomainPairsTheOthersWithTheFirstFiles) {
  writeFile(inProject("a0.dat"), "A\r\n");
  writeFile(inProject("a1.dat"), "B\r\n");
  writeFile(inProject("a2.dat"), "C\r\n");
  reachKeywords({"a.example", "b.example", "c.example"});
  keywords().Image5.click();
  domain().Domains.doubleClick(0);
  domain().Image3.click();
  EXPECT_EQ(keywords().List2.items(), (Items{"b.example", "c.example"}));
  // Files are not renamed when a domain goes: b.example, now first, reads a0.dat, c.example reads
  // a1.dat, and a2.dat is left untouched.
  EXPECT_EQ(editor().Text(), "A");
  keywords().List2.select(1);
  EXPECT_EQ(editor().Text(), "B");
  EXPECT_EQ(readFile(inProject("a2.dat")), "C\r\n");
}

TEST_F(KeywordsTest, EmptyDomainListShowsAnEmptyWindowAndContinueMovesOn) {
  reachKeywords({"a.example"});
  keywords().Image3.click();
  ASSERT_TRUE(engines().visible());
  // The Continue above wrote "\r\n" to a0.dat from the empty editor; removing it leaves dom.dat
  // alone in the folder again.
  std::filesystem::remove(inProject("a0.dat"));
  domain().Domains.Clear();  // as after loading a project without domains meanwhile

  engines().Image9.click();
  ASSERT_TRUE(keywords().visible());
  EXPECT_EQ(keywords().List2.ListCount(), 0);
  EXPECT_EQ(keywords().List3.ListCount(), 0);
  // With no domain, the caption drops "Selected" and names nothing, and the editor is disabled.
  EXPECT_EQ(keywords().DLAB.caption(), "Domain: ");
  EXPECT_EQ(editor().Text(), "");
  EXPECT_FALSE(editor().enabled());
  // Continue with no domains needs no file and goes straight on without writing any.
  keywords().Image3.click();
  EXPECT_TRUE(engines().visible());
  EXPECT_EQ(filesIn(folder / "proj"), Items{"dom.dat"});
}

TEST_F(KeywordsTest, HelpIconsAndCloseBox) {
  reachKeywords({"a.example"});
  answer(MsgResult::OK);
  keywords().Image4.click();
  EXPECT_TRUE(lastBox().text.starts_with("These are the domain names you want to promote."));
  answer(MsgResult::OK);
  keywords().Image7.click();
  EXPECT_TRUE(lastBox().text.ends_with("press CTRL+V."));
  answer(MsgResult::No);
  // Answering No to the close box keeps the window; close() returns false and nothing is written.
  EXPECT_FALSE(keywords().close());
  EXPECT_TRUE(keywords().visible());
  EXPECT_EQ(filesIn(folder / "proj"), Items{"dom.dat"});
}

}  // namespace
}  // namespace pv::test
