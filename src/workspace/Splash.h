#pragma once
// The start-up splash: the title picture and the version for 1500 ms, then the main menu.
// It refuses every close and, once hidden, is never shown again.

#include "common/Form.h"

namespace pv {

struct Program;

class Splash : public Form {
 public:
  explicit Splash(Program& program);

  Picture Image1{*this, "Image1", {600, 960, 3360, 945}, "title"};
  Label Label1{*this, "Label1", {900, 2040, 2865, 240}, "Version 1.4", Font{8.25, true}};
  ControlArray<Line> Line1{
      std::make_unique<Line>(*this, "Line1", 360, 360, 360, 2760, Color{244, 98, 0})};
  Timer Timer1{*this, "Timer1", 1500, true};

  void Timer1_Timer();
};

}  // namespace pv
