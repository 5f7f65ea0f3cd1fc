#include "report/Report.h"

#include <vector>

#include "app/Program.h"
#include "engine/Operating.h"
#include "platform/Files.h"
#include "report/ReportPage.h"
#include "report/ReportTemplate.h"
#include "report/ReportView.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"

namespace pv {

namespace {

std::unique_ptr<TextBox> TemplateBox(Window& w, int k) {
  auto box = std::make_unique<TextBox>(w, "ReportData", Rect{0, 0, 1215, 495},
                                       ReportTemplate::Piece(k), true);
  box->setVisible(false);
  return box;
}

}  // namespace

Report::Report(Program& program)
    : Form(program.rt, program.module, program.forms, "Report"), ReportData(TemplateBox(*this, 0)) {
  for (int k = 1; k < ReportTemplate::Count; ++k)
    ReportData.Load(k, [this](const TextBox&, int i) { return TemplateBox(*this, i); });
  Form_Load = [this] { setCaption(m.ProgramTitle); };
  Timer1.OnTimer = [this] { Timer1_Timer(); };
}

std::array<const std::string*, 12> Report::pieces() const {
  std::array<const std::string*, 12> p{};
  for (int k = 0; k < ReportTemplate::Count; ++k) p[k] = &ReportData(k).text();
  return p;
}

void Report::Timer1_Timer() {
  // A tick during the build, or after a failed one, starts nothing.
  if (started_) return;
  started_ = true;

  // The report is of this one moment: the counters are made to match the lists as they stand,
  // and the whole page is made from them before the first pause, so that nothing the user or
  // the engine changes during the pauses reaches it. An engine window that is not loaded has no
  // lists in use to follow.
  if (forms.isLoaded("Operating")) forms.Operating().AdoptCurrentLists();
  const std::vector<std::string>& domainList = forms.Domain().Domains.items();
  const std::vector<std::string>& engineList = forms.SearchEngines().List1.items();
  const int engines = static_cast<int>(engineList.size());
  const int domains = static_cast<int>(domainList.size());

  ReportPage page(pieces());
  page.Begin(m.QueryCountText(), engines, domains);
  static const std::vector<std::string> kNoCounters;
  for (int i = 0; i < domains; ++i) {
    // A domain's counters are looked for only when it has engine rows.
    const auto& counters = engines > 0 ? forms.Operating().TrackBox(i).items() : kNoCounters;
    page.AppendDomain(domainList[i], engineList, counters, engines);
  }
  page.End(rt.ShortDate());
  page.text() += "\r\n";

  // The window keeps its pace: a tenth of a second for each domain of the page.
  for (int i = 0; i < domains; ++i) m.Pause(0.1);

  std::string path = m.ProgramFolder() + "/report.htm";
  try {
    m.SaveFile(path, page.text());
  } catch (const Files::SaveError&) {
    // The box has told it; the window goes, and the next See Report tries again.
    Unload();
    return;
  }

  m.Pause(1);
  forms.ReportView().Show();
  forms.ReportView().Web.Navigate2(path);
  Unload();
}

}  // namespace pv
