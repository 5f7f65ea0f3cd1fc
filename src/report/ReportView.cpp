#include "report/ReportView.h"

#include "common/Program.h"

namespace pv {

ReportView::ReportView(Program& program) : Form(program, "ReportView") {}

}  // namespace pv
