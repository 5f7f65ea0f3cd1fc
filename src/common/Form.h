#pragma once
// Base of every window of the program: a window model that knows the program it belongs to.

#include "common/Module1.h"
#include "common/WindowTable.h"
#include "platform/forms.h"

namespace pv {

struct Program;
class Forms;

class Form : public Window {
 public:
  Form(Program& program, const std::string& name);

 protected:
  Program& program;
  Module1& m;      // the module variables and procedures
  Forms& forms;    // the other windows
  Runtime& rt;
};

}  // namespace pv
