/*
 * Sets up report tests on a SimProgram by filling the Domain window's Domains list, the
 * SearchEngines window's List1 and the Operating window's TrackBox elements directly. It then
 * predicts the exact report.htm the program should write. The prediction joins ReportTemplate
 * pieces in a fixed order: pieces 0 to 3 around the total, engine count and domain count; then for
 * each domain pieces 4 and 5 around its name, one row of pieces 6 to 8 per engine, and piece 9;
 * then pieces 10 and 11 around the date.
 */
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
      // Element k is loaded on first use, modelled on the first element's window, name and place.
      // A second call clears it, so counters are replaced rather than appended.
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

  // The page as the template makes it, with names that need no character references.
  static std::string row(const std::string& name, const std::string& counter) {
    return piece(6) + name + piece(7) + counter + piece(8);
  }
  static std::string head(const std::string& total, int engines, int domains) {
    return piece(0) + total + piece(1) + std::to_string(engines) + piece(2) +
           std::to_string(domains) + piece(3);
  }
  std::string foot() const {
    // The date comes from the sim's shortDate, and the page ends with CRLF after piece 11.
    return piece(10) + "Generated On: " + sim->shortDate + piece(11) + "\r\n";
  }
  // engineNames[e], counters[d][e].
  std::string page(const std::string& total, const std::vector<std::string>& domains,
                   const std::vector<std::string>& engineNames,
                   const std::vector<std::vector<std::string>>& counters) const {
    // counters[d] must hold at least engineNames.size() entries for every domain, or the row loop
    // reads past its end.
    std::string p = head(total, int(engineNames.size()), int(domains.size()));
    for (std::size_t d = 0; d < domains.size(); ++d) {
      p += piece(4) + domains[d] + piece(5);
      for (std::size_t e = 0; e < engineNames.size(); ++e) p += row(engineNames[e], counters[d][e]);
      p += piece(9);
    }
    return p + foot();
  }
};

}  // namespace pv::test
