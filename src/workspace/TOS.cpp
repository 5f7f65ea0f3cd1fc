#include "workspace/TOS.h"

#include "common/Program.h"

namespace pv {

TOS::TOS(Program& program) : Form(program, "TOS") {}

}  // namespace pv
