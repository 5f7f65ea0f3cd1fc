#include "report/ReportView.h"

#include <algorithm>

#include "app/Program.h"

namespace pv {

ReportView::ReportView(Program& program)
    : Form(program.rt, program.module, program.forms, "ReportView") {
  Form_Load = [this] { setCaption(m.ProgramTitle); };
  Form_Resize = [this] { FormResize(); };
}

void ReportView::FormResize() {
  // A minimised window has no room for the browser, whatever outer size the toolkit reports.
  bool minimised = windowState() == WindowState::Minimised;
  Web.setHeight(minimised ? 0 : std::max(0, Height() - 1200));
  Web.setWidth(minimised ? 0 : std::max(0, Width() - 500));
}

}  // namespace pv
