#include "setup/SearchEngines.h"

#include "common/Program.h"

namespace pv {

SearchEngines::SearchEngines(Program& program) : Form(program, "SearchEngines") {}

}  // namespace pv
