#pragma once
// The markup of the report page, cut into the pieces between which the values go in.

#include <string>

namespace pv {

class ReportTemplate {
 public:
  static constexpr int Count = 12;
  // Piece k, 0 <= k < Count; every piece ends with CR LF.
  static const std::string& Piece(int k);
};

}  // namespace pv
