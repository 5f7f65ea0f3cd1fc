/*
 * Keeps the project's domain list. Opening a project reads dom.dat from its folder through
 * DomLoader into Domains; Enter adds the typed name and a double click removes an entry, each
 * change refreshing the count. Continue writes the list back to dom.dat before showing the
 * keywords step and hiding this window.
 */
#include "setup/Domain.h"

#include "app/Program.h"
#include "common/Lines.h"
#include "platform/Case.h"
#include "setup/Keywords.h"
#include "workspace/Menu.h"

namespace pv {

namespace {

constexpr long long kMaxDomains = 20001;

const char* const kHelp =
    "Type in your domain name (i.e. example.com) into the box below and then press ENTER.  "
    "Do not type in the complete web address such as http://www.example.com, type in the "
    "domain name only.  To remove a domain name from the list, double click on it.";

const char* const kFormat =
    "Please add only the domain name itself, such as example.com, and not "
    "http://www.example.com or www.example.com.  Please type in the domain name and not the URL.";

}  // namespace

Domain::Domain(Program& program) : Form(program.rt, program.module, program.forms, "Domain") {
  Form_Load = [this] {
    setCaption(m.ProgramTitle);
    LoadDomainList();
  };
  Form_Unload = [this](bool& cancel) { m.ConfirmExit(cancel); };
  Text1.KeyPress = [this](int& key) { Text1_KeyPress(key); };
  Domains.DblClick = [this] { Domains_DblClick(); };
  Image3.Click = [this] { Image3_Click(); };
  Image4.Click = [this] { Image4_Click(); };
  Image6.Click = [this] { Image6_Click(); };
}

void Domain::showCount() {
  Domaincount.setCaption("Domain(s): " + std::to_string(Domains.ListCount()));
}

void Domain::LoadDomainList() {
  // With no project name yet, the project "test" is opened.
  OpenProject(m.ProjectName.empty() ? std::string("test") : m.ProjectName);
}

void Domain::OpenProject(const std::string& name) {
  // Read before anything changes: the box of a list that cannot be read lets other handlers run,
  // and they find the project and the list as they were.
  bool present = m.LoadUserFileIfThere(DomLoader, m.ProjectFolderOf(name) + "/dom.dat");
  m.ProjectName = name;
  ++generation_;
  Domains.Clear();
  // With no dom.dat the list stays empty, and the count shows 0.
  if (present) ProcessCount();
  showCount();
}

void Domain::ProcessCount() {
  std::vector<std::string> items;
  SplitLines(DomLoader.Text(), kMaxDomains, false,
             [&items](std::string_view line) { items.emplace_back(line); });
  Domains.AddItems(std::move(items));
  // The loader's text is emptied once its lines are in the list.
  DomLoader.setText("");
}

void Domain::Text1_KeyPress(int& key) {
  // Only Enter (key code 13) acts; zeroing key swallows the keystroke.
  if (key != 13) return;
  key = 0;
  const std::string& typed = Text1.text();
  // Enter on an empty box only swallows the key.
  if (typed.empty()) return;
  std::string lower = LowerCase(typed);
  if (lower.starts_with("http://") || lower.starts_with("www.")) {
    rt.MsgBox(kFormat, MsgButtons::OK, MsgIcon::Information, "Domain Format", MsgResult::OK);
    return;
  }
  Domains.AddItem(typed);
  Text1.setText("");
  showCount();
}

void Domain::Domains_DblClick() {
  // ListIndex is negative when no entry is selected; then nothing is removed.
  int i = Domains.ListIndex();
  if (i < 0) return;
  Domains.RemoveItem(i);
  showCount();
}

void Domain::Image3_Click() {
  // Text that was typed but never entered, on an empty list, is added here and the click ends, so
  // a second click is needed to go on.
  if (Domains.ListCount() == 0 && !Text1.text().empty()) {
    m.ShowHelp(
        "The software detects that you DID type in a domain name in the Add Domain box but you "
        "did not press ENTER in order to add this domain name to the list.  The software will add "
        "this domain name to the list of domains.  Press Continue again in order to continue to "
        "the next step.");
    Domains.AddItem(Text1.text());
    Text1.setText("");
    showCount();
    Image3.setMousePointer(Pointer::Arrow);
    return;
  }
  Image3.setMousePointer(Pointer::Hourglass);
  // An empty list blocks the next step; the pointer is reset on every return path.
  if (Domains.ListCount() == 0) {
    rt.MsgBox("Please add at least one domain to the list above before adding keywords.",
              MsgButtons::OK, MsgIcon::Information, "Please add a domain", MsgResult::OK);
    Image3.setMousePointer(Pointer::Arrow);
    return;
  }
  std::string text;
  // Every name, the last one included, ends with CR LF.
  for (const std::string& item : Domains.items()) text.append(item).append("\r\n");
  m.SaveFile(m.ProjectFile("dom.dat"), text);
  forms.Keywords().Present();
  Hide();
  Image3.setMousePointer(Pointer::Arrow);
}

void Domain::Image4_Click() {
  forms.Menu().Show();
  Hide();
}

void Domain::Image6_Click() {
  m.ShowHelp(kHelp);
}

}  // namespace pv
