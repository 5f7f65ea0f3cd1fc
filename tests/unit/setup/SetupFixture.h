#pragma once
// A program with a current project "proj" and its three set-up windows at hand.

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "setup/Domain.h"
#include "setup/Keywords.h"
#include "setup/SearchEngines.h"
#include "support/SimProgram.h"

namespace pv::test {

class SetupFixture : public SimProgram {
 protected:
  SetupFixture() {
    m().ProgramTitle = "Pellorvane SEO Professional Edition";
    m().ProjectName = "proj";
    makeFolder(folder / "proj");
  }

  Domain& domain() { return forms().Domain(); }
  Keywords& keywords() { return forms().Keywords(); }
  SearchEngines& engines() { return forms().SearchEngines(); }
  std::string inProject(const std::string& name) { return folder / ("proj/" + name); }

  void show(Window& w) {
    run([&] { w.Show(); });
  }
  // Enters each domain in the domain window as a user would.
  void enterDomains(std::initializer_list<std::string> names) {
    show(domain());
    for (const auto& n : names) {
      domain().Text1.type(n);
      domain().Text1.pressEnter();
    }
  }
  // Enters the domains and continues to the keyword window.
  void reachKeywords(std::initializer_list<std::string> names) {
    enterDomains(names);
    domain().Image3.click();
    ASSERT_TRUE(keywords().visible());
  }
  // The last box is that of a read or a save that failed, with this text: the program's title,
  // one OK button and the critical icon.
  void expectFileBox(const std::string& text) {
    const BoxRecord& box = lastBox();
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.title, "Pellorvane SEO Professional Edition");
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    EXPECT_EQ(box.icon, MsgIcon::Critical);
  }
  // The names of the files in a folder, sorted.
  static std::vector<std::string> filesIn(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace pv::test
