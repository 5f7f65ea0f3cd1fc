// The set-up road as a user walks it: a project created in the main menu, its domains, its
// keywords, the engine databases, the engine window; then another project loaded.
#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "engine/Operating.h"
#include "workspace/Menu.h"

namespace pv::test {
namespace {

using Items = std::vector<std::string>;

class RoadTest : public SetupFixture {};

TEST_F(RoadTest, FromTheMenuToTheEngineAndBackIntoAnotherProject) {
  writeFile(inProgram("major.db0"), "https://a.example/search?q=\r\nhttps://b.example/?q=\r\n");
  writeFile(folder / "proj/dom.dat", "old.example\r\n");
  writeFile(folder / "proj/a0.dat", "old+words\r\n");
  program->Start();
  advance(1500);
  Menu& menu = forms().Menu();
  ASSERT_TRUE(menu.visible());

  answerInput("Site");
  menu.Label1.click();
  ASSERT_TRUE(domain().visible());
  EXPECT_EQ(domain().Domaincount.caption(), "Domain(s): 0");
  domain().Text1.type("example.com");
  domain().Text1.pressEnter();
  domain().Image3.click();

  ASSERT_TRUE(keywords().visible());
  EXPECT_EQ(keywords().DLAB.caption(), "Domain Selected: example.com");
  keywords().KeyBox.type("first+phrase\rsecond");
  keywords().Image3.click();
  EXPECT_EQ(readFile(folder / "Site/dom.dat"), "example.com\r\n");
  EXPECT_EQ(readFile(folder / "Site/a0.dat"), "first+phrase\r\nsecond\r\n");

  ASSERT_TRUE(engines().visible());
  engines().Image3.click();
  ASSERT_TRUE(forms().Operating().visible());
  EXPECT_EQ(engines().List1.items(),
            (Items{"https://a.example/search?q=", "https://b.example/?q="}));

  // Back through the windows to the menu, then the other project is loaded.
  forms().Operating().Image6.click();
  engines().Image9.click();
  keywords().KeyBox.type("+unsaved");
  keywords().Image5.click();
  domain().Image4.click();
  ASSERT_TRUE(menu.visible());
  int row = -1;
  for (int i = 0; i < menu.List1.ListCount(); ++i)
    if (menu.List1.List(i) == "Proj") row = i;
  ASSERT_GE(row, 0);
  menu.List1.select(row);
  menu.Image5.click();
  ASSERT_TRUE(domain().visible());
  EXPECT_EQ(domain().Domains.items(), Items{"old.example"});
  domain().Image3.click();
  EXPECT_EQ(keywords().KeyBox.Text(), "old+words");
  EXPECT_EQ(readFile(folder / "Site/a0.dat"), "first+phrase\r\nsecond\r\n");
  EXPECT_EQ(readFile(folder / "proj/a0.dat"), "old+words\r\n");
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace pv::test
