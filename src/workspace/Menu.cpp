/*
 * Runs the main menu over the project folders found in the program folder. FillProjectList shows
 * Dir1's folders in List1, and the Delete button stays disabled until a click in that list. Create
 * makes one new folder, and Load opens the selected name; both hand the project to Domain's
 * OpenProject and move on to that window. Delete first empties the folder of the files File1
 * lists, then removes it. The file helpers report failure by throwing, and each caller decides
 * whether the user hears of it.
 */
#include "workspace/Menu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "app/Program.h"
#include "platform/Case.h"
#include "setup/Domain.h"
#include "workspace/TOS.h"
#include "workspace/Welcome.h"

namespace pv {

namespace {

const char* const kInstructions =
    "This is the main menu screen. Here you must decide if you want to create a new project or to "
    "load an existing project. All of your existing projects are stored for quick access in the "
    "box to the left. Click on the project name you wish to load and press the \"Load\" button to "
    "continue. Click on the \"Create New Project\" label or blue book to get started setting up a "
    "new promotion campaign.  If you need help, click on the red folder icon next to the item in "
    "question and this will give you helpful hints and directions along the way.";

[[noreturn]] void failWithErrno(const std::string& what) {
  // errno is read here, so this must be called straight after the call that failed, before
  // anything else can change it.
  throw std::system_error(errno, std::generic_category(), what);
}

// Each removal is one call that never recurses: a file that cannot go stops the delete there,
// and a folder that still holds anything stays.
void removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) failWithErrno("cannot delete " + path);
}

void removeFolder(const std::string& path) {
  if (::rmdir(path.c_str()) != 0) failWithErrno("cannot remove " + path);
}

// A project folder that is a link to somewhere else is not emptied through the link.
void requireRealFolder(const std::string& path) {
  struct stat st {};
  // lstat does not follow a link, so a link reports its own mode and fails the folder test below.
  if (::lstat(path.c_str(), &st) != 0) failWithErrno("path not found: " + path);
  if (!S_ISDIR(st.st_mode)) throw std::runtime_error("not a folder of its own: " + path);
}

}  // namespace

Menu::Menu(Program& program)
    : Form(program.rt, program.module, program.forms, "Menu"),
      Label3{*this, "Label3", {4470, 1290, 3615, 3135}, kInstructions} {
  // Nothing can be deleted until a project is clicked in the list.
  Command2.setEnabled(false);
  Form_Load = [this] {
    setCaption(m.ProgramTitle);
    FillProjectList(true);
  };
  Form_Unload = [this](bool& cancel) { m.ConfirmExit(cancel); };
  List1.Click = [this] { List1_Click(); };
  Image2.Click = [this] { Image2_Click(); };
  Label1.Click = [this] { Label1_Click(); };
  Image3.Click = [this] { Image3_Click(); };
  Label2.Click = [this] { Label2_Click(); };
  Image5.Click = [this] { Image5_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Image4.Click = [this] { Image4_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Image6.Click = [this] { Image6_Click(); };
  Image7.Click = [this] { Image7_Click(); };
}

void Menu::FillProjectList(bool atLoad) {
  if (atLoad) {
    Dir1.setPath(m.ProgramFolder());
  } else {
    // Refresh reads the folder again, and the list is cleared so the old names are not shown
    // twice.
    Dir1.Refresh();
    List1.Clear();
  }
  for (int i = 0; i < Dir1.ListCount(); ++i) {
    List1.AddItem(FirstUpperRestLower(m.ShownName(Dir1.List(i))));
  }
  // Only at load is the first item selected; after a delete nothing is, which matches the disabled
  // Delete button.
  if (atLoad && List1.ListCount() > 0) List1.setListIndex(0);
}

void Menu::List1_Click() {
  Command2.setEnabled(true);
}

void Menu::Image2_Click() {
  CreateProject();
}
void Menu::Label1_Click() {
  CreateProject();
}
void Menu::Image3_Click() {
  LoadProject();
}
void Menu::Label2_Click() {
  LoadProject();
}
void Menu::Image5_Click() {
  LoadProject();
}
void Menu::Command2_Click() {
  DeleteProject();
}

void Menu::Image4_Click() {
  forms.Welcome().Show();
  Hide();
}

void Menu::Command1_Click() {
  forms.TOS().Show();
}

void Menu::Image6_Click() {
  m.ShowHelp(
      "By clicking here you can create a new project.  If you have not used this software before "
      "-- this will be the first step getting started.");
}

void Menu::Image7_Click() {
  m.ShowHelp(
      "Select the exsiting project below and press the 'Load' button.  This is a quick and easy "
      "way to store your keywords and settings for each of your websites.");
}

void Menu::CreateProject() {
  try {
    std::string name = rt.InputBox(
        "Please enter a name for this project: \r\nPlease only use letters and numbers.",
        "Name Your Project", "");
    // An empty answer creates nothing.
    if (name.empty()) return;
    // One plain name, new also ignoring case: exactly one new folder directly in the program
    // folder, or nothing at all.
    std::string folder = m.ProjectFolderOf(name);
    struct stat st {};
    // An existing folder throws, which the catch below turns into the "already exists" message.
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      throw std::runtime_error("project exists: " + folder);
    // A failed mkdir, like any exception in this block including one from OpenProject, ends in
    // that same message.
    if (::mkdir(folder.c_str(), 0777) != 0) failWithErrno("cannot create " + folder);
    forms.Domain().OpenProject(name);
    forms.Domain().Show();
    Hide();
  } catch (const std::exception&) {
    rt.MsgBox("This project already exists.", MsgButtons::OK, MsgIcon::Critical,
              "Project Already Active", MsgResult::OK);
  }
}

void Menu::LoadProject() {
  Image5.setMousePointer(Pointer::Hourglass);
  // The pointer comes back also when the load fails on its way.
  struct Restore {
    Picture& button;
    Runtime& rt;
    ~Restore() {
      // Once the runtime has ended, the pointer is left alone.
      if (!rt.ended()) button.setMousePointer(Pointer::Arrow);
    }
  } restore{Image5, rt};
  if (List1.ListIndex() < 0) {
    rt.MsgBox(
        "You must select an existing project from the box above before you can load a project.  "
        "If you have not created your first project yet then click 'Create New Project' above to "
        "get started.",
        MsgButtons::OK, MsgIcon::Critical, "Must Choose Project", MsgResult::OK);
    // The Restore destructor still resets the pointer on this early return.
    return;
  }
  // A project whose list cannot be read is not loaded: the current project stays current.
  forms.Domain().OpenProject(List1.List(List1.ListIndex()));
  // Reached only if OpenProject returns; an exception from it leaves this method here, so the menu
  // stays shown.
  forms.Domain().Show();
  Hide();
}

void Menu::DeleteProject() {
  try {
    if (List1.ListIndex() >= 0) {
      std::string name = List1.List(List1.ListIndex());
      MsgResult answer =
          rt.MsgBox("Would you like to delete the following project?\r\nProject Name: " + name,
                    MsgButtons::YesNo, MsgIcon::None, "Delete Project", MsgResult::Yes);
      if (answer == MsgResult::Yes) {
        std::string folder = m.ProjectFolderOf(name);
        // Checked before anything is listed or removed.
        requireRealFolder(folder);
        File1.setPath(folder);
        // The count is taken once, before the first file goes.
        int count = File1.ListCount();
        for (int i = 0; i < count; ++i) removeFile(folder + "/" + File1.List(i));
        // rmdir fails on a folder that still holds anything, such as a subfolder, and the catch
        // below then ends the delete silently.
        removeFolder(folder);
        // The list is refilled only after a complete delete.
        FillProjectList(false);
      }
    }
  } catch (const std::exception&) {
    // Whatever failed, the delete ends here without a message.
  }
  // Reached on every path, so each delete needs a fresh click in the list.
  Command2.setEnabled(false);
}

}  // namespace pv
