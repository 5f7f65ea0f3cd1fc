#pragma once
// The main menu: lists the project folders of the program folder, creates, loads and deletes
// them, and leads to the terms of use and back to the start window.

#include "common/Form.h"

namespace pv {

struct Program;

class Menu : public Form {
 public:
  explicit Menu(Program& program);

  Picture Image1{*this, "Image1", {0, 0, 3360, 945}, "title"};
  Picture Image2{*this, "Image2", {480, 1320, 720, 720}, "book"};
  Label Label1{*this, "Label1", {1320, 1440, 3615, 615}, "Create New Project", Font{13.5, false}};
  Picture Image6{*this, "Image6", {3840, 1320, 240, 240}, "help"};
  Picture Image3{*this, "Image3", {480, 2280, 720, 720}, "book"};
  Label Label2{
      *this, "Label2", {1320, 2400, 3255, 375}, "Load Existing Project", Font{13.5, false}};
  Picture Image7{*this, "Image7", {3840, 2160, 240, 240}, "help"};
  ListBox List1{*this, "List1", {1320, 2880, 2775, 810}};
  CommandButton Command2{*this, "Command2", {1320, 3912, 1428, 240}, "Delete Project"};
  Picture Image5{*this, "Image5", {2760, 4320, 1365, 615}, "btn_load"};
  Picture Image4{*this, "Image4", {6720, 120, 1365, 615}, "btn_back"};
  Label Label3;
  Label Label4{*this,
               "Label4",
               {4500, 3930, 3645, 810},
               "By using this software you agree to the Terms of Service."};
  CommandButton Command1{*this, "Command1", {4485, 4425, 3420, 240}, "Read The Terms Of Service"};
  FolderList Dir1{*this, "Dir1"};
  FileList File1{*this, "File1"};

  void List1_Click();
  void Image2_Click();
  void Label1_Click();
  void Image3_Click();
  void Label2_Click();
  void Image5_Click();
  void Command2_Click();
  void Image4_Click();
  void Command1_Click();
  void Image6_Click();
  void Image7_Click();

 private:
  // Fills the project list from the program folder; at load it also selects the first item.
  void FillProjectList(bool atLoad);
  void CreateProject();
  void LoadProject();
  void DeleteProject();
};

}  // namespace pv
