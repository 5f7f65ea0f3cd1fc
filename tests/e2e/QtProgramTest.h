#pragma once
// A test with the whole program on the Qt backend, over a temporary program folder.

#include <gtest/gtest.h>

#include <memory>

#include "app/Program.h"
#include "platform/qt/QtRuntime.h"
#include "support/SimProgram.h"

namespace pv::test {

class QtProgramTest : public ::testing::Test {
 protected:
  QtProgramTest() {
    rt.endHook = [] {};
    rt.setProgramFolder(folder.path());
    program = std::make_unique<Program>(rt);
  }
  ~QtProgramTest() override { program.reset(); }  // the windows before the runtime

  TempFolder folder;
  QtRuntime rt;
  std::unique_ptr<Program> program;
};

}  // namespace pv::test
