/*
 * Builds the run's engine list, List1, from the database files of the kinds whose boxes are
 * checked. Form_Load points each kind's file list at the program folder, and Continue sets each
 * checked kind's pattern. It then loads each listed file into URLBOX and splits it with
 * takeRecords, which also empties URLBOX. Only after every file has been read is List1 replaced
 * and the Operating window shown. ProcessCount instead appends URLBOX's records to the list as it
 * stands.
 */
#include "setup/SearchEngines.h"

#include "app/Program.h"
#include "common/Lines.h"
#include "engine/Operating.h"
#include "setup/Keywords.h"

namespace pv {

namespace {

// The bound takeRecords passes to SplitLines for one file's text.
constexpr long long kMaxRecordsPerFile = 20001;

}  // namespace

SearchEngines::SearchEngines(Program& program)
    : Form(program.rt, program.module, program.forms, "SearchEngines") {
  Form_Load = [this] {
    setCaption(m.ProgramTitle);
    // Only the folder is set here; the pattern that fills each list comes with Continue.
    for (Kind& k : kinds_) k.files.setPath(m.ProgramFolder());
  };
  Form_Unload = [this](bool& cancel) { m.ConfirmExit(cancel); };
  Image3.Click = [this] { Image3_Click(); };
  Image9.Click = [this] { Image9_Click(); };
  auto help = [this](Picture& icon, const char* text) {
    // The text pointers are string literals, so they outlive every click.
    icon.Click = [this, text] { m.ShowHelp(text); };
  };
  help(Image6,
       "Our software uses databases to keep the search engine list updated.  We have broken down "
       "our database types into the four types below.");
  help(Image4,
       "These are the major search engines.  For example Yahoo, Goggle, Altavista are in this "
       "database.");
  help(Image5,
       "This database holds all the secondary search engines that suit this technique.  One of "
       "them is mojeek.com, for example.");
  help(Image7,
       "Any expansion database we sell will be in these databases.  If you purchase a database "
       "from us then be sure to include these databases in your promotion.");
  help(Image8,
       "These databases are made up of sites that are not search engines.  Using the same "
       "technology you can build up your link popularity by including these databases.  For more "
       "information see our webpage.");
}

std::vector<std::string> SearchEngines::takeRecords() {
  std::vector<std::string> records;
  SplitLines(URLBOX.Text(), kMaxRecordsPerFile, true,
             [&records](std::string_view line) { records.emplace_back(line); });
  // URLBOX holds one file at a time, so each load starts from an empty box.
  URLBOX.setText("");
  return records;
}

void SearchEngines::ProcessCount() { List1.AddItems(takeRecords()); }

void SearchEngines::Image3_Click() {
  Image3.setMousePointer(Pointer::Hourglass);
  // Setting the pattern lists the folder afresh, so files added or removed since count now.
  for (Kind& k : kinds_)
    if (k.box.value()) k.files.setPattern(k.pattern);
  // Every file is read before the list changes: the box of one that cannot be read lets the
  // engine run, and it finds the list whole, as it was before this Continue.
  std::vector<std::string> records;
  for (Kind& k : kinds_) {
    if (!k.box.value()) continue;
    for (int i = 0; i < k.files.ListCount(); ++i) {
      m.LoadUserFile(URLBOX, m.ProgramFolder() + "/" + k.files.List(i));
      std::vector<std::string> file = takeRecords();
      // Move iterators hand over each record's string instead of copying it.
      records.insert(records.end(), std::make_move_iterator(file.begin()),
                     std::make_move_iterator(file.end()));
    }
  }
  // Clearing first makes the list exactly this Continue's records, where ProcessCount would add to
  // what is there.
  List1.Clear();
  List1.AddItems(std::move(records));
  forms.Operating().Show();
  Hide();
  Image3.setMousePointer(Pointer::Arrow);
}

void SearchEngines::Image9_Click() {
  // Present, not Show, so an already loaded Keywords window takes the current project's domains
  // again.
  forms.Keywords().Present();
  Hide();
}

}  // namespace pv
