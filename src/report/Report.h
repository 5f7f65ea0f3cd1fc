#pragma once

#include "common/Form.h"

namespace pv {

class Report : public Form {
 public:
  explicit Report(Program& program);

};

}  // namespace pv
