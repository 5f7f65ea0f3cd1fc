/*
 * Start hands loading the Welcome window to the runtime's dispatch.
 */
#include "app/Program.h"

#include "workspace/Welcome.h"

namespace pv {

void Program::Start() {
  rt.dispatch([this] { forms.Welcome().Load(); });
}

}  // namespace pv
