#pragma once
// The terms-of-use window. Closing it unloads it, so every opening shows the terms afresh.

#include "common/Form.h"

namespace pv {

struct Program;

class TOS : public Form {
 public:
  explicit TOS(Program& program);

  // The terms as they stand at every opening; CR LF line breaks.
  static const char* const kTerms;

  TextBox Text1{*this, "Text1", {60, 30, 8010, 3015}, kTerms, true};
  CommandButton Command1{*this, "Command1", {2670, 3165, 2490, 270}, "Close"};

  void Command1_Click();
};

}  // namespace pv
