#pragma once
// One run of the program: the runtime, the module variables and procedures, and the windows.

#include "app/Forms.h"
#include "common/Module1.h"
#include "platform/runtime.h"

namespace pv {

struct Program {
  explicit Program(Runtime& runtime) : rt(runtime), module(runtime), forms(*this) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  // Starts the program: the start window is created (it hands over to the splash).
  void Start();

  Runtime& rt;
  Module1 module;
  Forms forms;
};

}  // namespace pv
