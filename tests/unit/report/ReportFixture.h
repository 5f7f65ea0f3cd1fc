#pragma once
// A program with a domain list, an engine list and the engine's counters filled in directly.

#include <string>
#include <vector>

#include "engine/Operating.h"
#include "report/Report.h"
#include "report/ReportTemplate.h"
#include "report/ReportView.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"
#include "support/SimProgram.h"

namespace pv::test {

class ReportFixture : public SimProgram {
 public:
  ReportFixture() { m().ProgramTitle = "Pellorvane SEO Professional Edition"; }

  void setDomains(const std::vector<std::string>& names) {
    for (const auto& n : names) forms().Domain().Domains.AddItem(n);
  }
  void setEngines(const std::vector<std::string>& records) {
    for (const auto& r : records) forms().SearchEngines().List1.AddItem(r);
  }
  // counters[d][e]: the counter of domain d and engine e.
  void setCounters(const std::vector<std::vector<std::string>>& counters) {
    auto& track = forms().Operating().TrackBox;
    for (std::size_t d = 0; d < counters.size(); ++d) {
      int k = static_cast<int>(d);
      if (!track.exists(k))
        track.Load(k, [](const ListBox& first, int) {
          return std::make_unique<ListBox>(first.window(), first.name(), first.place(), false);
        });
      track(k).Clear();
      for (const auto& c : counters[d]) track(k).AddItem(c);
    }
  }

  // The See Report button.
  void seeReport() {
    run([this] { forms().Report().Show(); });
  }
  std::string report() const { return readFile(inProgram("report.htm")); }
  bool viewerOpen() const { return forms().isLoaded("ReportView"); }
  bool reportOpen() const { return forms().isLoaded("Report"); }
  static const std::string& piece(int k) { return ReportTemplate::Piece(k); }
  Forms& forms() const { return program->forms; }
};

}  // namespace pv::test
