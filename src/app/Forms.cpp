/*
 * Keeps one instance of each window of the program, each in its own slot, and makes it at first
 * use. Every accessor goes through get, which replaces a window that was unloaded and is not
 * loaded again with a fresh one built from the program. The old instance waits in retired_ until
 * the idle hook registered in the constructor frees it, so a handler still running on it keeps a
 * live object. isLoaded looks up a slot by name and never makes a window.
 */
#include "app/Forms.h"

#include <cstring>

#include "app/Program.h"
#include "engine/Operating.h"
#include "report/Report.h"
#include "report/ReportView.h"
#include "setup/Domain.h"
#include "setup/Keywords.h"
#include "setup/SearchEngines.h"
#include "workspace/Menu.h"
#include "workspace/Splash.h"
#include "workspace/TOS.h"
#include "workspace/Welcome.h"

namespace pv {

Forms::Forms(Program& program) : program_(program) {
  // The hook captures this, so the runtime must not run idle hooks after this registry is gone.
  program_.rt.idleHooks.push_back([this] { freeRetired(); });
}

Forms::~Forms() = default;

template <class T>
T& Forms::get(std::unique_ptr<T>& slot) {
  // Once replaced, a caller holding a reference to the old window still reaches it until the next
  // idle pass.
  if (slot && slot->unloadedOnce() && !slot->loaded()) retired_.push_back(std::move(slot));
  if (!slot) slot = std::make_unique<T>(program_);
  return *slot;
}

void Forms::freeRetired() { retired_.clear(); }

bool Forms::isLoaded(const char* name) const {
  const Window* w = nullptr;
  if (!std::strcmp(name, "Welcome")) w = welcome_.get();
  else if (!std::strcmp(name, "Splash")) w = splash_.get();
  else if (!std::strcmp(name, "Menu")) w = menu_.get();
  else if (!std::strcmp(name, "TOS")) w = tos_.get();
  else if (!std::strcmp(name, "Domain")) w = domain_.get();
  else if (!std::strcmp(name, "Keywords")) w = keywords_.get();
  else if (!std::strcmp(name, "SearchEngines")) w = searchEngines_.get();
  else if (!std::strcmp(name, "Operating")) w = operating_.get();
  else if (!std::strcmp(name, "Report")) w = report_.get();
  else if (!std::strcmp(name, "ReportView")) w = reportView_.get();
  // An unknown name leaves w null, so the answer is false.
  return w && w->loaded();
}

pv::Welcome& Forms::Welcome() { return get(welcome_); }
pv::Splash& Forms::Splash() { return get(splash_); }
pv::Menu& Forms::Menu() { return get(menu_); }
pv::TOS& Forms::TOS() { return get(tos_); }
pv::Domain& Forms::Domain() { return get(domain_); }
pv::Keywords& Forms::Keywords() { return get(keywords_); }
pv::SearchEngines& Forms::SearchEngines() { return get(searchEngines_); }
pv::Operating& Forms::Operating() { return get(operating_); }
pv::Report& Forms::Report() { return get(report_); }
pv::ReportView& Forms::ReportView() { return get(reportView_); }

}  // namespace pv
