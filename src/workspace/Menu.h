#pragma once

#include "common/Form.h"

namespace pv {

class Menu : public Form {
 public:
  explicit Menu(Program& program);

};

}  // namespace pv
