#pragma once
// The domain window: the project's ordered domain list, entered here and stored as dom.dat.

#include <cstdint>
#include <string>

#include "common/Form.h"

namespace pv {

struct Program;

class Domain : public Form {
 public:
  explicit Domain(Program& program);

  TextBox Text1{*this, "Text1", {255, 3600, 3735, 285}};
  ListBox Domains{*this, "Domains", {240, 2160, 3735, 1005}};
  Label Domaincount{*this, "Domaincount", {2160, 1920, 1815, 255}, "Domain(s): 0"};
  RichText DomLoader{*this, "DomLoader", {4440, 4080, 3015, 1455}, false};
  Picture Image3{*this, "Image3", {1800, 4200, 2145, 690}, "btn_continue"};
  Picture Image4{*this, "Image4", {6720, 120, 1365, 615}, "btn_back"};
  Picture Image6{*this, "Image6", {3720, 3345, 240, 240}, "help"};
  Picture Image1{*this, "Image1", {0, 0, 3360, 945}, "title"};
  Label Label1{*this, "Label1", {3480, 360, 3135, 255}, "List of Domains You Wish To Promote"};
  Label Label3{*this, "Label3", {240, 1080, 2895, 495}, "Website Information", {9.75, true}};
  Label Label5{*this,
               "Label5",
               {240, 1320, 3735, 600},
               "Below type in the domain name to your website.  You may add mutliple domain "
               "names to this list."};
  Label Label4{*this, "Label4", {240, 1920, 3135, 255}, "Domain / URL List"};
  Label Label2{*this, "Label2", {240, 3360, 5415, 255}, "Add Domain (i.e. example.com)"};
  Label Label7{*this,
               "Label7",
               {210, 3930, 1590, 1005},
               "To add a domain, type in the domain name above and press the ENTER key."};
  Label Label6{*this,
               "Label6",
               {4560, 1320, 3495, 2055},
               "On this screen you provide the domain name of your website.  This is the "
               "address to be promoted.  Each domain name added to the list will be visited "
               "and indexed by the search engines.  Double click a domain name to remove it."};
  Label Label9{
      *this, "Label9", {4560, 2640, 2775, 255}, "Version Update 1.4 & Later", {8.25, true}};
  Label Label8{*this,
               "Label8",
               {4560, 2880, 3375, 495},
               "This version is optimized to index individual pages as well as domains."};

  // Loads the current project's domain list (dom.dat) into Domains.
  void LoadDomainList();
  // Makes the named project current with its domain list, once its dom.dat has been read: a list
  // that cannot be read is told and changes nothing, neither the list nor the current project.
  void OpenProject(const std::string& name);
  // Splits DomLoader's text into items of Domains, then empties DomLoader.
  void ProcessCount();
  // Counts the runs of LoadDomainList: a change tells that the list was replaced by a project's.
  std::uint64_t listGeneration() const { return generation_; }

  void Text1_KeyPress(int& key);
  void Domains_DblClick();
  void Image3_Click();
  void Image4_Click();
  void Image6_Click();

 private:
  void showCount();

  std::uint64_t generation_ = 0;
};

}  // namespace pv
