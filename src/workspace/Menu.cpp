#include "workspace/Menu.h"

#include "common/Program.h"

namespace pv {

Menu::Menu(Program& program) : Form(program, "Menu") {}

}  // namespace pv
