#include "setup/Keywords.h"

#include <stdexcept>

#include "app/Program.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"

namespace pv {

namespace {

constexpr int kStripPasses = 1001;

}  // namespace

Keywords::Keywords(Program& program) : Form(program.rt, program.module, program.forms, "Keywords") {
  Label6.highlightColor = true;
  Form_Load = [this] {
    setCaption(m.ProgramTitle);
    LoadProjectKeywords();
  };
  Form_Unload = [this](bool& cancel) { m.ConfirmExit(cancel); };
  List2.Click = [this] { List2_Click(); };
  Image3.Click = [this] { Image3_Click(); };
  Image5.Click = [this] { Image5_Click(); };
  Image4.Click = [this] { Image4_Click(); };
  Image7.Click = [this] { Image7_Click(); };
}

std::string Keywords::keywordFile(int position) const {
  std::string name = "a";
  name.append(std::to_string(position)).append(".dat");
  return m.ProjectFolderOf(project_) + "/" + name;
}

void Keywords::save(int position) {
  std::string text = KeyBox.Text();
  m.SaveFile(keywordFile(position), text + "\r\n");
  baseline_ = std::move(text);
}

void Keywords::Present() {
  if (loaded()) LoadProjectKeywords();
  Show();
}

// Text typed and left by Back goes to the marked domain's file, but only while that is still the
// same project and the same domain at the same position; otherwise it is dropped.
void Keywords::keepLeftText() {
  int mark = List3.ListIndex();
  if (mark < 0 || KeyBox.Text().empty() || KeyBox.Text() == baseline_) return;
  const Domain& domain = forms.Domain();
  if (domain.listGeneration() != loadedGeneration_ || mark >= domain.Domains.ListCount() ||
      domain.Domains.List(mark) != List3.List(mark))
    return;
  try {
    if (m.ProjectFolder() != loadedFolder_) return;
    save(mark);
  } catch (const std::exception&) {
    // A text that cannot be kept is dropped like any other, once its box is closed; the showing
    // goes on.
  }
}

void Keywords::LoadProjectKeywords() {
  if (m.ProjectName.empty()) m.ProjectName = "test";
  keepLeftText();
  project_ = m.ProjectName;
  KeyBox.setText("");
  baseline_.clear();
  List2.Clear();
  List3.Clear();
  const std::vector<std::string>& domains = forms.Domain().Domains.items();
  List2.AddItems(domains);
  List3.AddItems(domains);
  // With no domain there is nothing to edit and no file to write.
  bool any = List2.ListCount() > 0;
  KeyBox.setEnabled(any);
  if (!any) {
    DLAB.setCaption("Domain: ");
    return;
  }
  List3.setListIndex(0);
  List2.setListIndex(0);
}

void Keywords::List2_Click() {
  if (showingMark_) return;
  int selected = List2.ListIndex();
  int mark = List3.ListIndex();
  if (selected < 0) return;
  DLAB.setCaption("Domain Selected: " + List2.List(selected));
  try {
    if (!KeyBox.Text().empty() && mark >= 0) save(mark);
    std::string path = keywordFile(selected);
    if (m.LoadUserFileIfThere(KeyBox, path))
      stripLineEnds();
    else
      KeyBox.setText("");
  } catch (const std::exception&) {
    // Told already. The editor still holds the marked domain's text, which the next save writes:
    // the window shows that domain again.
    showMark(mark);
    throw;
  }
  baseline_ = KeyBox.Text();
  loadedFolder_ = m.ProjectFolderOf(project_);
  loadedGeneration_ = forms.Domain().listGeneration();
  List3.setListIndex(selected);
}

void Keywords::showMark(int mark) {
  if (mark < 0) return;
  // Setting the selection from code raises the switch, which must not run again here.
  showingMark_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{showingMark_};
  List2.setListIndex(mark);
  DLAB.setCaption("Domain Selected: " + List2.List(mark));
}

// Each pass removes a last LF, then a last CR; a pass that finds no CR ends the stripping.
void Keywords::stripLineEnds() {
  std::string text = KeyBox.Text();
  std::size_t end = text.size();
  for (int pass = 0; pass < kStripPasses && end > 0; ++pass) {
    if (text[end - 1] == '\n') --end;
    if (end == 0 || text[end - 1] != '\r') break;
    --end;
  }
  text.resize(end);
  KeyBox.setText(std::move(text));
}

void Keywords::Image3_Click() {
  int mark = List3.ListIndex();
  if (mark >= 0) save(mark);
  for (int i = 0; i < List2.ListCount(); ++i) {
    if (!m.FileExists(keywordFile(i))) {
      m.ShowHelp(
          "Not all domains have assigned keywords.  In the domain box, click on each domain and "
          "add keywords in the keyword box.  Make sure you have assigned every domain keywords "
          "before moving forward.");
      return;
    }
  }
  forms.SearchEngines().Show();
  Hide();
}

void Keywords::Image5_Click() {
  forms.Domain().Show();
  Hide();
}

void Keywords::Image4_Click() {
  m.ShowHelp(
      "These are the domain names you want to promote.  Each domain name needs to have its own "
      "keyword list.  Click on the domain and type in keywords to the left.  Continue down the "
      "list of domains until you are ready to continue.");
}

void Keywords::Image7_Click() {
  m.ShowHelp(
      "You need to enter in keywords for each domain name you have elected to promote.  Type in "
      "keywords in the box below, one per line.  To add a phrase I suggest playing a + between "
      "each word instead of a space.  For example, the keyword online mortgage would look like "
      "Online+Mortgage .  This is optional but does improve performance and cuts down on runtime "
      "errors.  To add keywords to the box from your clipboard just click on the keyword box and "
      "press CTRL+V.");
}

}  // namespace pv
