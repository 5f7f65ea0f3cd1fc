#pragma once
// Base of every window of the program: a window model that knows the program it belongs to.

#include "common/Module1.h"
#include "common/WindowTable.h"
#include "platform/forms.h"

namespace pv {

class Forms;

class Form : public Window {
 public:
  Form(Runtime& runtime, Module1& module, Forms& others, const std::string& name);

 protected:
  Module1& m;      // the module variables and procedures
  Forms& forms;    // the other windows
  Runtime& rt;
};

}  // namespace pv
