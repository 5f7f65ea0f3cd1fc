#include "report/ReportView.h"

#include <algorithm>

#include "app/Program.h"
#include "platform/CodePage.h"

namespace pv {

namespace {

std::string Reason(const RendererEnd& end) {
  const std::string process = "the browser engine's page process ";
  switch (end.cause) {
    case RendererEnd::Cause::OutOfMemory: return "the browser engine ran out of memory";
    case RendererEnd::Cause::Crashed:
      return process + "crashed (signal " + std::to_string(end.code) + ")";
    case RendererEnd::Cause::Killed:
      return process + "was killed (by the system when memory runs out, or by another program)";
    case RendererEnd::Cause::Exited: break;
  }
  return process + "ended" + (end.code ? " with exit status " + std::to_string(end.code) : "");
}

}  // namespace

ReportView::ReportView(Program& program)
    : Form(program.rt, program.module, program.forms, "ReportView") {
  Form_Load = [this] { setCaption(m.ProgramTitle); };
  Form_Resize = [this] { FormResize(); };
  Web.RendererEnded = [this](const RendererEnd& end) { Web_RendererEnded(end); };
}

void ReportView::FormResize() {
  // A minimised window has no room for the browser, whatever outer size the toolkit reports.
  bool minimised = windowState() == WindowState::Minimised;
  Web.setHeight(minimised ? 0 : std::max(0, Height() - 1200));
  Web.setWidth(minimised ? 0 : std::max(0, Width() - 500));
}

void ReportView::Web_RendererEnded(const RendererEnd& end) {
  // A blank viewer would pass for an empty report: it goes, and the box says where the report is.
  const std::string& path = Web.locationURL();
  std::string text = m.ShownName(path) + " could not be shown: " + Reason(end) +
                     ". The report is saved as " + CodePage::current().fromFileName(path) + ".";
  // The window is freed once this handler returns: the box takes nothing from it.
  Runtime& runtime = rt;
  const std::string title = m.ProgramTitle;
  Unload();
  runtime.MsgBox(text, MsgButtons::OK, MsgIcon::Critical, title, MsgResult::OK);
}

}  // namespace pv
