#pragma once
// The keyword window: one keyword file a<N>.dat per domain of the current project, edited one
// domain at a time.

#include <cstdint>
#include <string>

#include "common/Form.h"

namespace pv {

struct Program;

class Keywords : public Form {
 public:
  explicit Keywords(Program& program);

  // The domains; the selection is the domain the user chose.
  ListBox List2{*this, "List2", {120, 1320, 2175, 2370}};
  // The same domains; the selection marks the domain whose keywords the editor holds.
  ListBox List3{*this, "List3", {7560, 4560, 1575, 615}, false};
  RichText KeyBox{*this, "KeyBox", {2400, 1320, 2532, 2796}, true};
  Label DLAB{*this, "DLAB", {2400, 4440, 5895, 255}, "Domain: "};
  Picture Image3{*this, "Image3", {120, 4200, 2145, 690}, "btn_continue"};
  Picture Image5{*this, "Image5", {5880, 120, 1365, 615}, "btn_back"};
  Picture Image4{*this, "Image4", {2040, 1080, 240, 240}, "help"};
  Picture Image7{*this, "Image7", {4680, 1080, 240, 240}, "help"};
  Picture Image1{*this, "Image1", {0, 0, 3360, 945}, "title"};
  Picture Image2{*this, "Image2", {7560, 120, 720, 720}, "deco_keywords"};
  Label Label2{*this, "Label2", {3480, 360, 2295, 255}, "Keywords"};
  Label Label1{*this, "Label1", {120, 1080, 2175, 255}, "Your Website(s)", {8.25, true}};
  Label Label5{*this, "Label5", {2400, 1080, 2535, 255}, "Keywords"};
  Label Label3{
      *this, "Label3", {5040, 1080, 3255, 615}, "Add Keywords For Each Website", {9.75, true}};
  Label Label4{*this,
               "Label4",
               {5040, 1560, 3012, 1680},
               "You must now type in keywords for each website/domain you have entered.  Select "
               "the domain in the list to the left and then, in the box below type in as many "
               "keywords as you would like to use.  Place one keyword on each line.  Do not use "
               "commas.  "};
  Label Label6{
      *this, "Label6", {5040, 3240, 3120, 255}, " Example of Keyword Format", {8.25, true}};
  Shape Shape1{*this, "Shape1", {5040, 3480, 3135, 855}};
  Label Label7{*this, "Label7", {5040, 3495, 3015, 255}, " KeywordOne"};
  Label Label8{*this, "Label8", {5040, 3675, 3015, 255}, " KeywordTwo"};
  Label Label9{*this, "Label9", {5040, 3870, 3015, 255}, " Best+Results+On+Phrases"};

  // Shows the window with the current project's domains: the first showing takes them through
  // Form_Load, every later one through LoadProjectKeywords before the window becomes visible.
  void Present();
  // Takes the current project's domains afresh and selects the first.
  void LoadProjectKeywords();

  void List2_Click();
  void Image3_Click();
  void Image5_Click();
  void Image4_Click();
  void Image7_Click();

 private:
  std::string keywordFile(int position) const;
  void save(int position);
  void stripLineEnds();
  void keepLeftText();
  // After a switch that failed: the list and the caption name the marked domain again.
  void showMark(int mark);

  // The project whose domains the lists hold: the editor reads and writes its files, whichever
  // project is current meanwhile.
  std::string project_;
  // The editor's text as last loaded or saved: anything else in it was typed and is unsaved.
  std::string baseline_;
  // Where the marked domain's keywords came from: the project folder and the domain list's load.
  std::string loadedFolder_;
  std::uint64_t loadedGeneration_ = 0;
  bool showingMark_ = false;
};

}  // namespace pv
