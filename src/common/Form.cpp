#include "common/Form.h"

#include "common/Program.h"

namespace pv {

Form::Form(Program& p, const std::string& name)
    : Window(p.rt, DesignOf(name)), program(p), m(p.module), forms(p.forms), rt(p.rt) {}

}  // namespace pv
