#include "setup/Domain.h"

#include "common/Program.h"

namespace pv {

Domain::Domain(Program& program) : Form(program, "Domain") {}

void Domain::LoadDomainList() {}

}  // namespace pv
