#pragma once

#include "common/Form.h"

namespace pv {

class TOS : public Form {
 public:
  explicit TOS(Program& program);

};

}  // namespace pv
