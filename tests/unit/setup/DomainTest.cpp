// The domain window: entry, removal, Continue, Back, and the domain list file dom.dat.
#include <gtest/gtest.h>

#include <filesystem>

#include "SetupFixture.h"
#include "platform/Files.h"
#include "workspace/Menu.h"

namespace pv::test {
namespace {

using Items = std::vector<std::string>;

class DomainTest : public SetupFixture {};

TEST_F(DomainTest, FirstShowingTakesTheCaptionAndTheProjectsList) {
  // Lines are separated by CR LF, the form the reader takes as line ends.
  writeFile(inProject("dom.dat"), "one.example\r\ntwo.example\r\n");
  show(domain());
  EXPECT_EQ(domain().caption(), "Pellorvane SEO Professional Edition");
  EXPECT_EQ(domain().Domains.items(), (Items{"one.example", "two.example"}));
  EXPECT_EQ(domain().Domaincount.caption(), "Domain(s): 2");
}

TEST_F(DomainTest, EnterTestsOnlyThePrefix) {
  struct Case {
    const char* typed;
    bool refused;
  } cases[] = {
      {"WWW.example.com", true},
      {"Http://example.com", true},
      {"hTTp://WwW.example.com", true},
      {" www.example.com", false},
      {"https://example.com", false},
      {"ftp://example.com", false},
      {"www", false},
      {"http:/", false},
      {"   ", false},
      {"Example.com/Page One", false},
  };
  show(domain());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    domain().Domains.Clear();
    domain().Text1.edit(c.typed);
    std::size_t boxes = sim->boxes.size();
    // The refusal box is answered before Enter, since it appears during the key press.
    if (c.refused) answer(MsgResult::OK);
    domain().Text1.pressEnter();
    if (c.refused) {
      ASSERT_EQ(sim->boxes.size(), boxes + 1);
      EXPECT_EQ(lastBox().title, "Domain Format");
      EXPECT_EQ(lastBox().icon, MsgIcon::Information);
      EXPECT_EQ(domain().Domains.ListCount(), 0);
      // A refused entry stays in the box for editing, and nothing is added to the list.
      EXPECT_EQ(domain().Text1.text(), c.typed);
    } else {
      EXPECT_EQ(sim->boxes.size(), boxes);
      EXPECT_EQ(domain().Domains.items(), Items{c.typed});
      EXPECT_EQ(domain().Text1.text(), "");
      EXPECT_EQ(domain().Domaincount.caption(), "Domain(s): 1");
    }
  }
}

TEST_F(DomainTest, EnterOnAnEmptyBoxDoesNothingAndOtherKeysType) {
  show(domain());
  domain().Text1.pressEnter();
  EXPECT_EQ(domain().Domains.ListCount(), 0);
  EXPECT_TRUE(sim->boxes.empty());
  // Typing ordinary keys into the box only adds text, with no box shown.
  domain().Text1.type("ab");
  EXPECT_EQ(domain().Text1.text(), "ab");
}

TEST_F(DomainTest, DuplicatesStayAndDoubleClickRemovesTheSelectedOne) {
  enterDomains({"a.example", "b.example", "a.example"});
  // Entries are not deduplicated; the list keeps entry order.
  EXPECT_EQ(domain().Domains.items(), (Items{"a.example", "b.example", "a.example"}));
  EXPECT_EQ(domain().Domaincount.caption(), "Domain(s): 3");

  // Double-click removes only the entry at the clicked index, so the later "a.example" stays.
  domain().Domains.doubleClick(0);
  EXPECT_EQ(domain().Domains.items(), (Items{"b.example", "a.example"}));
  EXPECT_EQ(domain().Domaincount.caption(), "Domain(s): 2");

  domain().Domains.setListIndex(-1);
  // With no selection (index -1), the handler removes nothing.
  run([&] { domain().Domains_DblClick(); });
  EXPECT_EQ(domain().Domains.ListCount(), 2);
}

TEST_F(DomainTest, ContinueWithNothingAsksForADomain) {
  show(domain());
  answer(MsgResult::OK);
  // Image3 acts as Continue. With an empty list and an empty box it refuses with a box and saves
  // no file.
  domain().Image3.click();
  EXPECT_EQ(lastBox().title, "Please add a domain");
  EXPECT_EQ(lastBox().text,
            "Please add at least one domain to the list above before adding keywords.");
  EXPECT_EQ(lastBox().icon, MsgIcon::Information);
  EXPECT_TRUE(domain().visible());
  EXPECT_FALSE(exists(inProject("dom.dat")));
  // The pointer is back to the arrow after the refusal.
  EXPECT_EQ(domain().Image3.mousePointer(), Pointer::Arrow);
}

TEST_F(DomainTest, ContinueTakesOverTypedTextUncheckedThenSavesOnTheSecondPress) {
  show(domain());
  domain().Text1.type("http://example.com");
  answer(MsgResult::OK);
  domain().Image3.click();
  EXPECT_EQ(lastBox().title, "Help");
  EXPECT_TRUE(lastBox().text.starts_with("The software detects that you DID type in"));
  EXPECT_EQ(domain().Domains.items(), Items{"http://example.com"});
  EXPECT_EQ(domain().Text1.text(), "");
  EXPECT_EQ(domain().Domaincount.caption(), "Domain(s): 1");
  EXPECT_TRUE(domain().visible());
  EXPECT_FALSE(exists(inProject("dom.dat")));

  domain().Image3.click();
  // Every saved line ends with CR LF, the last one included.
  EXPECT_EQ(readFile(inProject("dom.dat")), "http://example.com\r\n");
  EXPECT_TRUE(keywords().visible());
  EXPECT_FALSE(domain().visible());
  EXPECT_EQ(domain().Image3.mousePointer(), Pointer::Arrow);
}

TEST_F(DomainTest, ContinueIgnoresTypedTextBesideAList) {
  enterDomains({"a.example"});
  // Once the list has entries, text in the box is left there and not saved.
  domain().Text1.type("b.example");
  domain().Image3.click();
  EXPECT_EQ(readFile(inProject("dom.dat")), "a.example\r\n");
  EXPECT_EQ(domain().Text1.text(), "b.example");
  EXPECT_EQ(domain().Domains.items(), Items{"a.example"});
}

TEST_F(DomainTest, SavedListReadsBackAndBackSavesNothing) {
  // Entries are saved byte for byte, with padding, case, slashes and duplicates kept.
  enterDomains({" padded ", "Mixed.Case/path", "a.example", "a.example"});
  domain().Image3.click();
  EXPECT_EQ(readFile(inProject("dom.dat")),
            " padded \r\nMixed.Case/path\r\na.example\r\na.example\r\n");
  run([&] { domain().LoadDomainList(); });
  EXPECT_EQ(domain().Domains.items(),
            (Items{" padded ", "Mixed.Case/path", "a.example", "a.example"}));

  // Edits left by Back are not saved, and the next load replaces them.
  show(domain());
  domain().Domains.doubleClick(0);
  domain().Text1.type("typed");
  // Image4 acts as Back. It returns to the menu without writing dom.dat.
  domain().Image4.click();
  EXPECT_TRUE(forms().Menu().visible());
  EXPECT_FALSE(domain().visible());
  EXPECT_EQ(readFile(inProject("dom.dat")),
            " padded \r\nMixed.Case/path\r\na.example\r\na.example\r\n");
  run([&] { domain().LoadDomainList(); });
  EXPECT_EQ(domain().Domains.ListCount(), 4);
  // Reloading replaces the list with the file's four entries but leaves the typed text in the box.
  EXPECT_EQ(domain().Text1.text(), "typed");
}

TEST_F(DomainTest, ReaderTable) {
  std::string many;
  // Each name is followed by an empty line, giving 40006 lines of which 20003 hold names.
  for (int i = 0; i < 20003; ++i) many += "d" + std::to_string(i) + "\r\n\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    Items items;
  } cases[] = {
      {"empty lines skipped", "\r\na\r\n\r\n\r\nb\r\n", {"a", "b"}},
      {"last line without CR", "a\r\nb", {"a"}},
      {"final lone CR", "a\r\nb\r", {"a", "b"}},
      {"only a CR", "\r", {}},
      {"LF only", "a\nb\n", {}},
      {"CR only", "abc\rdef\rghi\r", {"abc", "ef", "hi"}},
      {"empty file", "", {}},
  };
  show(domain());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(inProject("dom.dat"), c.bytes);
    run([&] { domain().LoadDomainList(); });
    EXPECT_EQ(domain().Domains.items(), c.items);
    EXPECT_EQ(domain().Domaincount.caption(), "Domain(s): " + std::to_string(c.items.size()));
    // DomLoader is left empty after every load.
    EXPECT_EQ(domain().DomLoader.Text(), "");
  }

  // Empty lines do not count toward the 20,001.
  writeFile(inProject("dom.dat"), many);
  run([&] { domain().LoadDomainList(); });
  // Loading stops at 20001 names, so the last one kept is d20000 and the last two names are
  // dropped.
  ASSERT_EQ(domain().Domains.ListCount(), 20001);
  EXPECT_EQ(domain().Domains.List(20000), "d20000");
  EXPECT_EQ(domain().Domaincount.caption(), "Domain(s): 20001");
}

TEST_F(DomainTest, MissingListLoadsEmptyAndAnUnreadableOneIsToldAndChangesNothing) {
  enterDomains({"a.example"});
  // A missing file clears the list and shows no box.
  run([&] { domain().LoadDomainList(); });  // no dom.dat yet
  EXPECT_EQ(domain().Domains.ListCount(), 0);
  EXPECT_EQ(domain().Domaincount.caption(), "Domain(s): 0");
  EXPECT_TRUE(sim->boxes.empty());

  // A file whose reading fails (reading this one gives an I/O error).
  writeFile(inProject("dom.dat"), "a.example\r\n");
  run([&] { domain().LoadDomainList(); });
  ASSERT_EQ(domain().Domaincount.caption(), "Domain(s): 1");
  std::filesystem::remove(inProject("dom.dat"));
  std::filesystem::create_symlink("/proc/self/mem", inProject("dom.dat"));
  answer(MsgResult::OK);
  run([&] { domain().LoadDomainList(); });
  EXPECT_EQ(failures.size(), 1u);
  ASSERT_EQ(sim->boxes.size(), 1u);
  expectFileBox("dom.dat could not be read: Input/output error");
  // The failed read leaves the list and its count as they were before the load.
  EXPECT_EQ(domain().Domains.items(), Items{"a.example"});
  EXPECT_EQ(domain().Domaincount.caption(), "Domain(s): 1");
}

TEST_F(DomainTest, FailedSaveKeepsTheOldFileAndTheWindow) {
  writeFile(inProject("dom.dat"), "old.example\r\n");
  enterDomains({"new.example"});
  // Makes every write to a path ending in /dom.dat fail. The resulting error reads as no space
  // left on the device.
  Files::setWriteFailure([](const std::string& path) { return path.ends_with("/dom.dat"); });
  answer(MsgResult::OK);
  domain().Image3.click();
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_EQ(sim->boxes.size(), 1u);
  expectFileBox("dom.dat could not be saved: No space left on device");
  EXPECT_EQ(readFile(inProject("dom.dat")), "old.example\r\n");
  EXPECT_TRUE(domain().visible());
  EXPECT_FALSE(forms().isLoaded("Keywords"));
  // After a failed save the pointer stays the hourglass. It returns to the arrow only once a save
  // succeeds, below.
  EXPECT_EQ(domain().Image3.mousePointer(), Pointer::Hourglass);
  // The list holds the entry loaded from the old file when the window was shown, plus the one
  // entered.
  EXPECT_EQ(domain().Domains.items(), (Items{"old.example", "new.example"}));
  // The failed save leaves no other file in the project folder.
  EXPECT_EQ(filesIn(folder / "proj"), Items{"dom.dat"});

  // The project folder removed: the write fails, and nothing makes the folder again.
  Files::setWriteFailure(nullptr);
  std::filesystem::remove_all(folder / "proj");
  answer(MsgResult::OK);
  domain().Image3.click();
  EXPECT_EQ(failures.size(), 2u);
  EXPECT_EQ(sim->boxes.size(), 2u);
  expectFileBox("dom.dat could not be saved: No such file or directory");
  EXPECT_TRUE(domain().visible());
  // Saving does not recreate the removed folder.
  EXPECT_FALSE(exists(folder / "proj"));

  makeFolder(folder / "proj");
  // No answer is queued, because a save that succeeds shows no box.
  domain().Image3.click();
  EXPECT_EQ(sim->boxes.size(), 2u);
  EXPECT_EQ(readFile(inProject("dom.dat")), "old.example\r\nnew.example\r\n");
  EXPECT_EQ(domain().Image3.mousePointer(), Pointer::Arrow);
}

TEST_F(DomainTest, HelpAndCloseBox) {
  show(domain());
  answer(MsgResult::OK);
  domain().Image6.click();
  EXPECT_EQ(lastBox().title, "Help");
  EXPECT_NE(lastBox().text.find("press ENTER"), std::string::npos);
  answer(MsgResult::No);
  // Closing asks whether to exit the software. Answering No makes close return false and keeps the
  // window shown.
  EXPECT_FALSE(domain().close());
  EXPECT_EQ(lastBox().title, "Exit This Software?");
  EXPECT_TRUE(domain().visible());
}

TEST_F(DomainTest, EmptyProjectNameBecomesTest) {
  // With an empty project name, the window reads from the "test" folder and sets the name to
  // "test" when shown.
  m().ProjectName.clear();
  makeFolder(folder / "test");
  writeFile(folder / "test/dom.dat", "t.example\r\n");
  show(domain());
  EXPECT_EQ(m().ProjectName, "test");
  EXPECT_EQ(domain().Domains.items(), Items{"t.example"});
}

}  // namespace
}  // namespace pv::test
