#include "workspace/Welcome.h"

#include "common/Program.h"

namespace pv {

Welcome::Welcome(Program& program) : Form(program, "Welcome") {}

}  // namespace pv
