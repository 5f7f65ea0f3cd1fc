#pragma once

#include "common/Form.h"

namespace pv {

class Keywords : public Form {
 public:
  explicit Keywords(Program& program);

  // Takes the current project's domains afresh (at every showing).
  void LoadProjectKeywords();
};

}  // namespace pv
