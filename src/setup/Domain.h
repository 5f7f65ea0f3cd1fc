#pragma once

#include "common/Form.h"

namespace pv {

class Domain : public Form {
 public:
  explicit Domain(Program& program);

  TextBox Text1{*this, "Text1", {255, 3600, 3735, 285}};
  ListBox Domains{*this, "Domains", {240, 2160, 3735, 1005}};
  // Loads the current project's domain list.
  void LoadDomainList();
};

}  // namespace pv
