#pragma once
// A program with a project (domains, keyword files) and an engine list, and the engine window.

#include <string>
#include <vector>

#include "engine/Operating.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"
#include "support/SimProgram.h"

namespace pv::test {

class EngineFixture : public SimProgram {
 protected:
  EngineFixture() { m().ProgramTitle = "Pellorvane SEO Professional Edition"; }

  // Makes the project folder with one keyword file per domain (text as written, CR LF yours),
  // makes it the current project and puts its domains into the domain list.
  void project(const std::string& name, const std::vector<std::string>& domains,
               const std::vector<std::string>& keywordFiles = {}) {
    makeFolder(folder / name);
    for (std::size_t i = 0; i < keywordFiles.size(); ++i)
      writeFile(folder / name + "/a" + std::to_string(i) + ".dat", keywordFiles[i]);
    m().ProjectName = name;
    auto& list = forms().Domain().Domains;
    list.Clear();
    for (const auto& d : domains) list.AddItem(d);
  }
  void engines(const std::vector<std::string>& prefixes) {
    auto& list = forms().SearchEngines().List1;
    list.Clear();
    for (const auto& p : prefixes) list.AddItem(p);
  }
  Operating& op() { return forms().Operating(); }
  Operating& shown() {
    op().Show();
    return op();
  }
  void start() { op().Image3.click(); }
  std::vector<std::string> items(const ListBox& l) const { return l.items(); }
  int count(const ListBox& l) const { return l.ListCount(); }
  // Fills a list with n copies of an item.
  static void fill(ListBox& l, int n, const std::string& item) {
    for (int i = 0; i < n; ++i) l.AddItem(item);
  }
  // Leaves exactly n browsers in service (both lists cut to n items).
  void inService(int n) {
    while (op().IdleOnes.ListCount() > n) {
      op().IdleOnes.RemoveItem(op().IdleOnes.ListCount() - 1);
      op().ReSetTimer.RemoveItem(op().ReSetTimer.ListCount() - 1);
    }
  }
};

}  // namespace pv::test
