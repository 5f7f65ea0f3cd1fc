/*
 * Builds each window from the design found under its name.
 */
#include "common/Form.h"

namespace pv {

Form::Form(Runtime& runtime, Module1& module, Forms& others, const std::string& name)
    : Window(runtime, DesignOf(name)), m(module), forms(others), rt(runtime) {}

}  // namespace pv
