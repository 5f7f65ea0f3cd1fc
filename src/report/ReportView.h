#pragma once

#include "common/Form.h"

namespace pv {

struct Program;

// The report viewer: a sizable window whose browser fills it, less fixed margins.
class ReportView : public Form {
 public:
  explicit ReportView(Program& program);

  WebBrowser Web{*this, "Web", {120, 120, 5175, 3855}};

  // Sizes the browser to the window's outer size, less the margins, never below 0.
  void FormResize();
  // The page could not be shown to its end: the viewer closes and a box tells why.
  void Web_RendererEnded(const RendererEnd& end);
};

}  // namespace pv
