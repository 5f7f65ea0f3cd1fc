#pragma once
// A started program on a program folder that holds the given project folders.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/SimProgram.h"
#include "workspace/Menu.h"

namespace pv::test {

class WorkspaceFixture : public SimProgram {
 protected:
  // Makes the folders, starts the program and waits until the menu is up.
  Menu& startWith(const std::vector<std::string>& folders = {}) {
    for (const auto& f : folders) makeFolder(folder / f);
    program->Start();
    advance(1500);
    return forms().Menu();
  }

  // The names in a folder, hidden ones included.
  static std::set<std::string> entries(const std::string& path) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path))
      names.insert(e.path().filename().string());
    return names;
  }

  static constexpr const char* kTitle = "Pellorvane SEO Professional Edition";
};

}  // namespace pv::test
