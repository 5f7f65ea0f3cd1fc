#pragma once

#include "common/Form.h"

namespace pv {

class SearchEngines : public Form {
 public:
  explicit SearchEngines(Program& program);

  // The engine list.
  ListBox List1{*this, "List1", {0, 0, 0, 0}, false};
};

}  // namespace pv
