#pragma once

#include "common/Form.h"

namespace pv {

class Welcome : public Form {
 public:
  explicit Welcome(Program& program);

};

}  // namespace pv
