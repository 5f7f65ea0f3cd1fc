#pragma once

#include "common/Form.h"

namespace pv {

class Splash : public Form {
 public:
  explicit Splash(Program& program);

};

}  // namespace pv
