#include "report/Report.h"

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

  // The lists are looked up afresh after every pause: other handlers run meanwhile.
  std::string total = m.QueryCountText();
  int engines = forms.SearchEngines().List1.ListCount();
  int domains = forms.Domain().Domains.ListCount();

  ReportPage page(pieces());
  page.Begin(total, engines, domains);
  static const std::vector<std::string> kNoCounters;
  for (int i = 0; i < domains; ++i) {
    m.Pause(0.1);
    // A domain's counters are looked for only when it has engine rows.
    const auto& counters = engines > 0 ? forms.Operating().TrackBox(i).items() : kNoCounters;
    page.AppendDomain(forms.Domain().Domains.List(i), forms.SearchEngines().List1.items(), counters,
                      engines);
  }
  page.End(rt.ShortDate());

  std::string path = m.ProgramFolder() + "/report.htm";
  page.text() += "\r\n";
  Files::WriteWhole(path, page.text());

  m.Pause(1);
  forms.ReportView().Show();
  forms.ReportView().Web.Navigate2(path);
  Unload();
}

}  // namespace pv
