#include "report/Report.h"

#include "common/Program.h"

namespace pv {

Report::Report(Program& program) : Form(program, "Report") {}

}  // namespace pv
