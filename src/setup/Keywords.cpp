#include "setup/Keywords.h"

#include "common/Program.h"

namespace pv {

Keywords::Keywords(Program& program) : Form(program, "Keywords") {}

void Keywords::LoadProjectKeywords() {}

}  // namespace pv
