#pragma once
// The start window: the program's first window. Its load sets the caption of every window and
// hands over to the splash without being seen; later the menu's Back shows it again.

#include "common/Form.h"

namespace pv {

struct Program;

class Welcome : public Form {
 public:
  explicit Welcome(Program& program);

  Picture Image2{*this, "Image2", {0, 0, 3360, 945}, "title"};
  Picture Image6{*this, "Image6", {240, 1080, 720, 720}, "deco_welcome"};
  Picture Image4{*this, "Image4", {1800, 3120, 3255, 1395}, "btn_enter"};
  // Overlaps the top-left corner of Image4, so it comes after it.
  Picture Image5{*this, "Image5", {1680, 2880, 720, 720}, "book"};

  void Image4_Click();
  void Image5_Click();
};

}  // namespace pv
