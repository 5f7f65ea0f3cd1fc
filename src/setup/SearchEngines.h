#pragma once
// The search-engine window: which kinds of engine databases (*.db0 to *.db3 in the program
// folder) make up the engine list of the run.

#include <string>
#include <vector>

#include "common/Form.h"

namespace pv {

struct Program;

class SearchEngines : public Form {
 public:
  explicit SearchEngines(Program& program);

  Picture Image1{*this, "Image1", {0, 0, 3360, 945}, "title"};
  Picture Image2{*this, "Image2", {240, 1080, 720, 720}, "deco_engines"};
  Label Label1{*this, "Label1", {1440, 1320, 4815, 495}, "Search Engine Databases", {12, true}};
  Label Label2{*this,
               "Label2",
               {5280, 1320, 2655, 1500},
               "Each selection will add an extended list of search engines to your project.  We "
               "recommend you using all search engines but you have the ability to limit which "
               "engines you use.  "};
  CheckBox Check1{
      *this, "Check1", {1440, 1920, 3480, 255}, "Include Major Search Engine Database", 1};
  CheckBox Check2{*this, "Check2", {1440, 2280, 3480, 255}, "Include Tier 2 Search Engines", 1};
  CheckBox Check3{*this, "Check3", {1440, 2640, 3480, 255}, "Include All Extended Databases", 1};
  CheckBox Check4{*this, "Check4", {1440, 3000, 3480, 255}, "Include Site Link Extentions", 1};
  Picture Image6{*this, "Image6", {4980, 1440, 240, 240}, "help"};
  Picture Image4{*this, "Image4", {4980, 1927, 240, 240}, "help"};
  Picture Image5{*this, "Image5", {4980, 2287, 240, 240}, "help"};
  Picture Image7{*this, "Image7", {4980, 2647, 240, 240}, "help"};
  Picture Image8{*this, "Image8", {4980, 3007, 240, 240}, "help"};
  Picture Image3{*this, "Image3", {1440, 3480, 2145, 690}, "btn_continue"};
  Picture Image9{*this, "Image9", {6600, 120, 1365, 615}, "btn_back"};
  FileList File1{*this, "File1"};
  FileList File2{*this, "File2"};
  FileList File3{*this, "File3"};
  FileList File4{*this, "File4"};
  // The engine list.
  ListBox List1{*this, "List1", {0, 0, 0, 0}, false};
  // Holds one database file's text between its loading and its splitting.
  RichText URLBOX{*this, "URLBOX", {0, 0, 0, 0}, false};

  // Appends the records of URLBOX's text to the engine list, then empties URLBOX.
  void ProcessCount();

  void Image3_Click();
  void Image9_Click();

 private:
  // The records of URLBOX's text, which is emptied.
  std::vector<std::string> takeRecords();

  struct Kind {
    CheckBox& box;
    FileList& files;
    const char* pattern;
  };
  Kind kinds_[4] = {{Check1, File1, "*.db0"},
                    {Check2, File2, "*.db1"},
                    {Check3, File3, "*.db2"},
                    {Check4, File4, "*.db3"}};
};

}  // namespace pv
