#pragma once

#include "common/Form.h"

namespace pv {

class ReportView : public Form {
 public:
  explicit ReportView(Program& program);

  WebBrowser Web{*this, "Web", {120, 120, 5175, 3855}};
};

}  // namespace pv
