#include "workspace/Splash.h"

#include "common/Program.h"

namespace pv {

Splash::Splash(Program& program) : Form(program, "Splash") {}

}  // namespace pv
