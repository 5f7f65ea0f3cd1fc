#pragma once

#include <array>
#include <string>

#include "common/Form.h"

namespace pv {

struct Program;

// The report window: a second after it opens, builds report.htm from the lists and counters of
// that moment, hands it to the viewer and unloads itself.
class Report : public Form {
 public:
  explicit Report(Program& program);

  Picture Image1{*this, "Image1", {0, 0, 3360, 945}, "title"};
  Picture Image3{*this, "Image3", {1320, 1080, 720, 720}, "report_icon"};
  Picture Image2{*this, "Image2", {1800, 1440, 4005, 750}, "report_wait"};
  Timer Timer1{*this, "Timer1", 1000, true};
  // The template pieces, read and never written.
  ControlArray<TextBox> ReportData;

  // The builder: runs once per opening of the window.
  void Timer1_Timer();

 private:
  std::array<const std::string*, 12> pieces() const;
  bool started_ = false;
};

}  // namespace pv
