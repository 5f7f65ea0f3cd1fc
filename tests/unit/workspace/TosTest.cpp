// The terms window: opened from the menu, never saved, unloaded by its Close and its close box.
#include <gtest/gtest.h>

#include "WorkspaceFixture.h"
#include "setup/Domain.h"
#include "workspace/TOS.h"

namespace pv::test {
namespace {

class TosTest : public WorkspaceFixture {};

TEST_F(TosTest, TheTermsAreSectionsWithCrLfBreaks) {
  const std::string terms = TOS::kTerms;
  for (std::size_t i = 0; i < terms.size(); ++i)
    if (terms[i] == '\n') {
      ASSERT_TRUE(i > 0 && terms[i - 1] == '\r') << "bare LF at " << i;
    }
  EXPECT_NE(terms.find("\r\n\r\n2. "), std::string::npos);
}

TEST_F(TosTest, TypedTextIsGoneAtTheNextOpening) {
  Menu& menu = startWith();
  menu.Command1.click();
  TOS* tos = &forms().TOS();
  EXPECT_TRUE(tos->visible());
  EXPECT_TRUE(menu.visible());
  EXPECT_EQ(tos->caption(), kTitle);
  EXPECT_EQ(tos->Text1.text(), TOS::kTerms);
  EXPECT_EQ(sim->front(), tos);
  tos->Text1.type("my notes");

  // The user clicks on the menu, which covers the terms. The button again, while they are open:
  // the same window in front, as the user left it.
  sim->activate(menu);
  menu.Command1.click();
  EXPECT_EQ(sim->front(), tos);
  EXPECT_EQ(&forms().TOS(), tos);
  EXPECT_EQ(tos->Text1.text(), std::string(TOS::kTerms) + "my notes");

  tos->Command1.click();
  EXPECT_FALSE(forms().isLoaded("TOS"));
  menu.Command1.click();
  EXPECT_TRUE(forms().TOS().visible());
  EXPECT_EQ(forms().TOS().Text1.text(), TOS::kTerms);
  EXPECT_EQ(forms().TOS().caption(), kTitle);
}

TEST_F(TosTest, StaysOpenBesideTheDomainWindowAndItsCloseBoxAsksNothing) {
  Menu& menu = startWith();
  menu.Command1.click();
  answerInput("GardenShop");
  menu.Image2.click();
  EXPECT_FALSE(menu.visible());
  EXPECT_TRUE(forms().TOS().visible());

  sim->boxes.clear();
  EXPECT_TRUE(forms().TOS().close());
  EXPECT_TRUE(sim->boxes.empty());
  EXPECT_FALSE(forms().isLoaded("TOS"));
  EXPECT_TRUE(forms().Domain().visible());
}

}  // namespace
}  // namespace pv::test
